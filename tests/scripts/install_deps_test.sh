#!/usr/bin/env bash
# Checks the install script's roles (their lists, what each asks apt for, the usage errors) and that the play preset configures without GoogleTest or Google Benchmark.
#
# Usage: install_deps_test.sh SOURCE_DIR
# CMAKE_COMMAND names the cmake to configure with (CTest passes the one that configured the tree).
set -uo pipefail

source_dir=$(cd "$1" && pwd)
script=$source_dir/scripts/install-deps.sh
cmake=${CMAKE_COMMAND:-cmake}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
source "$source_dir/tests/support/counted_failures.sh"

# Stand-ins for the system: every package missing, apt-get recording its calls, and the user
# id given by FAKE_UID. The script must reach no real package tool.
stubs=$work/stubs
mkdir -p "$stubs"
printf '#!/bin/sh\nexit 1\n' >"$stubs/dpkg-query"
printf '#!/bin/sh\necho "$*" >>"%s/apt-calls"\n' "$work" >"$stubs/apt-get"
printf '#!/bin/sh\necho "${FAKE_UID:-0}"\n' >"$stubs/id"
# The test role's locales count as generated, so that no run here generates them.
printf '#!/bin/sh\necho C.utf8; echo nl_NL.utf8; echo nl_BE.utf8; echo de_DE.utf8; echo en_US.utf8\n' >"$stubs/locale"
# Nor may one give root subordinate ids for sbuild.
printf '#!/bin/sh\necho "$*" >>"%s/usermod-calls"\n' "$work" >"$stubs/usermod"
chmod +x "$stubs"/*
run() { # uid args... (output in $work/out and $work/err)
    local uid=$1
    shift
    : >"$work/apt-calls"
    FAKE_UID=$uid PATH="$stubs:$PATH" bash "$script" "$@" >"$work/out" 2>"$work/err"
}
list() { # role
    bash "$script" --list "$@"
}

# --- The lists --------------------------------------------------------------------------
for role in play windows test; do
    packages=$(list "$role") || { fail "--list $role failed"; continue; }
    [ -n "$packages" ] || fail "$role lists no package"
    duplicates=$(sort <<<"$packages" | uniq -d | tr '\n' ' ')
    [ -z "$duplicates" ] && ok "$role names each package once" || fail "$role names twice: $duplicates"
done
[ "$(list)" = "$(list test)" ] && ok "no role is the test role" || fail "no role differs from the test role"

test_packages=$(list test)
for role in play windows; do
    outside=$(comm -23 <(list "$role" | sort) <(sort <<<"$test_packages") | tr '\n' ' ')
    [ -z "$outside" ] && ok "test holds all of $role" || fail "test lacks $role's $outside"
done

# What each role must not pull in: the player gets no test, Windows or packaging tools,
# and the Windows build none of the tests' own, nor Wine to run them.
check_excludes() { # role extended-regex
    local found
    found=$(list "$1" | grep -xE "$2" | tr '\n' ' ')
    [ -z "$found" ] && ok "$1 holds none of /$2/" || fail "$1 holds $found"
}
check_excludes play '.*(gtest|gmock|googletest|benchmark|mingw|wine|nsis|icoutils|lintian|dpkg-dev|clang|xvfb|weston|openbox|at-spi|pyatspi).*'
check_excludes windows '.*(gtest|gmock|googletest|benchmark|wine|clang|lintian|xvfb|xdotool|weston|openbox|at-spi|pyatspi).*'

# --- What reaches apt ---------------------------------------------------------------------
# As root the missing packages of the role, and only those, go to one apt-get install.
for role in play windows test; do
    if ! run 0 "$role"; then
        fail "$role as root failed: $(cat "$work/err")"
        continue
    fi
    expected="update -q
install -y -q --no-install-recommends $(list "$role" | tr '\n' ' ' | sed 's/ $//')"
    [ "$(cat "$work/apt-calls")" = "$expected" ] && ok "$role asks apt for its own packages" ||
        fail "$role called apt-get with: $(cat "$work/apt-calls")"
done

# Another user is told the missing packages and the command, and apt is left alone.
run 1000 play
status=$?
[ "$status" -eq 1 ] || fail "play as a user exits $status, not 1"
[ ! -s "$work/apt-calls" ] || fail "play as a user called apt-get: $(cat "$work/apt-calls")"
grep -qF "apt-get install --no-install-recommends $(list play | tr '\n' ' ' | sed 's/ $//')" "$work/err" &&
    ok "a user is shown the apt-get line" || fail "a user is told: $(cat "$work/err")"

# --- Usage errors ------------------------------------------------------------------------------
while IFS='|' read -r arguments message; do
    read -ra words <<<"$arguments"
    run 0 "${words[@]}"
    status=$?
    if [ "$status" -eq 2 ] && [ ! -s "$work/apt-calls" ] && grep -qF "$message" "$work/err" &&
        grep -q '^usage: ' "$work/err"; then
        ok "'$arguments' is refused"
    else
        fail "'$arguments' gives status $status, apt calls '$(cat "$work/apt-calls")', message: $(cat "$work/err")"
    fi
done <<'EOF'
bogus|unknown role 'bogus'
Play|unknown role 'Play'
--list bogus|unknown role 'bogus'
play test|one role at most, got 2: play test
--list play windows|one role at most, got 2: play windows
EOF

# --- The play preset never looks for the test frameworks ---------------------------------
# A find_package of either would fail the configure with them switched off.
if (cd "$source_dir" && "$cmake" --preset play -B "$work/play" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON) >"$work/configure.log" 2>&1; then
    ok "the play preset configures without GoogleTest and Google Benchmark"
else
    tail -n 30 "$work/configure.log" >&2
    fail "the play preset needs GoogleTest or Google Benchmark"
fi

echo "$failures failed"
[ "$failures" -eq 0 ]
