#!/usr/bin/env python3
"""The tour's two phone screens: cut and shrink captures of our own app.

The captures are end-to-end walks' PNGs, made under Xvfb against pexaro-devbackend: the running
focus timer in a phone-shaped window of 390 x 900 (timer/timer-phone-390.png, written by
`ctest -R 'timer_walk_test:Widths/TimerWalk'`) and the AI chat's answer at 600 x 820
(ai-chat/ai-answer-600.png, `ctest -R 'ai_chat_walk_test:Widths/AiChatWalk'`). Each keeps a
phone-shaped middle strip (the frame's screen is about 0.43 as wide as it is high; the timer's
window already is) and is written small.

Usage: make_tour_screenshots.py BUILD_TEST_DIR ASSETS_DIR   (python3-gi, gir1.2-gdkpixbuf-2.0)
"""
import os
import sys

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402

SHOTS = {
    "timer.png": "timer/timer-phone-390.png",
    "pexaro-ai.png": "ai-chat/ai-answer-600.png",
}
OUT_W, OUT_H = 240, 554  # 0.433 : 1


def main():
    build, assets = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.join(assets, "screenshots"), exist_ok=True)
    for name, rel in SHOTS.items():
        src = GdkPixbuf.Pixbuf.new_from_file(os.path.join(build, "test-output", "e2e", rel))
        w, h = src.get_width(), src.get_height()
        cw = min(w, round(h * OUT_W / OUT_H))
        strip = src.new_subpixbuf((w - cw) // 2, 0, cw, h)
        small = strip.scale_simple(OUT_W, OUT_H, GdkPixbuf.InterpType.HYPER)
        small.savev(os.path.join(assets, "screenshots", name), "png", ["compression"], ["9"])


if __name__ == "__main__":
    main()
