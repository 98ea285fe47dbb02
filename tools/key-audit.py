#!/usr/bin/env python3
"""Keys the app reads that no dev backend reply carried.

Run test suites with PEXARO_KEY_AUDIT=FILE: every server they start (with --test-hooks) appends
the key paths of its replies to FILE. This script then lists each key that studycore reads by
name (json.find("k"), value("k", …), j["k"], helper(json, "k")) and that no reply carried under
any route, with the places that read it. Keys read only from local files or written by the app
itself also show up: known.txt-style lines "key  reason" given with --known are left out.

    PEXARO_KEY_AUDIT=/tmp/keys.tsv ctest --test-dir build/test -j 3 -R 'walk'
    tools/key-audit.py /tmp/keys.tsv [--known tools/key-audit-known.txt] [--under studycore/features]
"""
import argparse
import collections
import os
import re
import sys

READS = [
    re.compile(r'\b(?:find|contains|value|at|count)\(\s*"([a-z][a-z0-9_]*)"'),
    re.compile(r'\b[A-Za-z_]\w*\(\s*[*&]?[A-Za-z_][\w.\->\[\]"]*\s*,\s*"([a-z][a-z0-9_]*)"'),
    re.compile(r'\["([a-z][a-z0-9_]*)"\](?!\s*=[^=])'),
]


def keys_read(root):
    found = collections.defaultdict(set)
    for folder, _, files in os.walk(root):
        for name in files:
            if not name.endswith(('.cpp', '.h')):
                continue
            path = os.path.join(folder, name)
            with open(path, errors='replace') as f:
                for number, line in enumerate(f, 1):
                    if line.lstrip().startswith('//'):
                        continue
                    for pattern in READS:
                        for m in pattern.finditer(line):
                            found[m.group(1)].add(f'{path}:{number}')
    return found


def keys_sent(audit_file):
    sent = set()
    with open(audit_file, errors='replace') as f:
        for line in f:
            _, _, path = line.rstrip('\n').partition('\t')
            for part in re.split(r'[.\[\]]+', path):
                if part:
                    sent.add(part)
    return sent


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('audit_file')
    parser.add_argument('--under', default='studycore')
    parser.add_argument('--known', help='lines "key reason" to leave out')
    args = parser.parse_args()
    known = set()
    if args.known:
        with open(args.known) as f:
            known = {l.split()[0] for l in f if l.strip() and not l.startswith('#')}
    sent = keys_sent(args.audit_file)
    missing = 0
    for key, places in sorted(keys_read(args.under).items()):
        if key in sent or key in known:
            continue
        missing += 1
        print(key)
        for place in sorted(places):
            print('   ', place)
    print(f'{missing} keys read and never sent', file=sys.stderr)
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
