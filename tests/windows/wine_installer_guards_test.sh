#!/bin/bash
# The setup program and its uninstaller under Wine never lose a player's file and never strand the game: they refuse while a program of the suite runs, asking in the player's language, refuse a folder holding files that are not theirs, leave the install whole while another program holds one of its files, remove the files the player made read-only or keep them read-only, and replace an earlier version through that version's own uninstaller.
# Usage: wine_installer_guards_test.sh <Vijfraad-<version>-setup.exe> <Vijfraad-<older>-setup.exe> <unpacked Windows folder> <window_texts.exe> <file_holder.exe>
# The older setup comes from the same script with one file more, which the newer one has not.
set -u

setup=$1
older_setup=$2
folder=$3
window_texts=$4
file_holder=$5
game_pid=
holder_pid=
uninstaller_pid=
here=$(dirname "$0")
source "$here/../support/wine_desktop.sh"
source "$here/installer_support.sh"
started_pid_names=(game_pid holder_pid uninstaller_pid)

for file in "$setup" "$older_setup" "$folder/wordduel.exe" "$window_texts" "$file_holder"; do
    [ -f "$file" ] || { echo "$file is missing: build the windows preset first" >&2; exit 2; }
done
setup_version() { # setup
    basename "$1" | sed -n 's/^Vijfraad-\([0-9][0-9.]*\)-setup\.exe$/\1/p'
}
version=$(setup_version "$setup")
older_version=$(setup_version "$older_setup")
[ -n "$version" ] && [ -n "$older_version" ] && [ "$version" != "$older_version" ] \
    || { echo "$setup and $older_setup are not named Vijfraad-<version>-setup.exe with two versions" >&2; exit 2; }
# The file only the older version installs.
older_file=Oude-release-notities.txt

open_wine_desktop

user=$(windows_variable USERNAME)
local_app_data=$(windows_variable LOCALAPPDATA)
app_data=$(windows_variable APPDATA)
[ -n "$user" ] && [ -n "$local_app_data" ] && [ -n "$app_data" ] \
    || give_up "cmd under Wine told no USERNAME, LOCALAPPDATA or APPDATA: $(cat "$work/cmd.log")"
win_folder="$local_app_data\\Programs\\Vijfraad"
installed=$(linux_path "$win_folder")
start_menu=$(linux_path "$app_data\\Microsoft\\Windows\\Start Menu\\Programs\\Vijfraad")
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vijfraad'
# The player's folders lie beside the Programs folder: Wine links Documents and the like to
# the Linux home folder, which no test may write in. NSIS takes /D= to the end of the line
# unquoted, which Wine's quoting of an argument with a space would hide: the names have none.
player_root="$local_app_data\\Spelers"
[[ $player_root != *" "* ]] || give_up "$player_root holds a space, which /D= cannot take under Wine"
players=$(linux_path "$player_root")
mkdir -p "$players"

# Exit codes of a refused run (packaging/windows/installer.nsi.in).
program_runs=3
foreign_folder=4
earlier_install_stays=5
file_held=6

# Everything a run of setup or the uninstaller may change: the folders' files with their
# checksums, the Start menu's folder and the list entry.
state() { # linux_folder
    local watched
    for watched in "$1" "$start_menu"; do
        echo "== $watched"
        [ -e "$watched" ] || continue
        (cd "$watched" && find . -type d | sort && find . -type f -print0 | sort -z | xargs -0 -r md5sum)
    done
    # reg says 0 with the entry, 1 without it; anything else is a reading that failed, which
    # is said as such, never taken for an entry changed or gone.
    local entry status
    entry=$("$wine" reg query "$key" 2>"$work/reg.log")
    status=$?
    echo "== $key"
    case $status in
    0) tr -d '\r' <<<"$entry" | sed '/^$/d' ;;
    1) echo "(no entry)" ;;
    *) echo "(reg could not read the entry: status $status, $(tr -d '\r' <"$work/reg.log" | tr '\n' ' '))" ;;
    esac
}

