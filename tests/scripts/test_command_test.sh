#!/usr/bin/env bash
# Checks the test command's handling of its stages: an unknown stage, the list, a stage whose tool is missing, the stop at the first failing stage with its summary, the chroots made ahead, the Qt for Windows made beside them, and a stage run beside the next.
#
# Usage: test_command_test.sh SOURCE_DIR
# scripts/test.sh runs from a copy in a scratch tree, beside a stand-in install script that
# notes each call, and with a PATH of a few plain tools, so that no build or install happens.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
source "$source_dir/tests/support/counted_failures.sh"
export LC_ALL=C.UTF-8

tree="$work/a tree ü"
mkdir -p "$tree/scripts" "$work/bin"
cp "$source_dir/scripts/test.sh" "$tree/scripts/test.sh"
printf '#!/usr/bin/env bash\necho "$*" >>"%s/installed"\n' "$work" >"$tree/scripts/install-deps.sh"
# The tools the command itself uses, and none that a stage needs.
for tool in bash env sed awk grep tee paste mktemp rm mkdir cat tr cut head tail nproc sort dirname; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
run() { # stdout stderr args...
  local out=$1 err=$2
  shift 2
  set +e
  PATH=$work/bin bash "$tree/scripts/test.sh" "$@" >"$out" 2>"$err"
  status=$?
  set -e
}

