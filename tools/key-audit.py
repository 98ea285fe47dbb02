#!/usr/bin/env python3
"""Keys the app reads that no dev backend reply carried.

Run suites with PEXARO_KEY_AUDIT=FILE: every server they start (with --test-hooks) appends the
key paths of its replies to FILE, one "route<TAB>path" line each. This script then takes each
key that a studycore file reads by name (json.find("k"), value("k", ...), j["k"],
helper(json, "k")), finds the routes whose replies carried most of that file's keys, and lists
the file's keys that those routes never carried; "*" marks a key no reply carried at all.
Reading files only (boxes, preferences, exported files) and texts that merely look like keys
show up too: judge each by reading its line.

    PEXARO_KEY_AUDIT=/tmp/keys.tsv ctest --test-dir build/test -j 3 -R 'walk|backend'
    tools/key-audit.py /tmp/keys.tsv [--under studycore/features] [--names]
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
    """key -> {"file:line"}"""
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
    """route -> {key names at any depth}"""
    routes = collections.defaultdict(set)
    with open(audit_file, errors='replace') as f:
        for line in f:
            route, _, path = line.rstrip('\n').partition('\t')
            routes[route].update(p for p in re.split(r'[.\[\]]+', path) if p)
    return routes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('audit_file')
    parser.add_argument('--under', default='studycore')
    parser.add_argument('--names', action='store_true',
                        help='also list every key that no reply carried, with where it is read')
    args = parser.parse_args()
    read = keys_read(args.under)
    routes = keys_sent(args.audit_file)
    anywhere = set().union(*routes.values()) if routes else set()
    by_file = collections.defaultdict(set)
    for key, places in read.items():
        for place in places:
            by_file[place.rsplit(':', 1)[0]].add(key)
    suspects = 0
    for path, keys in sorted(by_file.items()):
        scored = sorted(((len(keys & sent), r) for r, sent in routes.items()), reverse=True)
        if len(keys) < 3 or not scored or scored[0][0] < 3:
            continue
        top = [r for n, r in scored[:3] if n >= max(3, scored[0][0] // 2)]
        missing = sorted(keys - set().union(*(routes[r] for r in top)))
        if missing:
            suspects += len(missing)
            print(f'{path}  [{", ".join(top)}: {scored[0][0]}/{len(keys)}]')
            print('    ' + ' '.join(k + ('' if k in anywhere else '*') for k in missing))
    if args.names:
        print('\nRead and carried by no reply:')
        for key, places in sorted(read.items()):
            if key not in anywhere:
                print(f'  {key}: ' + ' '.join(sorted(places)[:3]))
    print(f'{suspects} keys to look at', file=sys.stderr)
    return 0


if __name__ == '__main__':
    sys.exit(main())
