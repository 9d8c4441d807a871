#!/bin/bash
# Times the game's start to its splash and its main window being mapped, and its idle memory, beside three Qt yardsticks.
# Usage: startup_bench.sh [build folder, default <source>/build/release] [runs, default 10] [warm|cold, default warm]
# The yardsticks are the game's start written plainly (the picture read, the splash shown and
# painted, a window of the same controls built and shown), a bare window, and the same window
# with one push button showing text, which pays for the font system as every program with text
# does. All four programs run in turn on one Xvfb server; "cold" drops the page cache before
# every run (root only). Medians and ratios are printed at the end.
set -u

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$source_dir/build/release}" && pwd) || exit 2
runs=${2:-10}
game=$build_dir/wordduel/wordduel
bare=$build_dir/bench/wordduel/bench_bare_window
button=$build_dir/bench/wordduel/bench_button_window
plain=$build_dir/bench/wordduel/bench_plain_start
cache=${3:-warm}
idle_seconds=5
# Against the plain start: the splash and the main window; against the button window: memory.
goal_splash_ratio=1.1
goal_main_ratio=1.2
goal_memory_ratio=1.1

for program in "$game" "$bare" "$button" "$plain"; do
    [ -x "$program" ] || { echo "missing $program: build the release preset first" >&2; exit 2; }
done
case $runs in '' | *[!0-9]* | 0) echo "runs must be a positive whole number, not \"$runs\"" >&2; exit 2 ;; esac
case $cache in
    warm) ;;
    cold) [ -w /proc/sys/vm/drop_caches ] || { echo "dropping the page cache needs root" >&2; exit 2; } ;;
    *) echo "the cache must be warm or cold, not \"$cache\"" >&2; exit 2 ;;
esac

work=$(mktemp -d)
xvfb_pid=
app_pid=
watcher_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$watcher_pid" ] && kill "$watcher_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

source "$source_dir/tests/support/xvfb.sh"
source "$source_dir/tests/support/map_watch.sh"
start_xvfb "$work" || { echo "Xvfb did not start" >&2; exit 2; }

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
    local program=$1 folder=$work/run
    shift
    local -a titles=("$@")
    rm -rf "$folder" && mkdir -p "$folder"
    cp "$source_dir/data/Startbeeld.bmp" "$source_dir/data/vijfletters.txt" "$folder/"
    local -a maps
    mapfile -t maps <"$work/maps"
    local seen=${#maps[@]} start entry name title found=0
    local -A checked=() mapped=()
    if [ "$cache" = cold ]; then
        sync && echo 3 >/proc/sys/vm/drop_caches
    fi
    start=$EPOCHREALTIME
    (cd "$folder" && exec "$program") >/dev/null 2>&1 &
    app_pid=$!
    for _ in $(seq 4000); do
        # Windows mapped since the launch, each asked for its name once: the program
        # is connected by then, so another client may connect.
        mapfile -t maps <"$work/maps"
        for entry in "${maps[@]:seen}"; do
            [ -n "${checked[$entry]:-}" ] && continue
            name=$(xprop -id "${entry#* }" WM_NAME 2>/dev/null) || continue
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
        run_ms="$run_ms $(awk -v a="$start" -v b="${mapped[$title]}" 'BEGIN { printf "%.1f", (b - a) * 1000 }')"
    done
    run_ms=${run_ms# }
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/game" && : >"$work/bare" && : >"$work/button" && : >"$work/plain"
for run in $(seq "$runs"); do
    # Interleaved, so a slow spell of the machine falls on all four.
    measure "$game" Form2 Vijfraad
    echo "$run_ms $run_kb" >>"$work/game"
    line="run $run: wordduel splash/main $run_ms ms $run_kb kB"
    measure "$plain" PlainSplash PlainStart
    echo "$run_ms $run_kb" >>"$work/plain"
    line="$line, plain start $run_ms ms $run_kb kB"
    measure "$button" ButtonWindow
    echo "$run_ms $run_kb" >>"$work/button"
    line="$line, button window $run_ms ms $run_kb kB"
    measure "$bare" BareWindow
    echo "$run_ms $run_kb" >>"$work/bare"
    echo "$line, bare window $run_ms ms $run_kb kB"
done

splash_ms=$(cut -d' ' -f1 "$work/game" | median)
main_ms=$(cut -d' ' -f2 "$work/game" | median)
game_kb=$(cut -d' ' -f3 "$work/game" | median)
button_ms=$(cut -d' ' -f1 "$work/button" | median)
button_kb=$(cut -d' ' -f2 "$work/button" | median)
bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
bare_kb=$(cut -d' ' -f2 "$work/bare" | median)
plain_splash_ms=$(cut -d' ' -f1 "$work/plain" | median)
plain_main_ms=$(cut -d' ' -f2 "$work/plain" | median)
plain_kb=$(cut -d' ' -f3 "$work/plain" | median)
awk -v sm="$splash_ms" -v mm="$main_ms" -v gk="$game_kb" -v um="$button_ms" -v uk="$button_kb" \
    -v bm="$bare_ms" -v bk="$bare_kb" -v ps="$plain_splash_ms" -v pm="$plain_main_ms" -v pk="$plain_kb" \
    -v runs="$runs" -v cache="$cache" -v sg="$goal_splash_ratio" \
    -v mg="$goal_main_ratio" -v kg="$goal_memory_ratio" -v idle="$idle_seconds" 'BEGIN {
    printf "medians of %d interleaved runs each, page cache %s\n", runs, cache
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
