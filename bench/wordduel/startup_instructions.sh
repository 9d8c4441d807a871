#!/bin/bash
# Counts the instructions the game and its plain-start yardstick run from launch until their message loops start, with the main window shown, under callgrind on a private Xvfb.
# Usage: startup_instructions.sh [build folder, default <source>/build/release] [runs, default 3]
# A count does not depend on how busy the machine is, as a time does, so it compares a change
# before and after where startup_bench.sh's milliseconds would drown it in noise. Counted is
# everything up to the first call of QCoreApplication::exec, which is where each program's
# main window is sent to the X server to be mapped; left out is what runs inside
# processEvents, which both programs call while they wait for the splash's exposure for as
# many rounds as the server takes to answer.
set -u
export LC_ALL=C

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
source "$source_dir/tests/support/script_support.sh"
source "$source_dir/tests/support/xvfb.sh"
build_dir=$(cd "${1:-$source_dir/build/release}" && pwd) || exit 2
runs=${2:-3}
case $runs in '' | *[!0-9]* | 0) echo "runs must be a positive whole number, not \"$runs\"" >&2; exit 2 ;; esac
command -v valgrind >/dev/null || { echo "valgrind is missing: scripts/install-deps.sh test installs it" >&2; exit 2; }
game=$build_dir/wordduel/wordduel
plain=$build_dir/bench/wordduel/bench_plain_start
for program in "$game" "$plain"; do
    [ -x "$program" ] || { echo "missing $program: build the release preset first" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    stop_started "$app_pid" "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/run"
cp "$source_dir/data/Startbeeld.bmp" "$source_dir/data/vijfletters.txt" "$work/run/"
start_xvfb "$work" || { echo "Xvfb did not start" >&2; exit 2; }

# One count: callgrind dumps its figures as the loop is entered, and the program is ended.
count() { # program
    local out=$work/callgrind.out
    rm -f "$out"*
    (cd "$work/run" && exec valgrind --tool=callgrind --callgrind-out-file="$out" --collect-atstart=yes \
        --dump-before='QCoreApplication::exec()' "$1") \
        >"$work/valgrind.log" 2>&1 &
    app_pid=$!
    wait_for 120 test -s "$out.1" || { echo "$1 did not reach its message loop: $(tail -n 3 "$work/valgrind.log")" >&2; exit 1; }
    # The dump is written in full before the program goes on.
    wait_for 10 grep -q '^totals:' "$out.1"
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=
    # What ran inside processEvents is taken off the total.
    local total waited
    total=$(sed -n 's/^totals: *\([0-9]*\).*/\1/p' "$out.1")
    waited=$(callgrind_annotate --inclusive=yes --threshold=100 "$out.1" 2>/dev/null |
        sed -n 's/^ *\([0-9,]*\) .*QCoreApplication::processEvents(QFlags<QEventLoop::ProcessEventsFlag>) .*/\1/p' |
        tr -d , | head -n 1)
    echo $((total - ${waited:-0}))
}

for run in $(seq "$runs"); do
    game_ir=$(count "$game") && plain_ir=$(count "$plain") || exit 1
    echo "$game_ir $plain_ir" >>"$work/counts"
    awk -v g="$game_ir" -v p="$plain_ir" -v r="$run" \
        'BEGIN { printf "run %d: wordduel %d, plain start %d instructions, %.3f x\n", r, g, p, g / p }'
done
sort -n -k1,1 "$work/counts" | awk '{ g[NR] = $1 } END { print g[int((NR + 1) / 2)] }' >"$work/game"
sort -n -k2,2 "$work/counts" | awk '{ p[NR] = $2 } END { print p[int((NR + 1) / 2)] }' >"$work/plain"
awk -v g="$(cat "$work/game")" -v p="$(cat "$work/plain")" -v runs="$runs" 'BEGIN {
    printf "medians of %d runs: wordduel %d, plain start %d instructions to the message loop, %.3f x the plain start\n",
           runs, g, p, g / p
}'
