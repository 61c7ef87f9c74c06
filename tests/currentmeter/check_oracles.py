#!/usr/bin/env python3
"""Runs the independent oracles of the current-meter tests and compares what
they give with what the tests use, so that neither can drift from the other:
  make_fixtures.py    must write the fixture files byte for byte as they lie;
  section_expected.py must print the values that section_expected.txt holds
                      (read by the end-to-end section test), to 1e-12.
Usage: check_oracles.py DATA_FOLDER (tests/data/currentmeter)."""
import os
import subprocess
import sys
import tempfile

FIXTURES = ('three.dmo', 'three_v1.dmo', 'three_v1_upgraded.dmo')


def values(text):
    out = {}
    for line in text.splitlines():
        name, _, rest = line.partition(' ')
        if not rest:
            continue
        out[name] = [float(v) for v in rest.replace('[', ' ').replace(']', ' ').replace(',', ' ').split()]
    return out


def check_fixtures(data):
    faults = []
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, os.path.join(data, 'make_fixtures.py')], cwd=tmp, check=True)
        for name in FIXTURES:
            with open(os.path.join(tmp, name), 'rb') as f:
                made = f.read()
            with open(os.path.join(data, name), 'rb') as f:
                kept = f.read()
            if made != kept:
                at = next((i for i, (a, b) in enumerate(zip(made, kept)) if a != b), min(len(made), len(kept)))
                faults.append('%s: make_fixtures.py writes %d bytes, the file holds %d; first difference at %d'
                              % (name, len(made), len(kept), at))
    return faults


def check_section(data):
    printed = subprocess.run([sys.executable, os.path.join(data, 'section_expected.py')],
                             check=True, capture_output=True, text=True).stdout
    with open(os.path.join(data, 'section_expected.txt')) as f:
        kept = f.read()
    got, want = values(printed), values(kept)
    faults = []
    if sorted(got) != sorted(want):
        faults.append('section_expected.txt names %s, the script prints %s' % (sorted(want), sorted(got)))
    for name in sorted(set(got) & set(want)):
        a, b = got[name], want[name]
        if len(a) != len(b) or any(abs(x - y) > 1e-12 * max(1.0, abs(y)) for x, y in zip(a, b)):
            faults.append('%s: the script prints %s, section_expected.txt holds %s' % (name, a, b))
    return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    data = os.path.abspath(sys.argv[1])
    faults = check_fixtures(data) + check_section(data)
    for f in faults:
        print(f)
    print('oracles: %s' % ('%d differences' % len(faults) if faults else 'the same'))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
