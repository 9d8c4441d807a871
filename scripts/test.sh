#!/usr/bin/env bash
# Fuzzes both file readers, runs them and the rules on s390x under qemu, builds the Debian source package in a clean chroot and checks it with lintian and its autopkgtest, tests the Windows build under Wine (twice: the second time under a Dutch locale), checks that the build without the tests makes the same zip and setup program and that reprotest's two builds of each kind make the same artefacts, then builds everything under AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh test

jobs="$(nproc)"
fuzz_seconds="${FUZZ_SECONDS:-60}"

# Fuzzing and the package check first, so that the test summary is the run's last word.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$jobs" --target fuzz_word_file fuzz_picture
bash scripts/run-fuzzers.sh "$root/build/fuzz" "$fuzz_seconds"

# The rules and both readers cross-built for s390x, big-endian with an unsigned char: their
# unit tests, and the fuzzers' seeds compared with the build machine's outcomes, under qemu.
bash scripts/make-s390x-root.sh --if-needed
cmake --preset s390x >/dev/null
cmake --build --preset s390x --parallel "$jobs"
ctest --preset s390x --parallel "$jobs"

# The Debian package, built by sbuild from the source package in a clean bookworm chroot, and
# its autopkgtest.
JOBS="$jobs" bash packaging/check_deb.sh

# The Windows programs, their folder and installer, cross-built with mingw-w64 and a Qt for
# Windows (built once where no prebuilt one lies beside the clone), their tests and the
# unpacked folder run under Wine.
bash scripts/build-qt-windows.sh --if-needed
cmake --preset windows >/dev/null
cmake --build --preset windows --parallel "$jobs"
ctest --preset windows --parallel "$jobs"
# Once more as a Dutch player's machine runs them, where Wine gives the system's texts in Dutch.
LANG=nl_NL.UTF-8 LC_ALL=nl_NL.UTF-8 ctest --preset windows --parallel "$jobs"
# What a player downloads (scripts/windows.sh: the same build without the tests) is what was
# tested, byte for byte.
cmake --preset windows-package >/dev/null
cmake --build --preset windows-package --parallel "$jobs"
if ! cmp build/windows/SHA256SUMS build/windows-package/SHA256SUMS; then
  echo "the Windows zip and setup program built without the tests differ from the tested ones:" >&2
  diff build/windows/SHA256SUMS build/windows-package/SHA256SUMS >&2
  exit 1
fi
# The Debian package and the Windows artefacts built twice more by reprotest, from the last
# commit, under every variation that holds here: the same byte for byte.
if git -C "$root" rev-parse --verify -q HEAD >/dev/null; then
  JOBS="$jobs" bash scripts/check-reproducible.sh
else
  echo "not a git clone: the reproducibility check, which builds from the last commit, is left out" >&2
fi

cmake --preset ci >/dev/null
cmake --build --preset ci --parallel "$jobs"
ctest --preset ci --parallel "$jobs"
