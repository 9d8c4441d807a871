# The opening the Wine tests on an X server of their own share: the support scripts, a work
# folder, and a clean-up that ends the prefix and every process the test started; source it
# from the test, then call open_wine_desktop once the test's own files are checked.
# The test names the variables that hold its processes' ids in started_pid_names: the
# clean-up reads them when it runs, so ids set later are stopped too.
wine_desktop_support=$(dirname "${BASH_SOURCE[0]}")
source "$wine_desktop_support/script_support.sh"
source "$wine_desktop_support/counted_failures.sh"
source "$wine_desktop_support/window_checks.sh"
source "$wine_desktop_support/xvfb.sh"
source "$wine_desktop_support/wine.sh"

# The locale the test was started in is the player's: the Windows programs run in it, or in
# the one a command names in VIJFRAAD_PLAYER_LOCALE. The script's own tools compare, sort
# and print in the C locale, whatever the player's.
export VIJFRAAD_PLAYER_LOCALE=${VIJFRAAD_PLAYER_LOCALE:-${LC_ALL:-${LANG:-C.UTF-8}}}
export LC_ALL=C.UTF-8 LANG=C.UTF-8

work=$(mktemp -d)
# Wine, and so every Windows program, in the player's locale.
printf '#!/bin/sh\nexec env LC_ALL="$VIJFRAAD_PLAYER_LOCALE" LANG="$VIJFRAAD_PLAYER_LOCALE" %s "$@"\n' \
    "$wine" >"$work/wine"
chmod +x "$work/wine"
wine=$work/wine
xvfb_pid=
failures=0
started_pid_names=()

wine_desktop_cleanup() {
    # Only the prefix made here: a WINEPREFIX of the caller's is never stopped.
    end_wine_prefix "$work/prefix"
    local name pids=()
    for name in "${started_pid_names[@]}"; do
        pids+=("${!name-}")
    done
    # The X server goes last: the programs on it must not see it vanish first.
    stop_started "${pids[@]}" "$xvfb_pid"
    rm -rf "$work"
}
trap wine_desktop_cleanup EXIT

# Starts Xvfb, then a Wine prefix of the test's own on it (the Wine server keeps the display
# it starts with), with Qt's windows platform. The programs must find everything they need
# in their own folder, as on Windows, so no WINEPATH is left. The argument goes to
# start_wine_prefix: "wine" keeps Wine's own colours. The screen is wine_screen_size
# (WIDTHxHEIGHT) where the test sets it, else 1280x1024.
open_wine_desktop() { # [wine]
    start_xvfb "$work" "${wine_screen_size:-1280x1024}" || give_up "Xvfb did not start"
    start_wine_prefix "$work/prefix" "$@" || give_up "no Wine prefix could be made"
    wine_qt_platform none
    unset WINEPATH
}

# What a copy (Ctrl+C) in a Windows program put on the clipboard, which Wine hands to X,
# without Windows' line ends: the clipboard is given a mark first, then read until the copy
# has replaced it, so a slow copy on a busy machine is waited for, not missed.
copied_text() { # xdotool arguments that make the copy
    local mark="vijfraad-clipboard-mark-$$" text i
    printf '%s' "$mark" | xclip -selection clipboard -i >/dev/null 2>&1
    xdotool "$@" 2>/dev/null
    for ((i = 0; i < 100; i++)); do
        text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
        if [[ $text != "$mark" ]]; then
            printf '%s\n' "$text"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# The text of a Windows message box, which copies it on Ctrl+C.
box_text() { # id
    copied_text windowfocus --sync "$1" key ctrl+c
}

# Starts the game in a folder, as its Start-menu shortcut does (app_pid names its process),
# and waits until its main window is up and alone: the splash gone and no message up. Sets
# the variable named to the main window's id, from the search that found it.
# Returns 1 where no main window came, 2 where it was not left alone.
start_game_alone() { # folder variable
    : >"$work/program.log"
    (cd "$1" && exec "$wine" wordduel.exe) >>"$work/program.log" 2>&1 &
    app_pid=$!
    await_window 120 '^Vijfraad$' "$2" || return 1
    local shown=${!2}
    # Alone only when a search finds the main window and nothing else: a search made while
    # the splash goes can come back empty.
    wait_for 30 eval '[ "$(visible_windows "^(Form2|Vijfraad|wordduel)$")" = "$shown" ]' || return 2
}
