#!/bin/bash
# Times the game's start to its splash and its main window being mapped, and its idle memory, beside three Qt yardsticks, on Linux or under Wine.
# Usage: startup_bench.sh [build folder, default <source>/build/release, with wine <source>/build/windows]
#                         [runs, default 10] [warm|cold|wine, default warm]
# The yardsticks are the game's start written plainly (the picture read, the splash shown and
# painted, a window of the same controls built and shown), a bare window, and the same window
# with one push button showing text, which pays for the font system as every program with text
# does. All four programs run in turn on one Xvfb server; "cold" drops the page cache before
# every run (root only). Medians and ratios are printed at the end. "wine" times the Windows
# build as a player starts it: from a copy of the player's folder with the yardsticks beside
# wordduel.exe, on Qt's windows platform, in one Wine prefix made beforehand whose server and
# desktop stay up through all runs, as Windows' own do.
set -u
# Figures are computed and printed with a full stop for the decimal point, in any locale.
export LC_ALL=C

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/tests/support/script_support.sh"
source "$source_dir/tests/support/xvfb.sh"
source "$source_dir/tests/support/map_watch.sh"
source "$source_dir/tests/support/wine.sh"
mode=${3:-warm}
case $mode in
    warm | cold) default_build=release ;;
    wine) default_build=windows ;;
    *) echo "the third argument must be warm, cold or wine, not \"$mode\"" >&2; exit 2 ;;
esac
build_dir=$(cd "${1:-$source_dir/build/$default_build}" && pwd) || exit 2
runs=${2:-10}
idle_seconds=5
# Against the plain start: the splash and the main window; against the button window: memory.
goal_splash_ratio=1.1
goal_main_ratio=1.1
goal_memory_ratio=1.1

case $runs in '' | *[!0-9]* | 0) echo "runs must be a positive whole number, not \"$runs\"" >&2; exit 2 ;; esac
[ "$mode" = cold ] && [ ! -w /proc/sys/vm/drop_caches ] && { echo "dropping the page cache needs root" >&2; exit 2; }
need() { # file, what to build if it is missing
    [ -e "$1" ] || { echo "missing $1: $2" >&2; exit 2; }
}