# The Windows programs running in the prefix, "pid command line" each, but the services Wine
# starts itself, which last as long as the prefix does. Read mostly with the shell's own
# builtins, as it is read again and again while a run ends.
prefix_processes() {
    local process variable environment command line in_prefix
    for process in /proc/[0-9]*; do
        mapfile -d '' -t environment 2>/dev/null <"$process/environ" || continue
        in_prefix=false
        for variable in "${environment[@]}"; do
            [ "$variable" = "WINEPREFIX=$WINEPREFIX" ] && in_prefix=true && break
        done
        # The test's own shell and tools carry the variable too: a Windows program runs in
        # Wine's loader.
        $in_prefix && [[ $(readlink "$process/exe" 2>/dev/null) == */wine*-preloader || \
                         $(readlink "$process/exe" 2>/dev/null) == */wine || \
                         $(readlink "$process/exe" 2>/dev/null) == */wine64 ]] || continue
        mapfile -d '' -t command 2>/dev/null <"$process/cmdline" || continue
        line="${command[*]}"
        [[ ${line,,} =~ ^c:\\windows\\system32\\(services|winedevice|plugplay|svchost|rpcss|explorer|conhost|winemenubuilder)\.exe ]] &&
            continue
        echo "${process#/proc/} $line"
    done | sort
}
# True once every process of the prefix but those given has ended.
only_these_run() { # processes
    [ -z "$(comm -13 <(echo "$1") <(prefix_processes))" ]
}

# The player's own files in an install folder, and whether they are still there, unchanged.
add_player_files() { # linux_folder
    echo "mijn eigen aantekeningen" >"$1/aantekeningen.txt"
    mkdir -p "$1/licenses"
    echo "mijn eigen licentie" >"$1/licenses/mijn licentie.txt"
}
check_player_files() { # linux_folder when
    [ "$(cat "$1/aantekeningen.txt" 2>/dev/null)" = "mijn eigen aantekeningen" ] \
        && [ "$(cat "$1/licenses/mijn licentie.txt" 2>/dev/null)" = "mijn eigen licentie" ] \
        || fail "$2: the player's own files in $1 are gone or changed"
}

# Runs setup or the uninstaller silently and checks its exit code; a refusal must change
# nothing. Returns 1 if a check failed.
expect_exit() { # expected what watched_linux_folder program arguments...
    local expected=$1 what=$2 watched=$3 before result
    shift 3
    before=$(state "$watched")
    local running after
    running=$(prefix_processes)
    timeout 300 "$wine" "$@" >"$work/run.log" 2>&1
    result=$?
    # The run has ended once the program and whatever it left in the prefix have (an NSIS
    # uninstaller run plainly goes on as a copy of itself); the game or a file holder that ran
    # before goes on. Only then is the install read, once, and that reading decides.
    if ! wait_for 120 only_these_run "$running"; then
        fail "$what: still running two minutes after it exited: $(comm -13 <(echo "$running") <(prefix_processes) | tr '\n' ' ')"
        return 1
    fi
    if [ "$result" != "$expected" ]; then
        fail "$what exits with $result, not $expected: $(cat "$work/run.log")"
        return 1
    fi
    if [ "$expected" != 0 ]; then
        after=$(state "$watched")
        if [ "$after" != "$before" ]; then
            fail "$what changed things: $(diff <(echo "$before") <(echo "$after") | head -20 | tr '\n' ' ')"
            return 1
        fi
    fi
    echo "ok: $what exits with $result"
}

# A value of the list entry.
entry_value() { # name
    "$wine" reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z]* *//p"
}

# The install folder holds exactly the folder's files, the icon, the list, the uninstaller
# and the player's files; the list names what setup put there, and the entry the version.
check_install() { # linux_folder windows_folder version when
    local expected listed
    expected=$( (cd "$folder" && find . -type f | sed 's|^\./||')
                printf '%s\n' vijfraad.ico Vijfraad-files.txt Uninstall.exe
                [ "$3" = "$older_version" ] && echo "$older_file")
    expected=$(sort <<<"$expected")
    diff <(printf '%s\n' "$expected" aantekeningen.txt "licenses/mijn licentie.txt" | sort) \
        <(cd "$1" && find . -type f | sed 's|^\./||' | sort) >"$work/files.diff" \
        || fail "$4: $1 holds other files than expected: $(tr '\n' ' ' <"$work/files.diff")"
    listed=$(tr -d '\r' <"$1/Vijfraad-files.txt" 2>/dev/null)
    [ "$(head -n 1 <<<"$listed")" = "Vijfraad $3" ] || fail "$4: the list's first line is \"$(head -n 1 <<<"$listed")\""
    [ "$(tail -n +2 <<<"$listed" | tr '\\' / | sort)" = "$expected" ] \
        || fail "$4: the list does not name exactly the files setup installed"
    check_player_files "$1" "$4"
    [ "$(entry_value DisplayVersion)" = "$3" ] || fail "$4: the list entry shows version \"$(entry_value DisplayVersion)\""
    [ "$(entry_value InstallLocation)" = "$2" ] || fail "$4: the list entry points to \"$(entry_value InstallLocation)\""
    [ -f "$start_menu/Vijfraad.lnk" ] || fail "$4: the Start menu has no Vijfraad shortcut"
}

