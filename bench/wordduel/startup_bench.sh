#!/bin/bash
# Times the game's start to its splash and its main window being mapped, and its idle memory, beside two Qt yardsticks.
# Usage: startup_bench.sh [build folder, default <source>/build/release] [runs, default 10]
# The yardsticks are a bare window and the same window with one push button showing text,
# which pays for the font system as every program with text does. All three programs run in
# turn on one Xvfb server; medians and ratios against the button window are printed at the end.
set -u

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$source_dir/build/release}" && pwd) || exit 2
runs=${2:-10}
game=$build_dir/wordduel/wordduel
bare=$build_dir/bench/wordduel/bench_bare_window
button=$build_dir/bench/wordduel/bench_button_window
idle_seconds=5
goal_splash_ratio=1.05
goal_main_ratio=1.2
goal_memory_ratio=1.1

for program in "$game" "$bare" "$button"; do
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
# A map is stamped when the watcher reads it, so on a machine with few cores the watcher
# must not wait behind the program it watches (or its threads): where allowed, it runs at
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

: >"$work/game" && : >"$work/bare" && : >"$work/button"
for run in $(seq "$runs"); do
    # Interleaved, so a slow spell of the machine falls on all three.
    measure "$game" Form2 Vijfraad
    echo "$run_ms $run_kb" >>"$work/game"
    line="run $run: wordduel splash/main $run_ms ms $run_kb kB"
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
awk -v sm="$splash_ms" -v mm="$main_ms" -v gk="$game_kb" -v um="$button_ms" -v uk="$button_kb" \
    -v bm="$bare_ms" -v bk="$bare_kb" -v runs="$runs" -v sg="$goal_splash_ratio" \
    -v mg="$goal_main_ratio" -v kg="$goal_memory_ratio" -v idle="$idle_seconds" 'BEGIN {
    printf "medians of %d interleaved runs each; ratios against the button window\n", runs
    printf "yardsticks: button window mapped %.1f ms, %.0f kB; bare window mapped %.1f ms, %.0f kB\n",
           um, uk, bm, bk
    r = sm / um
    printf "splash mapped: %.1f ms, ratio %.3f (goal <= %.2f) %s\n", sm, r, sg, r <= sg ? "met" : "MISSED"
    r = mm / um
    printf "main window mapped: %.1f ms, ratio %.3f (goal <= %.2f) %s\n", mm, r, mg, r <= mg ? "met" : "MISSED"
    r = gk / uk
    printf "resident memory after %d s idle: %.0f kB, ratio %.3f (goal <= %.2f) %s\n",
           idle, gk, r, kg, r <= kg ? "met" : "MISSED"
}'
