#!/usr/bin/env python3
"""Holds the layer table of the README: no source file includes from a library above its own.

The table (README, section Layout) lists the libraries bottom first, each with its folders. A
file belongs to the library whose folder is the longest prefix of its path; an include of a
project header is allowed when that header's library is the file's own or lies in a row above.
`launcher/` is a program of its own: it includes no project folder and none includes it. A
program's `main.cpp` stands above every library.

  check-layers.py [--root DIR]   check the tree; exit 1 and list every upward include
  check-layers.py --self-test    plant upward includes in a copy of the tree and expect them found
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ROW = re.compile(r'^\|\s*(\d+)\s*\|([^|]*)\|([^|]*)\|\s*$')
SEPARATE = 'launcher/'


def read_table(root):
    """Rows of the README's layer table: (rank, name, [folders])."""
    text = open(os.path.join(root, 'README.md'), encoding='utf-8').read()
    start = text.find('## Layout')
    if start < 0:
        sys.exit('check-layers: README.md has no Layout section')
    rows = []
    for line in text[start:].splitlines():
        m = ROW.match(line)
        if m:
            folders = [f.strip().strip('`') for f in m.group(3).split(',') if f.strip()]
            rows.append((int(m.group(1)), m.group(2).strip(), folders))
    if not rows:
        sys.exit('check-layers: no layer table in the Layout section of README.md')
    ranks = [r[0] for r in rows]
    if ranks != sorted(ranks) or len(set(ranks)) != len(ranks):
        sys.exit('check-layers: the layer numbers must rise by row')
    return rows


def folder_map(rows):
    return sorted(((f, rank, name) for rank, name, fs in rows for f in fs), key=lambda t: -len(t[0]))


def library_of(path, folders):
    for prefix, rank, name in folders:
        if path.startswith(prefix):
            return rank, name
    return None


def sources(root):
    out = subprocess.run(['git', 'ls-files', '--cached', '--others', '--exclude-standard'], cwd=root,
                         capture_output=True, text=True)
    if out.returncode == 0:
        files = out.stdout.split()
    else:  # not a git tree: walk it
        files = [os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs]
    return [f for f in files if f.endswith(('.h', '.cpp', '.hpp', '.cc'))
            and not f.startswith(('tests/', 'bench/', 'build'))]


def check(root):
    folders = folder_map(read_table(root))
    problems = []
    for path in sources(root):
        full = os.path.join(root, path)
        if not os.path.isfile(full):
            continue
        if os.path.basename(path) == 'main.cpp':
            continue  # a program's entry point stands above every library
        own = library_of(path, folders)
        separate = path.startswith(SEPARATE)
        if own is None and not separate:
            continue
        text = open(full, encoding='utf-8', errors='replace').read()
        for lineno, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if separate:
                if library_of(target, folders) is not None:
                    problems.append(f'{path}:{lineno}: the launcher includes "{target}" of TERVO-P')
                continue
            if target.startswith(SEPARATE):
                problems.append(f'{path}:{lineno}: includes "{target}" of the launcher')
                continue
            other = library_of(target, folders)
            if other is not None and other[0] > own[0]:
                problems.append(f'{path}:{lineno}: {own[1]} (layer {own[0]}) includes "{target}" '
                                f'of {other[1]} (layer {other[0]})')
    return problems


def self_test(root):
    """Copies the tree's sources, plants upward includes and expects exactly those reported."""
    with tempfile.TemporaryDirectory() as tmp:
        shutil.copy(os.path.join(root, 'README.md'), tmp)
        for path in sources(root):
            dest = os.path.join(tmp, path)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            shutil.copy(os.path.join(root, path), dest)
        base = check(tmp)
        if base:
            print('\n'.join(base))
            return 'the tree itself crosses the layers'
        planted = {
            'recorder/planted_a.cpp': '#include "shell/ui/frmMain.h"\n',     # core into the top
            'common/planted_b.h': '#include "trend/window/trendwindowdata.h"\n',
            'trend/window/planted_c.cpp': '#include "trend/window/ui/frmScrollTime.h"\n',  # core into its ui
        }
        allowed = {
            'shell/ui/planted_d.cpp': '#include "recorder/decoder/clsVDP.h"\n#include "common/globals.h"\n',
            'trend/interaction/ui/planted_e.cpp': '#include "trend/window/ui/frmScrollTime.h"\n',
        }
        for path, text in {**planted, **allowed}.items():
            dest = os.path.join(tmp, path)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            with open(dest, 'w') as f:
                f.write(text)
        found = {p.split(':')[0] for p in check(tmp)}
        if found != set(planted):
            return f'planted {sorted(planted)}, found {sorted(found)}'
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    parser.add_argument('--self-test', action='store_true')
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    if args.self_test:
        error = self_test(root)
        if error:
            print(f'check-layers self-test: {error}')
            return 1
        print('check-layers self-test: planted upward includes found, allowed ones passed')
        return 0
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f'check-layers: {len(problems)} include(s) cross the layer table upward (README, Layout)')
        return 1
    print('check-layers: every include keeps to the layer table')
    return 0


if __name__ == '__main__':
    sys.exit(main())