# After an uninstall: only the player's files stay, and neither shortcuts nor entry.
check_removed() { # linux_folder when
    local left
    left=$(cd "$1" 2>/dev/null && find . | sort | tr '\n' '|')
    [ "$left" = ".|./aantekeningen.txt|./licenses|./licenses/mijn licentie.txt|" ] \
        || fail "$2: the folder holds \"$left\", not just the player's two files"
    check_player_files "$1" "$2"
    [ -e "$start_menu" ] && fail "$2: the Start menu's Vijfraad folder is still there"
    "$wine" reg query "$key" >/dev/null 2>&1 && fail "$2: the list entry is still there"
}

# The game from an install folder (by default the usual one), as its shortcut starts it;
# true once its main window shows. close_game leaves no window of it behind, so each start
# is seen afresh.
start_game() { # [linux_folder windows_folder]
    : >"$work/program.log"
    (cd "${1:-$installed}" && exec "$wine" "${2:-$win_folder}\\wordduel.exe") >>"$work/program.log" 2>&1 &
    game_pid=$!
    wait_for 120 has_visible_window '^Vijfraad$'
}
# Closes every program in the prefix, the game among them, and waits for its starter too:
# one still starting would bring up a Wine server of its own.
close_game() {
    end_wine_prefix "$WINEPREFIX"
    [ -n "$game_pid" ] && wait "$game_pid" 2>/dev/null
    game_pid=
    "$wineserver" --wait
    wait_for 30 has_no_visible_window '^Vijfraad$' || fail "the game's window stayed after it was closed"
}

# --- Installed twice, and the game running ---------------------------------------------
run_to_end "$work/setup.log" "$setup" /S || give_up "the first install failed: $(cat "$work/setup.log")"
add_player_files "$installed"
check_install "$installed" "$win_folder" "$version" "the first install"

start_game || give_up "the installed game showed no window"
# Run in place (_?=), the uninstaller reports its exit code; run plainly, NSIS returns at
# once and leaves the same work to a copy of the uninstaller, started with _?= too.
expect_exit "$program_runs" "setup while the game runs" "$installed" "$setup" /S
expect_exit "$program_runs" "the uninstaller while the game runs" "$installed" \
    "$win_folder\\Uninstall.exe" /S "_?=$win_folder"
has_visible_window '^Vijfraad$' || fail "the game's window went while setup and the uninstaller were refused"
close_game
start_game || fail "the game no longer starts after setup and the uninstaller were refused"
close_game

expect_exit 0 "setup over the same version" "$installed" "$setup" /S
"$wineserver" --wait
check_install "$installed" "$win_folder" "$version" "the second install"

# --- Files another program holds ----------------------------------------------------------
# Holds a file of the install as another program would (a file_holder option, or - for
# reading it sharing nothing); true once it does.
hold_file() { # mode windows_path
    local option=()
    [ "$1" = - ] || option=("$1")
    "$wine" "$file_holder" "${option[@]}" "$2" >"$work/holder.log" 2>&1 &
    holder_pid=$!
    wait_for 120 grep -q '^held' "$work/holder.log" \
        || { fail "the file holder did not take $2 ($1): $(cat "$work/holder.log")"; return 1; }
}
release_file() {
    end_wine_prefix "$WINEPREFIX"
    wait "$holder_pid" 2>/dev/null
    holder_pid=
    "$wineserver" --wait
}
# Setup over an install, or its uninstaller alone, while another program has one of its
# files: each case names the runner, the holder's mode, the file and the exit code. Either
# every file goes or none: the install stays whole (expect_exit compares every file), and
# its game still starts once the file is free. Setup opens each file for removal before it
# runs the earlier uninstaller, and stops itself (6). A DLL another program has loaded
# opens so under Wine, unlike on Windows, but cannot be removed: the uninstaller then
# keeps every file it had marked for removal, and setup stops as it gives up (5).
held_cases() { # runner, then the cases on stdin
    local runner=$1 mode file expected failed_before
    # The cases come on descriptor 3, out of the way of the programs run.
    while IFS='|' read -r -u 3 mode file expected; do
        failed_before=$failures
        hold_file "$mode" "$win_folder\\$file" || continue
        case $runner in
        setup) expect_exit "$expected" "setup with $file held ($mode)" "$installed" "$setup" /S ;;
        uninstaller) expect_exit "$expected" "the uninstaller with $file held ($mode)" "$installed" \
                         "$win_folder\\Uninstall.exe" /S "_?=$win_folder" ;;
        esac
        release_file
        start_game || fail "the game no longer starts after the $runner was stopped by $file held ($mode)"
        close_game
        ((failures == failed_before)) && echo "ok: the $runner with $file held ($mode) left the install whole"
    done 3<&0 </dev/null
}

