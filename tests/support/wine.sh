# Wine for the scripts that run the Windows build's programs; source it.
# A Wine server outlives its programs by a few seconds and keeps the X display it was
# started with, so each run has a prefix (and so a server) of its own, ended with it.
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
# Wine's own chatter (fixme: lines) would bury a program's output.
export WINEDEBUG=${WINEDEBUG:--all}
# No dialog asking to install Mono or Gecko while a prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# The colour schemes a prefix can be given (.reg files of HKCU\Control Panel\Colors).
wine_colour_schemes=$(cd "$(dirname "${BASH_SOURCE[0]}")/colours" && pwd)

# start_wine_prefix FOLDER [SCHEME] makes a fresh prefix there and exports WINEPREFIX;
# returns 1, with Wine's log on stderr, if Wine cannot set it up. Its colours are those a
# new Windows 10 or 11 profile has, as the players' are, unless SCHEME names another .reg
# file, or is "wine" for the set Wine itself makes.
start_wine_prefix() {
    [ -x "$wine" ] || { echo "$wine is missing: install the Debian package wine64" >&2; return 1; }
    rm -rf "$1"
    mkdir -p "$(dirname "$1")"
    WINEPREFIX=$1
    export WINEPREFIX
    if ! "$wine" wineboot --init >"$1.boot.log" 2>&1 || [ ! -d "$1/drive_c" ]; then
        cat "$1.boot.log" >&2
        return 1
    fi
    "$wineserver" --wait
    rm -f "$1.boot.log"
    local scheme=${2:-$wine_colour_schemes/windows10.reg}
    [ "$scheme" = wine ] || wine_colours "$scheme"
}

# wine_colours FILE.reg gives the prefix in WINEPREFIX the colour scheme of the file; the
# programs started after it read those colours. Returns 1, with reg's words, if it fails.
wine_colours() {
    local log
    if ! log=$("$wine" reg import "$(windows_path "$1")" 2>&1); then
        echo "the colours of $1 could not be imported: $log" >&2
        return 1
    fi
    # Written to the prefix's files as the server ends, for later servers to find.
    "$wineserver" --wait
}

# end_wine_prefix FOLDER stops the prefix's Wine server and everything still running in it.
end_wine_prefix() {
    [ -d "$1" ] && WINEPREFIX=$1 "$wineserver" -k 2>/dev/null
    return 0
}

# windows_path PATH prints the name Windows programs under Wine know a Linux path by:
# Wine names the Linux root Z:.
windows_path() {
    local path=Z:$1
    echo "${path//\//\\}"
}

# wine_dll_path FOLDERS (colon-separated Linux folders) lets Windows programs find their
# DLLs there, as Windows would along PATH.
wine_dll_path() {
    local folder path=
    IFS=: read -r -a folders <<<"$1"
    for folder in "${folders[@]}"; do
        path+="${path:+;}$(windows_path "$folder")"
    done
    export WINEPATH=$path
}

# wine_qt_platform NAME runs the Windows programs on Qt's platform NAME (none: Qt's own
# choice, the windows one). Wine keeps the Unix QT_ variables from Windows programs and
# passes WINEQT_... in their place.
wine_qt_platform() {
    unset QT_QPA_PLATFORM
    if [ "$1" = none ]; then
        unset WINEQT_QPA_PLATFORM
    else
        export WINEQT_QPA_PLATFORM=$1
    fi
}
