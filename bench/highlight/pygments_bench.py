#!/usr/bin/env python3
"""Anchor for the built-in grammar benchmark: Pygments (Debian python3-pygments) tokenising the
same corpus files. Prints MB/s per language, best of five runs."""
import os
import sys
import time

from pygments.lexers import get_lexer_by_name

FILES = [("python", "python.py"), ("javascript", "javascript.js"), ("typescript", "typescript.ts"),
         ("c", "c.c"), ("cpp", "cpp.cpp"), ("java", "java.java"), ("csharp", "csharp.cs"),
         ("go", "go.go"), ("rust", "rust.rs"), ("sql", "sql.sql")]


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    total_bytes, total_time = 0, 0.0
    for lang, name in FILES:
        with open(os.path.join(here, name), encoding="utf-8") as f:
            text = f.read()
        lexer = get_lexer_by_name(lang)
        best = min(timed(lexer, text) for _ in range(5))
        size = len(text.encode("utf-8"))
        total_bytes += size
        total_time += best
        print(f"{lang:12s} {size / best / 1e6:8.3f} MB/s")
    print(f"{'overall':12s} {total_bytes / total_time / 1e6:8.3f} MB/s")


def timed(lexer, text):
    start = time.perf_counter()
    for _ in lexer.get_tokens(text):
        pass
    return time.perf_counter() - start


if __name__ == "__main__":
    sys.exit(main())