# The uninstaller alone: nothing goes while any file of the install is held.
held_cases uninstaller <<END
-|README.txt|$file_held
--reading|README.txt|$file_held
--writing|README.txt|$file_held
--loading|styles\\qwindowsvistastyle.dll|$file_held
END

# A file of the install the player made read-only, as Explorer's Properties do: Windows will
# not mark such a file for removal, so the uninstaller takes the attribute off the install's
# own files, and puts it back when another file then keeps them all. Under Wine a read-only
# file is one without write permission.
is_read_only() { # linux_path
    (($(stat -c '%#a' "$1") & 0222)) && return 1
    return 0
}
"$wine" attrib +r "$win_folder\\README.txt" >"$work/attrib.log" 2>&1
is_read_only "$installed/README.txt" || fail "attrib +r left README.txt writable: $(cat "$work/attrib.log")"
# README.txt comes before either held file in the list: its attribute is off by the time
# opening the one, or marking the other, fails.
for case in "-|Startbeeld.bmp" "--loading|styles\\qwindowsvistastyle.dll"; do
    mode=${case%%|*}
    file=${case#*|}
    hold_file "$mode" "$win_folder\\$file" || continue
    expect_exit "$file_held" "the uninstaller with README.txt read-only and $file held ($mode)" "$installed" \
        "$win_folder\\Uninstall.exe" /S "_?=$win_folder"
    release_file
    is_read_only "$installed/README.txt" \
        || fail "README.txt is no longer read-only once the uninstaller was stopped by $file held ($mode)"
done

run_to_end "$work/uninstall.log" "$win_folder\\Uninstall.exe" /S || fail "the uninstall failed: $(cat "$work/uninstall.log")"
check_removed "$installed" "the uninstall once the game and the file were free, README.txt read-only"
# What the uninstall left is the player's alone: setup will not write among it.
expect_exit "$foreign_folder" "setup into the folder the player's files kept" "$installed" "$setup" /S
# The player takes their files elsewhere.
rm -r "$installed"

# --- An older version replaced ------------------------------------------------------------
# Only the older version's uninstaller knows its extra file; setup runs it first.
failed_before=$failures
run_to_end "$work/setup.log" "$older_setup" /S || fail "the older version's install failed: $(cat "$work/setup.log")"
add_player_files "$installed"
check_install "$installed" "$win_folder" "$older_version" "the older version's install"
# Setup stops before the earlier install loses a file while any of its files is held; once
# the file is free, the upgrade below completes.
held_cases setup <<END
-|README.txt|$file_held
--writing|$older_file|$file_held
--loading|styles\\qwindowsvistastyle.dll|$earlier_install_stays
END
check_install "$installed" "$win_folder" "$older_version" "the older version's install after setup was stopped"
# A read-only file of the earlier install stops neither setup's look nor that uninstaller.
"$wine" attrib +r "$win_folder\\README.txt" >"$work/attrib.log" 2>&1
is_read_only "$installed/README.txt" || fail "attrib +r left the older README.txt writable: $(cat "$work/attrib.log")"
run_to_end "$work/setup.log" "$setup" /S || fail "the install over the older version failed: $(cat "$work/setup.log")"
[ -e "$installed/$older_file" ] && fail "the older version's $older_file stayed after the upgrade"
check_install "$installed" "$win_folder" "$version" "the install over the older version"
((failures == failed_before)) && echo "ok: version $version over $older_version: its $older_file gone, the player's files kept"

# --- Moved to another folder --------------------------------------------------------------
# One player has one install: setup into another folder first removes the one the entry knows.
moved_win="$player_root\\Spellen\\Vijfraad"
moved=$(linux_path "$moved_win")
run_to_end "$work/setup.log" "$setup" /S "/D=$moved_win" || fail "the install into $moved_win failed: $(cat "$work/setup.log")"
left=$(cd "$installed" 2>/dev/null && find . | sort | tr '\n' '|')
[ "$left" = ".|./aantekeningen.txt|./licenses|./licenses/mijn licentie.txt|" ] \
    || fail "the install moved to $moved_win left \"$left\" in $win_folder, not just the player's two files"
check_player_files "$installed" "the move"
add_player_files "$moved"
check_install "$moved" "$moved_win" "$version" "the install moved to $moved_win"
run_to_end "$work/uninstall.log" "$moved_win\\Uninstall.exe" /S || fail "the uninstall from $moved_win failed"
check_removed "$moved" "the uninstall from $moved_win"

# --- Folders that are not the setup program's ----------------------------------------------
# Each case fills a folder of the player's, which setup must refuse, changing nothing.
fill_own_files() { # linux_folder windows_folder
    mkdir -p "$1"
    echo "mijn eigen leesmij" >"$1/README.txt"
    echo "mijn eigen woordenlijst" >"$1/vijfletters.txt"
}
fill_picture() {
    mkdir -p "$1"
    printf 'BM mijn vakantie' >"$1/vakantie.bmp"
}
# Another program's uninstaller beside a list of the same name that names no Vijfraad.
fill_other_program() {
    mkdir -p "$1"
    printf 'MZ ander programma' >"$1/Uninstall.exe"
    printf 'Ander 2.0\r\nREADME.txt\r\n' >"$1/Vijfraad-files.txt"
    echo "leesmij van een ander programma" >"$1/README.txt"
}
# An earlier Vijfraad beside a file of the player's by a name that the setup being run
# installs and the earlier version did not.
fill_earlier_with_own_file() {
    run_to_end "$work/setup.log" "$setup" /S "/D=$2" || fail "the install into $2 failed: $(cat "$work/setup.log")"
    echo "mijn eigen notities" >"$1/$older_file"
}
refused=0
cases=0
while IFS='|' read -r name fill run_setup; do
    "$fill" "$players/$name" "$player_root\\$name"
    cases=$((cases + 1))
    expect_exit "$foreign_folder" "setup into $name" "$players" "${!run_setup}" /S "/D=$player_root\\$name" \
        && refused=$((refused + 1))
done <<END
MijnSpullen|fill_own_files|setup
Fotos|fill_picture|setup
AnderProgramma|fill_other_program|setup
EerdereVijfraad|fill_earlier_with_own_file|older_setup
END
echo "setup refused $refused of $cases folders holding files not its own, changing nothing"

# The uninstaller removes nothing from a folder without setup's list.
expect_exit "$foreign_folder" "the uninstaller in MijnSpullen" "$players" \
    "$player_root\\EerdereVijfraad\\Uninstall.exe" /S "_?=$player_root\\MijnSpullen"

# --- Asked to close the game, in the player's language ----------------------------------
# The uninstaller of the earlier Vijfraad as the list of apps starts it, in Dutch, with the
# game running: it asks to close the game, asks again on Retry while the game still runs,
# and goes on after Retry once the game has gone.
caption="^Vijfraad $version"
# The visible windows captioned as the uninstaller, one a line.
uninstaller_windows() {
    visible_windows "$caption" | sort
}
# The uninstaller's message box: a window of its caption that its main window is not.
message_box() {
    uninstaller_windows | grep -vx "$main" | head -n 1
}
# Waits for the message box and sets box to it, from the search that found it.
await_message_box() {
    wait_for 120 eval 'box=$(message_box); [ -n "$box" ]'
}
# What the uninstaller's windows say: the texts inside them, on one line.
uninstaller_text() {
    "$wine" "$window_texts" "Vijfraad $version" 2>/dev/null | tr -d '\r' | tr '\n' ' '
}
asks_to_close() { # when
    local box text
    if ! await_message_box; then
        fail "$1: the uninstaller did not ask to close the game"
        return 1
    fi
    text=$(uninstaller_text)
    [[ $text == *"Vijfraad is nog open"*"Sluit het en kies Opnieuw"* ]] \
        || fail "$1: the uninstaller's box says \"$text\", not the Dutch request to close the game"
    # Retry is the box's first button, which Enter presses.
    xdotool windowfocus --sync "$box" key Return 2>/dev/null
    wait_for 60 has_no_message_box_but "$box"
}
has_no_message_box_but() { # id
    ! uninstaller_windows | grep -qx "$1"
}
earlier_win="$player_root\\EerdereVijfraad"
main=

# With a file held, the uninstaller names it, in Dutch, and Cancel leaves everything.
failed_before=$failures
if hold_file - "$earlier_win\\README.txt"; then
    before=$(state "$players/EerdereVijfraad")
    VIJFRAAD_PLAYER_LOCALE=nl_NL.UTF-8 "$wine" "$earlier_win\\Uninstall.exe" >"$work/gui.log" 2>&1 &
    uninstaller_pid=$!
    if await_window 120 "$caption" main; then
        xdotool windowfocus --sync "$main" key Return 2>/dev/null
        if await_message_box; then
            text=$(uninstaller_text)
            [[ $text == *"README.txt kan niet weg"*"Er is niets verwijderd"*"Sluit dat programma en kies Opnieuw"* ]] \
                || fail "with README.txt held the uninstaller's box says \"$text\", not the Dutch words naming it"
            # Escape answers Cancel.
            xdotool windowfocus --sync "$box" key Escape 2>/dev/null
            wait_for 60 eval '[ -z "$(uninstaller_windows)" ]' || fail "the uninstaller stayed after Cancel"
        else
            fail "with README.txt held the uninstaller did not say so"
        fi
    else
        fail "the uninstaller showed no window"
    fi
    release_file
    wait "$uninstaller_pid" 2>/dev/null
    uninstaller_pid=
    [ "$(state "$players/EerdereVijfraad")" = "$before" ] || fail "the uninstaller changed things with README.txt held"
    ((failures == failed_before)) && echo "ok: with README.txt held the uninstaller named it in Dutch and Cancel changed nothing"
fi
main=
failed_before=$failures
if start_game "$players/EerdereVijfraad" "$earlier_win"; then
    before=$(state "$players/EerdereVijfraad")
    VIJFRAAD_PLAYER_LOCALE=nl_NL.UTF-8 "$wine" "$earlier_win\\Uninstall.exe" >"$work/gui.log" 2>&1 &
    if await_window 120 "$caption" main; then
        # The confirmation page's default button uninstalls.
        xdotool windowfocus --sync "$main" key Return 2>/dev/null
        if asks_to_close "with the game running" && asks_to_close "on Retry with the game still running" \
                && await_message_box; then
            [ "$(state "$players/EerdereVijfraad")" = "$before" ] \
                || fail "the uninstaller changed things while it asked to close the game"
            "$wine" taskkill /F /IM wordduel.exe >/dev/null 2>&1
            wait "$game_pid" 2>/dev/null
            game_pid=
            xdotool windowfocus --sync "$box" key Return 2>/dev/null
            wait_for 120 [ ! -e "$players/EerdereVijfraad/Uninstall.exe" ] \
                || fail "the uninstaller did not go on after Retry once the game was closed"
            ((failures == failed_before)) \
                && echo "ok: the uninstaller asked in Dutch, again on Retry, and went on once the game was closed"
        else
            fail "the uninstaller did not keep asking while the game ran"
        fi
    else
        fail "the uninstaller showed no window"
    fi
else
    fail "the game in EerdereVijfraad showed no window"
fi
end_wine_prefix "$WINEPREFIX"
"$wineserver" --wait

# Removing the earlier Vijfraad left the player's file among its own, and the player's
# README.txt and vijfletters.txt stayed as they were.
[ "$(cd "$players/EerdereVijfraad" 2>/dev/null && find . | sort | tr '\n' '|')" = ".|./$older_file|" ] \
    && [ "$(cat "$players/EerdereVijfraad/$older_file")" = "mijn eigen notities" ] \
    || fail "the uninstall from EerdereVijfraad did not leave just the player's $older_file"
[ -e "$start_menu" ] && fail "the Start menu's Vijfraad folder is still there after the last uninstall"
"$wine" reg query "$key" >/dev/null 2>&1 && fail "the list entry is still there after the last uninstall"
[ "$(ls "$players/MijnSpullen" | tr '\n' '|')" = "README.txt|vijfletters.txt|" ] \
    && [ "$(cat "$players/MijnSpullen/README.txt")|$(cat "$players/MijnSpullen/vijfletters.txt")" \
         = "mijn eigen leesmij|mijn eigen woordenlijst" ] \
    || fail "the player's README.txt and vijfletters.txt in MijnSpullen changed"
check_player_files "$installed" "the end"

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "wine_installer_guards passed"
