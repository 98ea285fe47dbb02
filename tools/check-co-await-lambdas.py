#!/usr/bin/env python3
"""Finds lambdas written inside a co_await expression: check-co-await-lambdas.py DIR_OR_FILE...

GCC 12 destroys a lambda temporary of a co_await expression twice (core/async/task.h), a double
free once a capture owns something. The lambda is named in a statement of its own first:
    auto onProgress = [&report](double p) { report(p); };
    co_await build(input, onProgress);
Prints each place as file:line and exits 1 when there is one."""
import os
import re
import sys

SOURCE = re.compile(r"\.(cpp|cc|h|hpp)$")
AWAIT = re.compile(r"\bco_await\b")
# What may stand right before a lambda's "[": the start of an argument, an operand or a value.
INTRODUCER_AFTER = set("(,={?:")
OPEN, CLOSE = "([{", ")]}"


def blank_literals(text):
    """The text with comments, strings and character literals blanked (lines kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]{0,16})\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i + m.end())
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():
                # A digit separator (1'000), not a character literal.
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(" " * (j - i))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def await_extent(code, start):
    """The end of the co_await expression that starts at `start`."""
    depth = 0
    i = start
    while i < len(code):
        c = code[i]
        if c in OPEN:
            depth += 1
        elif c in CLOSE:
            if depth == 0:
                return i
            depth -= 1
        elif c == ";" and depth == 0:
            return i
        i += 1
    return i


def lambdas_in(code, begin, end):
    """Offsets of the lambda introducers between begin and end."""
    found = []
    i = begin
    while True:
        i = code.find("[", i, end)
        if i < 0:
            return found
        before = code[begin:i].rstrip()
        prev = before[-1] if before else ""
        word = re.search(r"(\w+)$", before)
        if prev in INTRODUCER_AFTER or (word and word.group(1) in ("co_await", "return")) or not before:
            # The matching "]", then what follows a lambda's captures.
            depth, j = 0, i
            while j < end:
                if code[j] == "[":
                    depth += 1
                elif code[j] == "]":
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            rest = code[j + 1:end].lstrip()
            if re.match(r"(\(|\{|mutable\b|->|<)", rest) and not code[i + 1:i + 2] == "[":
                found.append(i)
        i += 1


def check(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        code = blank_literals(f.read())
    places = []
    for m in AWAIT.finditer(code):
        end = await_extent(code, m.end())
        for at in lambdas_in(code, m.end(), end):
            places.append(code.count("\n", 0, at) + 1)
    return sorted(set(places))


# The shapes the check must find (True) and must leave alone (False), tried before every scan.
CASES = [
    ("co_await build(input, [&report](double p) { report(p); });", True),
    ("auto x = co_await show(*this, [] { clear(); });", True),
    ("co_await guard<bool>([](Task<void> a) -> Task<bool> { co_return true; }(std::move(t)));", True),
    ("co_await run(a,\n  [c]() mutable { return c; });", True),
    ("auto f = [&report](double p) { report(p); };\nco_await build(input, f);", False),
    ("co_await items_[i]->refresh();", False),
    ("auto [a, b] = co_await pair();", False),
    ('co_await log("[x] { }");', False),
    ("// co_await f([] {});\nco_await g();", False),
    ("if (co_await ready()) { auto l = [] {}; l(); }", False),
]


def self_test():
    wrong = []
    for code, flagged in CASES:
        blanked = blank_literals(code)
        hits = [at for m in AWAIT.finditer(blanked)
                for at in lambdas_in(blanked, m.end(), await_extent(blanked, m.end()))]
        if bool(hits) != flagged:
            wrong.append(code)
    for code in wrong:
        print(f"check-co-await-lambdas: the check itself misreads: {code!r}", file=sys.stderr)
    return not wrong


def main(dirs):
    if not self_test():
        return 2
    bad = 0
    paths = []
    for top in dirs:
        if os.path.isfile(top):
            paths.append(top)
        for root, _, files in os.walk(top):
            paths += [os.path.join(root, n) for n in sorted(files) if SOURCE.search(n)]
    for path in paths:
        for line in check(path):
            print(f"{path}:{line}: a lambda inside a co_await expression; name it in a "
                  "statement of its own first (core/async/task.h)")
            bad += 1
    if bad:
        print(f"check-co-await-lambdas: {bad} lambdas inside co_await expressions", file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["."]))
