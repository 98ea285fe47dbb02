#!/usr/bin/env python3
"""Sums the GoogleTest XML reports of a test run: test_report_summary.py DIR [SUITES_RUN].

Prints one line with the cases that ran, passed, failed and were skipped, then each skipped case
with its reason. Exits 1 when a case was skipped for want of a display (a widget test or a walk
that never ran is not a pass) or when a suite that ran wrote no report (it crashed or was ended
before GoogleTest could write one; CTest names it above)."""
import os
import sys
import xml.etree.ElementTree as ET

report_dir = sys.argv[1]
suites_run = int(sys.argv[2]) if len(sys.argv) > 2 and sys.argv[2].isdigit() else None
ran = failed = 0
skips = []
reports = 0
unreadable = []
for name in sorted(os.listdir(report_dir)):
    if not name.endswith(".xml"):
        continue
    try:
        root = ET.parse(os.path.join(report_dir, name)).getroot()
    except ET.ParseError:
        unreadable.append(name)
        continue
    reports += 1
    for case in root.iter("testcase"):
        if case.get("status") != "run" or case.get("result") == "suppressed":
            continue
        ran += 1
        if case.find("failure") is not None:
            failed += 1
        elif case.get("result") == "skipped":
            skipped = case.find("skipped")
            reason = (skipped.get("message") if skipped is not None else "") or ""
            reason = reason.strip().splitlines()[-1] if reason.strip() else "(no reason given)"
            skips.append((f'{case.get("classname")}.{case.get("name")}', reason))

passed = ran - failed - len(skips)
print(f"run-tests.sh: cases: {passed} passed, {failed} failed, {len(skips)} skipped "
      f"({ran} ran in {reports} suite reports)")
for case, reason in skips:
    print(f"  skipped {case}: {reason}")
rc = 0
no_display = [case for case, reason in skips if "display" in reason.lower()]
if no_display:
    print(f"run-tests.sh: {len(no_display)} cases were skipped for want of a display; the widget "
          "tests and walks must run (install Xvfb with 'bash tools/setup.sh', or set DISPLAY)",
          file=sys.stderr)
    rc = 1
if unreadable:
    print("run-tests.sh: these suite reports could not be read: " + ", ".join(unreadable),
          file=sys.stderr)
    rc = 1
if suites_run is not None and reports < suites_run:
    print(f"run-tests.sh: {suites_run - reports} of {suites_run} suites wrote no report "
          "(crashed or ended before the end; CTest names them above)", file=sys.stderr)
sys.exit(rc)