work=$(mktemp -d)
xvfb_pid=
app_pid=
watcher_pid=
prefix=
cleanup() {
    [ -n "$prefix" ] && end_wine_prefix "$prefix"
    stop_started "$app_pid" "$watcher_pid" "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

# Every program starts in run_folder, beside the data files, through runner.
run_folder=$work/run
if [ "$mode" = wine ]; then
    player_folder=$(ls -d "$build_dir"/Vijfraad-*-windows-x64 2>/dev/null | head -n 1)
    hint="build the windows preset first (cmake --build --preset windows)"
    need "$player_folder/wordduel.exe" "$hint"
    cp -r "$player_folder" "$run_folder"
    # Stripped as the folder's programs are, so that no program reads more than it needs.
    strip=$(sed -n 's/^CMAKE_STRIP:FILEPATH=//p' "$build_dir/CMakeCache.txt")
    need "$strip" "the windows build's strip tool (mingw-w64 binutils)"
    for yardstick in bench_bare_window bench_button_window bench_plain_start; do
        need "$build_dir/$yardstick.exe" "$hint"
        "$strip" --strip-all -o "$run_folder/$yardstick.exe" "$build_dir/$yardstick.exe" || exit 2
    done
    game=wordduel.exe bare=bench_bare_window.exe button=bench_button_window.exe plain=bench_plain_start.exe
    runner=("$wine")
else
    game=$build_dir/wordduel/wordduel
    bare=$build_dir/bench/wordduel/bench_bare_window
    button=$build_dir/bench/wordduel/bench_button_window
    plain=$build_dir/bench/wordduel/bench_plain_start
    for program in "$game" "$bare" "$button" "$plain"; do
        need "$program" "build the release preset first"
    done
    mkdir -p "$run_folder"
    cp "$source_dir/data/Startbeeld.bmp" "$source_dir/data/vijfletters.txt" "$run_folder/"
    runner=()
fi

start_xvfb "$work" || { echo "Xvfb did not start" >&2; exit 2; }
if [ "$mode" = wine ]; then
    # The Wine server keeps the display it starts with: this one. It stays up between the
    # runs, and so does Wine's desktop process as long as one program runs: a console
    # waiting on a pipe that is written to by no one.
    prefix=$work/prefix
    start_wine_prefix "$prefix" || { echo "no Wine prefix could be made" >&2; exit 2; }
    wine_qt_platform none
    unset WINEPATH
    "$wineserver" -p
    mkfifo "$work/keeper"
    "$wine" cmd.exe <"$work/keeper" >/dev/null 2>&1 &
    exec 4>"$work/keeper"
fi

: >"$work/maps"
watch_maps "$work/maps" &
watcher_pid=$!
sleep 1
# A map is stamped when the watcher reads it, so on a machine with few cores the watcher
# must not wait behind the program it watches: where allowed, it runs at
# a higher priority than anything under test.
watchers=$(pgrep -P "$watcher_pid")
renice -n -10 -p "$watcher_pid" $watchers $(for pid in $watchers; do pgrep -P "$pid"; done) \
    >/dev/null 2>&1 || true

# One run: sets run_ms to the milliseconds from launch to each titled window being mapped,
# in the order of the titles given, and run_kb to the resident memory once the program has
# been idle a while (the splash has gone by then).
measure() {
    local program=$1
    shift
    local -a titles=("$@")
    local -a maps
    mapfile -t maps <"$work/maps"
    local seen=${#maps[@]} start entry name title found=0
    local -A checked=() mapped=()
    if [ "$mode" = cold ]; then
        sync && echo 3 >/proc/sys/vm/drop_caches
    fi
    now_us start
    (cd "$run_folder" && exec "${runner[@]}" "$program") >/dev/null 2>&1 &
    app_pid=$!
    for _ in $(seq 4000); do
        # Windows mapped since the launch, each asked for its name once: the program
        # is connected by then, so another client may connect.
        mapfile -t maps <"$work/maps"
        for entry in "${maps[@]:seen}"; do
            [[ $entry == *" map "* ]] || continue
            [ -n "${checked[$entry]:-}" ] && continue
            name=$(xprop -id "${entry##* }" WM_NAME 2>/dev/null) || continue
            checked[$entry]=1
            for title in "${titles[@]}"; do
                if [ "$name" = "WM_NAME(STRING) = \"$title\"" ] && [ -z "${mapped[$title]:-}" ]; then
                    mapped[$title]=${entry%% *}
                    found=$((found + 1))
                fi
            done
        done
        [ "$found" -eq "${#titles[@]}" ] && break
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.005
    done
    for title in "${titles[@]}"; do
        [ -n "${mapped[$title]:-}" ] || { echo "$program never showed \"$title\"" >&2; exit 1; }
    done
    sleep "$idle_seconds"
    run_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status")
    kill "$app_pid" && wait "$app_pid" 2>/dev/null
    app_pid=
    run_ms=
    for title in "${titles[@]}"; do
        run_ms="$run_ms $(awk -v a="$start" -v b="${mapped[$title]}" 'BEGIN { printf "%.1f", (b - a) / 1000 }')"
    done
    run_ms=${run_ms# }
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One run of each program, interleaved so that a slow spell of the machine falls on all four;
# each program's figures are added to a file of its own in the folder given.
run_each() { # folder run-name
    mkdir -p "$1"
    measure "$game" Form2 Vijfraad
    echo "$run_ms $run_kb" >>"$1/game"
    line="$2: wordduel splash/main $run_ms ms $run_kb kB"
    measure "$plain" PlainSplash PlainStart
    echo "$run_ms $run_kb" >>"$1/plain"
    line="$line, plain start $run_ms ms $run_kb kB"
    measure "$button" ButtonWindow
    echo "$run_ms $run_kb" >>"$1/button"
    line="$line, button window $run_ms ms $run_kb kB"
    measure "$bare" BareWindow
    echo "$run_ms $run_kb" >>"$1/bare"
    echo "$line, bare window $run_ms ms $run_kb kB"
}

case $mode in
    cold) setting="page cache cold" ;;
    # An untimed first start of each fills the page cache and, under Wine, whatever the new
    # prefix sets up on a program's first start.
    warm) setting="page cache warm" && run_each "$work/untimed" untimed ;;
    wine) setting="under Wine, page cache warm" && run_each "$work/untimed" untimed ;;
esac
for run in $(seq "$runs"); do
    run_each "$work/timed" "run $run"
done

splash_ms=$(cut -d' ' -f1 "$work/timed/game" | median)
main_ms=$(cut -d' ' -f2 "$work/timed/game" | median)
game_kb=$(cut -d' ' -f3 "$work/timed/game" | median)
button_ms=$(cut -d' ' -f1 "$work/timed/button" | median)
button_kb=$(cut -d' ' -f2 "$work/timed/button" | median)
bare_ms=$(cut -d' ' -f1 "$work/timed/bare" | median)
bare_kb=$(cut -d' ' -f2 "$work/timed/bare" | median)
plain_splash_ms=$(cut -d' ' -f1 "$work/timed/plain" | median)
plain_main_ms=$(cut -d' ' -f2 "$work/timed/plain" | median)
plain_kb=$(cut -d' ' -f3 "$work/timed/plain" | median)
awk -v sm="$splash_ms" -v mm="$main_ms" -v gk="$game_kb" -v um="$button_ms" -v uk="$button_kb" \
    -v bm="$bare_ms" -v bk="$bare_kb" -v ps="$plain_splash_ms" -v pm="$plain_main_ms" -v pk="$plain_kb" \
    -v runs="$runs" -v setting="$setting" -v sg="$goal_splash_ratio" \
    -v mg="$goal_main_ratio" -v kg="$goal_memory_ratio" -v idle="$idle_seconds" 'BEGIN {
    printf "medians of %d interleaved runs each, %s\n", runs, setting
    printf "yardsticks: plain start splash %.1f ms, main window %.1f ms, %.0f kB;\n", ps, pm, pk
    printf "            button window mapped %.1f ms, %.0f kB; bare window mapped %.1f ms, %.0f kB\n",
           um, uk, bm, bk
    r = sm / ps
    printf "splash mapped: %.1f ms, %.3f x the plain start (goal <= %.2f) %s, %.3f x the button window\n",
           sm, r, sg, r <= sg ? "met" : "MISSED", sm / um
    r = mm / pm
    printf "main window mapped: %.1f ms, %.3f x the plain start (goal <= %.2f) %s, %.3f x the button window\n",
           mm, r, mg, r <= mg ? "met" : "MISSED", mm / um
    r = gk / uk
    printf "resident memory after %d s idle: %.0f kB, %.3f x the button window (goal <= %.2f) %s, %.3f x the plain start\n",
           idle, gk, r, kg, r <= kg ? "met" : "MISSED", gk / pk
}'
