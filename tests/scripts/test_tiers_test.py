#!/usr/bin/env python3
"""Checks that every test of a build tree carries a tier label, the label that says what it needs, so that a label filter never picks a test whose display server or Wine is missing.

Usage: test_tiers_test.py BUILD_DIR
CTEST_COMMAND names the ctest to list the tests with (CTest passes its own).
"""
import json
import os
import subprocess
import sys

# What a test may need; tests/CMakeLists.txt and docs/testing.md describe each.
TIERS = {"unit", "offscreen", "packaging", "x11", "wayland", "a11y", "wine", "wine10", "load"}
# A tier that brings another with it: the Wayland session runs beside an X server, and the
# accessibility tests and the loaded machine drive a real X server too, so excluding x11
# must exclude them.
IMPLIES = {"wayland": "x11", "a11y": "x11", "load": "x11"}


def faults_of(tests):
    faults = []
    for test in tests:
        labels = set()
        for prop in test.get("properties", []):
            if prop["name"] == "LABELS":
                labels.update(prop["value"])
        own = labels & TIERS
        if not own:
            faults.append(f"{test['name']}: no tier among its labels {sorted(labels)}")
        for tier, needed in IMPLIES.items():
            if tier in own and needed not in own:
                faults.append(f"{test['name']}: {tier} without {needed}")
    if not tests:
        faults.append("the build tree lists no test")
    return faults


def main():
    ctest = os.environ.get("CTEST_COMMAND", "ctest")
    listing = subprocess.run([ctest, "--test-dir", sys.argv[1], "--show-only=json-v1"],
                             check=True, capture_output=True, text=True).stdout
    faults = faults_of(json.loads(listing)["tests"])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
