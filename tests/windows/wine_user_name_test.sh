#!/bin/bash
# A Windows player whose user name lies outside the ANSI code page: under Wine with a Cyrillic user name and a Dutch Windows (code page 1252), the setup program installs the game into that user's folder, and the game starts there and takes a guess.
# Usage: wine_user_name_test.sh <Vijfraad-<version>-setup.exe>
set -u

setup=$1
app_pid=
# Wine names the profile folder after the Unix user; the player's Windows runs in Dutch.
export USER=иван LOGNAME=иван
export VIJFRAAD_PLAYER_LOCALE=nl_NL.UTF-8
here=$(dirname "$0")
source "$here/../support/wine_desktop.sh"
source "$here/../support/window_pixels.sh"
source "$here/installer_support.sh"
source "$here/../support/game_play.sh"
started_pid_names=(app_pid)

[ -f "$setup" ] || { echo "$setup is missing: build the windows preset first" >&2; exit 2; }
open_wine_desktop

profile="$WINEPREFIX/drive_c/users/$USER"
[ -d "$profile" ] || give_up "Wine made no profile folder for $USER: $(ls "$WINEPREFIX/drive_c/users")"
run_to_end "$work/setup.log" "$setup" /S || give_up "the silent install failed: $(cat "$work/setup.log")"
installed="$profile/AppData/Local/Programs/Vijfraad"
[ -f "$installed/wordduel.exe" ] && [ -f "$installed/vijfletters.txt" ] \
    || give_up "setup put no game into $installed: $(ls "$profile/AppData/Local/Programs" 2>&1)"

# The installed list is swapped for one whose only word starts with the guess's first
# letter: with a secret drawn at random, that cell could be a circle, whose antialiased
# rim never reads as one colour.
one_word_list "$installed/vijfletters.txt" laden crlf
start_game_alone "$installed" main
case $? in
1) give_up "the installed game showed no main window" ;;
2) fail "the splash did not go, or a message came up: $(visible_windows '^wordduel$')" ;;
esac
# Row 0's first cell is hidden until a guess; then it is a square (l in place) whose bottom
# outline, clear of its letter, is black.
ground=$(pixels_of "$main" 20,377)
pixel_is "$main" 60,401 "$ground" || fail "row 0 shows before any guess"
guess "$main" 160 lepel
wait_for 30 pixel_is "$main" 60,401 000000 || fail "the guess did not show in row 0"
has_visible_window '^wordduel$' && fail "a message came up after an ordinary guess"
kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
app_pid=

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "wine_user_name passed"
