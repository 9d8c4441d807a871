#!/bin/bash
# Times the game's start to its main window being mapped, and its idle memory, beside a bare Qt window program.
# Usage: startup_bench.sh [build folder, default <source>/build/release] [runs, default 10]
# Both programs run in turn on one Xvfb server; medians and ratios are printed at the end.
set -u

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$source_dir/build/release}" && pwd) || exit 2
runs=${2:-10}
game=$build_dir/wordduel/wordduel
bare=$build_dir/bench/wordduel/bench_bare_window
idle_seconds=5
goal_time_ratio=1.15
goal_memory_ratio=1.2

for program in "$game" "$bare"; do
    [ -x "$program" ] || { echo "missing $program: build the release preset first" >&2; exit 2; }
done
case $runs in '' | *[!0-9]* | 0) echo "runs must be a positive whole number, not \"$runs\"" >&2; exit 2 ;; esac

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
start_xvfb "$work" || { echo "Xvfb did not start" >&2; exit 2; }

# Windows are seen mapped through one long-lived connection: this X server now and then
# resets a connection opened while another one opens or closes, so nothing else may
# connect while a program under test does. Each map is noted with the moment it came.
watch_maps() {
    local line stamp= map=0
    stdbuf -oL xev -root -event substructure 2>/dev/null | while IFS= read -r line; do
        case $line in
            MapNotify*) map=1 stamp=$EPOCHREALTIME ;;
            *) if [ "$map" = 1 ] && [[ $line =~ window\ (0x[0-9a-f]+) ]]; then
                   echo "$stamp ${BASH_REMATCH[1]}"
               fi
               map=0 ;;
        esac
    done >>"$work/maps"
}
: >"$work/maps"
watch_maps &
watcher_pid=$!
sleep 1

# One run: sets run_ms, the milliseconds from launch to the titled window being
# mapped, and run_kb, the resident memory once the program has been idle a while.
measure() {
    local program=$1 title=$2 folder=$work/run
    rm -rf "$folder" && mkdir -p "$folder"
    cp "$source_dir/data/Startbeeld.bmp" "$source_dir/data/vijfletters.txt" "$folder/"
    local -a maps
    mapfile -t maps <"$work/maps"
    local seen=${#maps[@]} start mapped= entry name
    local -A checked=()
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
            if [ "$name" = "WM_NAME(STRING) = \"$title\"" ]; then
                mapped=${entry%% *}
                break
            fi
        done
        [ -n "$mapped" ] && break
        kill -0 "$app_pid" 2>/dev/null || break
        sleep 0.005
    done
    [ -n "$mapped" ] || { echo "$program never showed \"$title\"" >&2; exit 1; }
    sleep "$idle_seconds"
    run_kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status")
    kill "$app_pid" && wait "$app_pid" 2>/dev/null
    app_pid=
    run_ms=$(awk -v a="$start" -v b="$mapped" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/game" && : >"$work/bare"
for run in $(seq "$runs"); do
    # Alternating, so a slow spell of the machine falls on both.
    measure "$game" Vijfraad
    echo "$run_ms $run_kb" >>"$work/game"
    line="run $run: wordduel $run_ms ms $run_kb kB"
    measure "$bare" BareWindow
    echo "$run_ms $run_kb" >>"$work/bare"
    echo "$line, bare window $run_ms ms $run_kb kB"
done

game_ms=$(cut -d' ' -f1 "$work/game" | median)
bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
game_kb=$(cut -d' ' -f2 "$work/game" | median)
bare_kb=$(cut -d' ' -f2 "$work/bare" | median)
awk -v gm="$game_ms" -v bm="$bare_ms" -v gk="$game_kb" -v bk="$bare_kb" -v runs="$runs" \
    -v tg="$goal_time_ratio" -v mg="$goal_memory_ratio" -v idle="$idle_seconds" 'BEGIN {
    tr = gm / bm; mr = gk / bk
    printf "medians of %d runs each\n", runs
    printf "start to main window mapped: wordduel %.1f ms, bare window %.1f ms, ratio %.3f (goal <= %.2f) %s\n",
           gm, bm, tr, tg, tr <= tg ? "met" : "MISSED"
    printf "resident memory after %d s idle: wordduel %.0f kB, bare window %.0f kB, ratio %.3f (goal <= %.2f) %s\n",
           idle, gk, bk, mr, mg, mr <= mg ? "met" : "MISSED"
}'