# --- The list ------------------------------------------------------------------------
run "$work/list.out" "$work/list.err" --list
[[ $status -eq 0 ]] || fail "--list exited with $status"
mapfile -t stages < <(grep -E '^[a-z0-9-]+$' "$work/list.out")
((${#stages[@]} >= 2)) || fail "--list named ${#stages[@]} stages"
checks=$(grep -c '^  checks: .' "$work/list.out" || true)
needs=$(grep -cE '^  needs: +.+ \((build|play|windows|test)\)' "$work/list.out" || true)
if [[ $checks -eq ${#stages[@]} && $needs -eq ${#stages[@]} ]]; then
  ok "--list says what each of its ${#stages[@]} stages checks and needs, with each tool's role"
else
  fail "--list: ${#stages[@]} stages, $checks with what they check, $needs with what they need"
fi
[[ ! -e $work/installed ]] || fail "--list ran the install script"

# --- An unknown stage ----------------------------------------------------------------
run "$work/unknown.out" "$work/unknown.err" "${stages[0]}" no-such-stage
line=$(cat "$work/unknown.err")
if [[ $status -eq 2 && $(wc -l <"$work/unknown.err") -eq 1 && ! -s $work/unknown.out && $line == *no-such-stage*"${stages[*]}"* ]]; then
  ok "an unknown stage: one line naming the stages, exit status 2"
else
  fail "an unknown stage: exit status $status, output: $(cat "$work/unknown.out" "$work/unknown.err")"
fi
[[ ! -e $work/installed && ! -e $tree/build ]] || fail "an unknown stage ran something before the error"

# --- A missing tool, and the stop at the first failing stage --------------------------
# The first two stages, named in the wrong order: they run in the command's order, the first
# fails for want of cmake, and the second is left out.
run "$work/missing.out" "$work/missing.err" "${stages[1]}" "${stages[0]}"
[[ $status -eq 1 ]] || fail "a missing tool: exit status $status, not 1"
[[ -s $work/installed ]] || fail "the stages ran without the install script first"
summary=$(sed -n '/^=== summary$/,$p' "$work/missing.out")
if grep -qE "^${stages[0]} +[0-9]+m[0-9]{2}s +failed .*missing: .*cmake \(install role build\).*log: build/test-logs/${stages[0]}\.log" <<<"$summary"; then
  ok "the stage lacking cmake failed, naming it, its install role and the stage's log"
else
  fail "the stage lacking cmake, in the summary: $summary"
fi
if grep -qE "^${stages[1]} +- +left out: stage ${stages[0]} failed" <<<"$summary"; then
  ok "the stage after it was left out, saying why"
else
  fail "the stage after the failed one, in the summary: $summary"
fi
if [[ $(tail -n 1 "$work/missing.out") == "0 passed, 1 failed" ]]; then
  ok "the run's last line counts the missing tool's stage as failed, none as passed"
else
  fail "the run's last line: $(tail -n 1 "$work/missing.out")"
fi

# --- The chroots made ahead ------------------------------------------------------------
# A stage that works in chroots has its chroot maker run in the background, logged to
# build/test-logs/made-ahead.log, while the stage itself runs; nothing of it outlives the run.
# The stand-in scripts are both: the maker notes its priority, then its start, and then waits
# on, as a slow mirror would keep it; the stage waits until the maker has started, then passes.
chroot_stage=$(awk '/^[a-z0-9-]+$/ { name = $0 } /^  needs: .*sbuild/ { print name; exit }' "$work/list.out")
if [[ -z $chroot_stage ]]; then
  fail "--list names no stage that needs sbuild"
else
  for tool in setsid nice ionice sleep mv; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
  done
  mapfile -t tools < <(awk -v stage="$chroot_stage" '$0 == stage { found = 1; next }
    found && /^  needs: / { sub(/^  needs: +/, ""); n = split($0, items, ", "); for (i = 1; i <= n; i++) { sub(/ \(.*/, "", items[i]); print items[i] }; exit }' "$work/list.out")
  for tool in "${tools[@]}"; do
    [[ $tool == /* || -e $work/bin/$tool ]] || printf '#!/bin/sh\nexit 0\n' >"$work/bin/$tool"
    chmod +x "$work/bin/$tool" 2>/dev/null || true
  done
  mkdir -p "$tree/packaging" "$tree/tests/windows"
  for maker in packaging/check_deb.sh packaging/check_display.sh packaging/check_newcomer.sh tests/windows/wine10_screen_reader_test.sh; do
    printf '%s\n' '#!/bin/bash' \
      "if [ \"\$1\" = --chroots-only ]; then { cat /proc/self/autogroup; nice; } >'$work/priority.new' 2>/dev/null; mv '$work/priority.new' '$work/priority'; echo \"\$0 \$*\" >>'$work/made'; exec sleep 300; fi" \
      "for ((i = 0; i < 300; i++)); do [ -s '$work/made' ] && exit 0; sleep 0.1; done" 'exit 1' >"$tree/$maker"
  done
  run "$work/ahead.out" "$work/ahead.err" "$chroot_stage"
  log="$tree/build/test-logs/made-ahead.log"
  if [[ $status -eq 0 && -s $work/made && -s $log ]]; then
    ok "stage $chroot_stage passed while its chroots were made ahead, logged to build/test-logs/made-ahead.log: $(head -n 1 "$work/made")"
  else
    fail "stage $chroot_stage: exit status $status, chroots made ahead: \"$(cat "$work/made" 2>/dev/null)\", log: \"$(cat "$log" 2>/dev/null)\""
  fi
  # The makers run at the lowest priority, and where the kernel groups a session's processes
  # (autogroup), so does the group setsid gives them: else they would share the cores evenly
  # with the stages.
  priority=$(cat "$work/priority" 2>/dev/null || true)
  if [[ $(tail -n 1 <<<"$priority") == 19 && ($priority != /autogroup* || $(head -n 1 <<<"$priority") == *" nice 19") ]]; then
    ok "the chroot makers run at nice 19, in an autogroup of nice 19 where there is one: $(paste -sd ' ' <<<"$priority")"
  else
    fail "the chroot makers' priority: \"$(paste -sd ' ' <<<"$priority")\", not nice 19 (and autogroup nice 19)"
  fi
  left=$(ps -eo pid=,args= | awk '$2 == "sleep" && $3 == "300" { print $1 }')
  [[ -z $left ]] || { fail "the chroot maker outlived the run: $left"; kill $left 2>/dev/null || true; }
  [[ $(tail -n 1 "$work/ahead.out") =~ ^[0-9]+\ passed,\ 0\ failed$ ]] ||
    fail "with the chroots made ahead, the run's last line is \"$(tail -n 1 "$work/ahead.out")\""
  # The Qt for Windows and NSIS's stubs are made beside the chroots, from the start, where a
  # Windows stage is wanted: their stand-ins note their start while the chroot maker still
  # waits on, and the chroot stage's stand-in waits for both. (The Windows stage itself then
  # fails for want of its tools, which is not what is checked here.)
  windows_stage=$(awk '/^[a-z0-9-]+$/ { name = $0 } /^  needs: .*makensis/ { print name; exit }' "$work/list.out")
  for maker in scripts/build-qt-windows.sh scripts/build-nsis-stubs.sh; do
    printf '%s\n' '#!/bin/bash' "echo \"\${0##*/} \$*\" >>'$work/windows-made'" >"$tree/$maker"
  done
  for maker in packaging/check_deb.sh packaging/check_display.sh packaging/check_newcomer.sh tests/windows/wine10_screen_reader_test.sh; do
    printf '%s\n' '#!/bin/bash' \
      "if [ \"\$1\" = --chroots-only ]; then echo \"\$0 \$*\" >>'$work/made-first'; exec sleep 300; fi" \
      "for ((i = 0; i < 300; i++)); do [ -s '$work/made-first' ] && [ -s '$work/windows-made' ] && exit 0; sleep 0.1; done" 'exit 1' >"$tree/$maker"
  done
  run "$work/windows.out" "$work/windows.err" "$chroot_stage" "$windows_stage"
  row=$(sed -n '/^=== summary$/,$p' "$work/windows.out" | grep -E "^$chroot_stage " || true)
  made=$(paste -sd ',' "$work/windows-made" 2>/dev/null || true)
  if [[ $row == *" passed (1)" && $made == "build-qt-windows.sh --if-needed,build-nsis-stubs.sh --if-needed" &&
    -s $tree/build/test-logs/made-ahead-windows.log ]]; then
    ok "with $windows_stage wanted, the Qt for Windows and NSIS's stubs were made while a chroot maker still ran"
  else
    fail "the Qt for Windows made ahead beside the chroots: $chroot_stage's row \"$row\", made \"$made\""
  fi
  left=$(ps -eo pid=,args= | awk '$2 == "sleep" && $3 == "300" { print $1 }')
  [[ -z $left ]] || { fail "the chroot maker outlived the run beside the Windows makers: $left"; kill $left 2>/dev/null || true; }
  # Makers that are done long before the run ends leave its exit status alone.
  for maker in packaging/check_deb.sh packaging/check_display.sh packaging/check_newcomer.sh tests/windows/wine10_screen_reader_test.sh; do
    printf '%s\n' '#!/bin/bash' \
      "if [ \"\$1\" = --chroots-only ]; then echo \"\$0 \$*\" >>'$work/made-at-once'; exit 0; fi" \
      "for ((i = 0; i < 300; i++)); do [ -s '$work/made-at-once' ] && exec sleep 0.5; sleep 0.1; done" 'exit 1' >"$tree/$maker"
  done
  run "$work/done.out" "$work/done.err" "$chroot_stage"
  if [[ $status -eq 0 && $(tail -n 1 "$work/done.out") =~ ^[0-9]+\ passed,\ 0\ failed$ ]]; then
    ok "with its chroot makers done before it ends, the passing run exits with 0"
  else
    fail "with its chroot makers done before it ends: exit status $status, last line \"$(tail -n 1 "$work/done.out")\""
  fi
fi

# --- The display tests in a chroot, beside the next stage ---------------------------------
# A stage that --list says runs beside the next one does: the stand-ins of both stages' scripts
# wait for each other to start. Where the one beside fails, the next stage still ends, and the
# stage after both is left out; where it passes, its row says beside which stage it ran.
beside_stage=$(awk '/^[a-z0-9-]+$/ { name = $0 } /^  runs beside the next stage/ { print name; exit }' "$work/list.out")
if [[ $beside_stage != display-* ]]; then
  fail "--list names no display stage that runs beside the next: \"$beside_stage\""
else
  for ((i = 0; i < ${#stages[@]}; i++)); do
    [[ ${stages[$i]} != "$beside_stage" ]] || break
  done
  next_stage=${stages[$((i + 1))]:-} after_stage=${stages[$((i + 2))]:-}
  # Every tool the three stages need, as a stand-in that does nothing.
  for stage in "$beside_stage" "$next_stage" "$after_stage"; do
    awk -v stage="$stage" '$0 == stage { found = 1; next }
      found && /^  needs: / { sub(/^  needs: +/, ""); n = split($0, items, ", "); for (i = 1; i <= n; i++) { sub(/ \(.*/, "", items[i]); print items[i] }; exit }' "$work/list.out"
  done | while read -r tool; do
    [[ $tool == /* || -e $work/bin/$tool ]] || printf '#!/bin/sh\nexit 0\n' >"$work/bin/$tool"
    chmod +x "$work/bin/$tool" 2>/dev/null || true
  done
  for tool in pgrep sleep wc; do
    [[ -e $work/bin/$tool ]] || ln -s "$(command -v "$tool")" "$work/bin/$tool"
  done
  mkdir -p "$tree/packaging" "$tree/tests/windows"
  # Each stand-in notes its start and waits until two have started; the display checks then
  # end as told, the others pass.
  for script in packaging/check_deb.sh packaging/check_display.sh packaging/check_newcomer.sh tests/windows/wine10_screen_reader_test.sh; do
    ending="echo 'ok: stand-in'; exit 0"
    [[ $script != packaging/check_display.sh ]] || ending="cat '$work/beside-ends'; exit \$(cat '$work/beside-status')"
    printf '%s\n' '#!/bin/bash' '[ "$1" = --chroots-only ] && exit 0' "echo \"\$0 \$*\" >>'$work/started'" \
      "for ((i = 0; i < 300; i++)); do [ \$(wc -l <'$work/started') -ge 2 ] && break; sleep 0.1; done" \
      "[ \$(wc -l <'$work/started') -ge 2 ] || { echo 'FAIL: no other stage started beside this one'; exit 1; }" \
      "$ending" >"$tree/$script"
  done
  while IFS='|' read -r case ends exit_status; do
    : >"$work/started"
    printf '%s\n' "$ends" >"$work/beside-ends"
    echo "$exit_status" >"$work/beside-status"
    run "$work/beside.out" "$work/beside.err" "$beside_stage" "$next_stage" "$after_stage"
    summary=$(sed -n '/^=== summary$/,$p' "$work/beside.out")
    beside_row=$(grep -E "^$beside_stage " <<<"$summary" || true)
    next_row=$(grep -E "^$next_stage " <<<"$summary" || true)
    after_row=$(grep -E "^$after_stage " <<<"$summary" || true)
    if [[ $exit_status == 0 ]]; then
      [[ $status -eq 0 && $beside_row == *" passed (1); beside $next_stage" && $next_row == *" passed (1)" &&
        $after_row == *" passed (1)" ]] &&
        ok "$case: the run passes, and the row of $beside_stage says it ran beside $next_stage" ||
        fail "$case: exit status $status, summary: $summary"
    else
      [[ $status -eq 1 && $beside_row == *" failed (1 of 1): a display test; log: build/test-logs/$beside_stage.log" &&
        $next_row == *" passed (1)" && $after_row == *"left out: stage $beside_stage failed" ]] &&
        ok "$case: the run fails, $next_stage beside it still ends, and $after_stage is left out" ||
        fail "$case: exit status $status, summary: $summary"
    fi
    grep -q "^=== stage $beside_stage, which ran beside $next_stage: its output" "$work/beside.out" ||
      fail "$case: the output of $beside_stage is not shown once it ended"
  done <<EOF
the stage beside passes|ok: a display test|0
the stage beside fails|FAIL: a display test|1
EOF
fi

if ((failures > 0)); then
  echo "$failures check(s) of the test command failed" >&2
  exit 1
fi
