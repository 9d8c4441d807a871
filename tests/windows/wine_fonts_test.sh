#!/bin/bash
# The game window's face on Qt's windows platform under Wine, once without "MS Sans Serif" and once with it installed as Windows has it.
# Usage: wine_fonts_test.sh <DLL folders, colon-separated> <windows_fonts_tests.exe> [raster font file]
set -u
here=$(dirname "$0")
dll_folders=$1
program=$2
# Debian's fonts-wine holds the face every Windows has in its Fonts folder.
face_file=${3:-/usr/share/wine/fonts/sserife.fon}
work=$(mktemp -d)
failures=0
source "$here/../support/counted_failures.sh"
source "$here/../support/wine.sh"
trap 'end_wine_prefix "$work/prefix"; rm -rf "$work"' EXIT

[ -f "$face_file" ] || give_up "$face_file is missing: install the Debian package fonts-wine"
start_wine_prefix "$work/prefix" || give_up "no Wine prefix could be made"
wine_dll_path "$dll_folders"
wine_qt_platform none
unset DISPLAY WAYLAND_DISPLAY

run_case() { # present|absent
    if "$wine" "$program" "--named-face=$1" >"$work/program.log" 2>&1; then
        ok "the $1 case"
    else
        fail "the $1 case"
        cat "$work/program.log" >&2
    fi
    # Each case starts from a Wine server that reads the Fonts folder afresh.
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w 2>/dev/null
}

# A new prefix lists the face among its fonts but has no file for it.
run_case absent
cp "$face_file" "$WINEPREFIX/drive_c/windows/Fonts/"
run_case present

((failures == 0)) || { echo "$failures case(s) failed" >&2; exit 1; }
