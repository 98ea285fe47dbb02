#!/usr/bin/env python3
"""Lists what one round of tools/flake-hunt.sh found: flake_hunt_report.py ROUND_DIR.

ROUND_DIR holds <tree>/copy<N>/ with GoogleTest's report per suite (reports/*.xml) and CTest's
JUnit file (junit.xml). Each case that failed in any copy is listed once, with the copies it
failed in, its first failure message and the log of the suite it ran in (written beside the
copy's reports, under logs/); a suite that failed with no failed case (it crashed, timed out or
ended non-zero after its cases passed) is listed as the suite. Exits 1 when anything failed."""
import os
import re
import sys
import xml.etree.ElementTree as ET

round_dir = sys.argv[1]
cases = {}  # (tree, case) -> {"copies": [...], "message": str, "log": path}
suites = {}  # (tree, suite) -> {"copies": [...], "why": str, "log": path}
runs = 0


def safe(name):
    return re.sub(r"[^A-Za-z0-9_.-]", "_", name)


def first_lines(text, n=4):
    lines = [l for l in (text or "").strip().splitlines() if l.strip()]
    return "\n".join(lines[:n])


def first_failure(log, case):
    lines = log.splitlines()
    start = next((i for i, l in enumerate(lines) if l.startswith("[ RUN      ] " + case)), 0)
    for i, line in enumerate(lines[start:], start):
        if line.endswith(": Failure"):
            return first_lines("\n".join(lines[i : i + 4]))
    return ""


for tree in sorted(os.listdir(round_dir)):
    tree_dir = os.path.join(round_dir, tree)
    if not os.path.isdir(tree_dir):
        continue
    for copy in sorted(os.listdir(tree_dir)):
        run = os.path.join(tree_dir, copy)
        junit = os.path.join(run, "junit.xml")
        if not os.path.isdir(run):
            continue
        runs += 1
        # The suites CTest saw fail, with their output.
        failed_suites = {}
        try:
            for t in ET.parse(junit).getroot().iter("testcase"):
                if t.get("status") == "fail" or t.find("failure") is not None:
                    out = t.find("system-out")
                    failed_suites[t.get("name")] = out.text if out is not None else ""
        except (OSError, ET.ParseError) as e:
            rc_file = os.path.join(run, "rc")
            rc = open(rc_file).read().strip() if os.path.exists(rc_file) else "?"
            suites[(tree, "(the whole copy)")] = {
                "copies": [copy],
                "why": f"no CTest report ({e}); CTest exited {rc}",
                "log": os.path.join(run, "ctest.log"),
            }
            continue
        logs = os.path.join(run, "logs")
        logged = {}
        for suite, text in failed_suites.items():
            os.makedirs(logs, exist_ok=True)
            path = os.path.join(logs, safe(suite) + ".log")
            with open(path, "w") as f:
                f.write(text or "")
            logged[suite] = path
        # The cases behind them, from the suites' own reports.
        suites_with_case = set()
        reports = os.path.join(run, "reports")
        for name in sorted(os.listdir(reports)) if os.path.isdir(reports) else []:
            if not name.endswith(".xml"):
                continue
            suite = name[: -len(".xml")]
            try:
                root = ET.parse(os.path.join(reports, name)).getroot()
            except ET.ParseError:
                continue
            for c in root.iter("testcase"):
                failure = c.find("failure")
                if failure is None:
                    continue
                key = (tree, f'{c.get("classname")}.{c.get("name")}')
                entry = cases.setdefault(key, {"copies": [], "message": "", "log": ""})
                entry["copies"].append(copy)
                if not entry["message"]:
                    entry["message"] = first_lines(failure.get("message"))
                # The report's file name is the CTest name with its odd characters replaced.
                for s, path in logged.items():
                    if safe(s) == suite:
                        entry["log"] = entry["log"] or path
                        suites_with_case.add(s)
                # A walk's app runs in a process of its own: the report holds only its summary
                # ("... failed (see above)"), the first failure itself is in the suite's log.
                if "(see above)" in entry["message"] and entry["log"]:
                    first = first_failure(open(entry["log"], errors="replace").read(), key[1])
                    if first:
                        entry["message"] = first
        for s, path in logged.items():
            if s in suites_with_case:
                continue
            text = failed_suites[s] or ""
            why = "timed out" if "Timeout" in text else "no case failed: crashed or exited non-zero"
            entry = suites.setdefault((tree, s), {"copies": [], "why": why, "log": path})
            entry["copies"].append(copy)

name = os.path.basename(os.path.normpath(round_dir))
if not cases and not suites:
    print(f"flake-hunt.sh: {name}: nothing failed in {runs} copies")
    sys.exit(0)
print(f"flake-hunt.sh: {name}: {len(cases)} cases and {len(suites)} suites failed "
      f"(in {runs} copies):")
for (tree, case), e in sorted(cases.items()):
    print(f"  [{tree}] {case}: failed in {len(e['copies'])} ({', '.join(e['copies'])})")
    for line in e["message"].splitlines():
        print(f"      {line}")
    if e["log"]:
        print(f"      log: {e['log']}")
for (tree, suite), e in sorted(suites.items()):
    print(f"  [{tree}] {suite}: {e['why']} in {len(e['copies'])} ({', '.join(e['copies'])})")
    print(f"      log: {e['log']}")
sys.exit(1)
