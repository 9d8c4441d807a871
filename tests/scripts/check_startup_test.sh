#!/bin/bash
# The package check's start-up check (packaging/check_startup.sh) on a scratch install of the build: it passes the programs as installed, and fails the two that read the start picture, naming their error box, once the picture is missing.
# Usage: check_startup_test.sh BUILD_DIR
# CMAKE_COMMAND names the cmake to install with (CTest passes the one that configured the tree).
set -u
build_dir=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
source "$source_dir/tests/support/counted_failures.sh"

DESTDIR=$work/root "${CMAKE_COMMAND:-cmake}" --install "$build_dir" --prefix /usr >"$work/install.log" 2>&1 ||
    give_up "the build does not install: $(tail -n 3 "$work/install.log")"
usr=$work/root/usr
picture=$usr/share/games/vijfraad/Startbeeld.bmp
[ -f "$picture" ] || give_up "the install holds no start picture at $picture"

# Each case: what is taken out of the install, the exit status, the lines that must be said.
while IFS='|' read -r case removed status expected; do
    [ -z "$removed" ] || mv "$usr/$removed" "$work/removed"
    bash "$source_dir/packaging/check_startup.sh" "$usr" wordduel imageview imagepane >"$work/said" 2>&1
    result=$?
    [ -z "$removed" ] || mv "$work/removed" "$usr/$removed"
    said=$(cat "$work/said")
    failed_before=$failures
    [ "$result" = "$status" ] || fail "$case: the check exits with $result, not $status: $said"
    IFS=';' read -r -a lines <<<"$expected"
    for line in "${lines[@]}"; do
        grep -qE "^$line" <<<"$said" || fail "$case: the check does not say /$line/: $said"
    done
    ((failures == failed_before)) && ok "$case: $(tr '\n' ' ' <<<"$said")"
done <<'END'
as installed||0|ok: wordduel starts: after 6 s it runs and shows "Vijfraad", no dialog;ok: imageview starts;ok: imagepane starts
the start picture missing|share/games/vijfraad/Startbeeld.bmp|1|FAIL: wordduel shows an error box after 6 s \(the dialog "wordduel";FAIL: imageview shows an error box;ok: imagepane starts
END
((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
