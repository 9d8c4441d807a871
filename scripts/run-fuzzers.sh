#!/usr/bin/env bash
# Runs each libFuzzer harness for a bounded time from its seed corpus; any finding fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"
seconds="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run() {
  local name="$1" binary="$2" seeds="$3" max_len="$4"
  mkdir -p "$work/$name"
  echo "Fuzzing $name for ${seconds}s"
  # Findings land in the work folder; the log says which input failed.
  if ! (cd "$work" && "$binary" -max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2560 \
          -timeout=20 -print_final_stats=1 "$work/$name" "$seeds" >"$work/$name.log" 2>&1); then
    tail -n 60 "$work/$name.log"
    return 1
  fi
  grep -E "^(Done|stat::number_of_executed_units)" "$work/$name.log" || true
}

# The word reader needs inputs longer than its 64 KiB read to reach its growth path.
run word_file "$build/fuzz/game/fuzz_word_file" "$root/fuzz/game/corpus" 200000 &
words=$!
run picture "$build/fuzz/desktop/fuzz_picture" "$root/fuzz/desktop/corpus" 65536 &
picture=$!
status=0
wait "$words" || status=1
wait "$picture" || status=1
exit "$status"
