#!/usr/bin/env bash
# The whole test suite in named stages, the quickest verdict first, stopping at the first failing stage and ending with a table of what each stage took and found.
#
# Usage: test.sh [--list] [STAGE...]     (every stage when none is named)
# Each stage's whole output goes to the terminal and to build/test-logs/STAGE.log. The run's
# last line, "N passed, N failed", adds up every stage's tests (ctest's counts, or a script's
# "ok:" and "FAIL:" lines, or the stage as one check), so that CI reads the whole verdict.
# JOBS caps the builds' and tests' parallel jobs (default: all cores); FUZZ_SECONDS how long
# each fuzzer runs (default: 60).
# Exit status: 0 every stage run passed, 1 a stage failed, 2 an unknown stage or option.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

jobs=${JOBS:-$(nproc)}
# The package and reproducibility scripts read the same cap.
export JOBS=$jobs
fuzz_seconds=${FUZZ_SECONDS:-60}
logs=$root/build/test-logs

# The display-server tiers: their tests run in the display stage, all others of the Linux
# build in the quick stage, so that the two together are the whole sanitizer build's tests.
display_tiers='^(x11|wayland|a11y|load)$'

# --- The builds the stages share -------------------------------------------------------
# Each stage that needs a build makes it (nothing is done where it is up to date), so stages
# sharing a build folder run in either order.
ci_build() { # [target...]
  cmake --preset ci >/dev/null
  if (($# > 0)); then
    cmake --build --preset ci --parallel "$jobs" --target "$@"
  else
    cmake --build --preset ci --parallel "$jobs"
  fi
}
windows_build() {
  bash scripts/build-qt-windows.sh --if-needed
  cmake --preset windows >/dev/null
  cmake --build --preset windows --parallel "$jobs"
}

# --- What each stage runs --------------------------------------------------------------
# The rules' tests first, from the rules library alone, which builds in seconds; then the
# rest of the sanitizer build and every test of it that needs no display server.
# Where the whole build brings more tests labelled game than the two programs held (a test
# of another program not built before), the second run takes every game test again.
run_quick() {
  local rules='^game$' first
  ci_build game_tests rules_examples_tests
  ctest --preset ci --parallel "$jobs" -L "$rules" -LE "$display_tiers"
  first=$(ctest --preset ci -N -L "$rules" -LE "$display_tiers" | tail -n 1)
  ci_build
  [[ $(ctest --preset ci -N -L "$rules" -LE "$display_tiers" | tail -n 1) == "$first" ]] || rules='^$'
  ctest --preset ci --parallel "$jobs" -LE "$rules|$display_tiers"
}
run_display() {
  ci_build
  ctest --preset ci --parallel "$jobs" -L "$display_tiers"
}
run_fuzz() {
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz --parallel "$jobs" --target fuzz_word_file fuzz_picture
  bash scripts/run-fuzzers.sh "$root/build/fuzz" "$fuzz_seconds"
}
run_s390x() {
  bash scripts/make-s390x-root.sh --if-needed
  cmake --preset s390x >/dev/null
  cmake --build --preset s390x --parallel "$jobs"
  ctest --preset s390x --parallel "$jobs"
}
# The Wine tests spend most of their time waiting on Wine and their X servers (wine_contrast
# computes for 90 of its 220 s), so twice as many run at once as there are cores; the one
# that times the splash and the Wine 10 screen reader's run alone (tests/windows/CMakeLists.txt).
wine_jobs=$((2 * jobs))
run_windows() {
  windows_build
  ctest --preset windows --parallel "$wine_jobs"
}
# Only the tests labelled locale: those whose outcome can hang on the player's language.
run_windows_dutch() {
  windows_build
  LANG=nl_NL.UTF-8 LC_ALL=nl_NL.UTF-8 ctest --preset windows --parallel "$wine_jobs" -L '^locale$'
}
# reprotest's builds of each kind, and that what a player downloads (the windows-package
# build, without the tests) is what was tested, byte for byte. Where the work tree is the last
# commit's, reprotest takes the tested Windows build as its control, and the package the deb
# stage built where that stage passed in this run (check-reproducible.sh checks that it is of
# the same source package): it then builds each kind once, and its windows-package build
# coming out the same as the tested build is what shows the download is the tested one.
# Otherwise reprotest builds the last commit twice, and the windows-package build is made
# here from the work tree and compared.
run_reproducible() {
  windows_build
  if ! git -C "$root" rev-parse --verify -q HEAD >/dev/null; then
    note "reprotest left out: not a git clone"
    echo "not a git clone: the reproducibility check, which builds from the last commit, is left out" >&2
  elif [[ -z "$(git -C "$root" status --porcelain --untracked-files=no 2>/dev/null)" ]]; then
    local controls=(--windows-control build/windows)
    [[ " $passed_here " != *" deb "* ]] || controls+=(--deb-control build/debian)
    bash scripts/check-reproducible.sh "${controls[@]}" || return 1
    echo "ok: the Windows zip and setup program that reprotest built without the tests are the tested ones"
    return 0
  else
    bash scripts/check-reproducible.sh
  fi
  cmake --preset windows-package >/dev/null
  cmake --build --preset windows-package --parallel "$jobs"
  if ! cmp build/windows/SHA256SUMS build/windows-package/SHA256SUMS; then
    echo "FAIL: the Windows zip and setup program built without the tests differ from the tested ones:" >&2
    diff build/windows/SHA256SUMS build/windows-package/SHA256SUMS >&2
    return 1
  fi
  echo "ok: the Windows zip and setup program built without the tests are the tested ones"
}

# --- The stages, in the order a full run takes them -------------------------------------
# One entry a stage: its name, what it needs (each a command, or a file from /, with the
# install role of scripts/install-deps.sh that brings it), what it checks, and its command.
# A stage that needs what takes long to make (chroots of packaging/debian_chroot.sh, the Qt
# for Windows) names the commands that make it alone, one a line (see "Made ahead" below);
# one that mostly waits on its servers says "beside", and the next stage then runs beside it
# (see "Running them").
names=() needs=() abouts=() commands=() ahead=() besides=()
stage() { # name needs about command [maker [beside]]
  names+=("$1") needs+=("$2") abouts+=("$3") commands+=("$4") ahead+=("${5:-}") besides+=("${6:-}")
}
# The Qt for Windows of the recipe (built, or unpacked from the prebuilt one) and NSIS's
# stubs, which every stage of the Windows build needs.
windows_ahead="bash scripts/build-qt-windows.sh --if-needed; bash scripts/build-nsis-stubs.sh --if-needed"
linux_needs="cmake:build ninja:build g++:play /usr/include/gtest/gtest.h:test /usr/include/benchmark/benchmark.h:test"
windows_needs="cmake:build ninja:build x86_64-w64-mingw32-g++-posix:windows makensis:windows icotool:windows \
osslsigncode:windows /usr/src/googletest/CMakeLists.txt:test /usr/lib/wine/wine64:test Xvfb:test xdotool:test \
lnkinfo:test xclip:test softhsm2-util:test p11tool:test"
stage quick "$linux_needs desktop-file-validate:test appstreamcli:test" \
  "the sanitizer build: the rules' tests first, then every test that needs no display server (unit, offscreen, packaging)" \
  run_quick
stage display "$linux_needs Xvfb:test xdotool:test openbox:test weston:test dbus-daemon:test xclip:test" \
  "the sanitizer build's X11, Wayland and AT-SPI tests, and the one that loads every core" \
  run_display
stage fuzz "cmake:build ninja:build clang++:test" \
  "both file readers fuzzed for ${fuzz_seconds} s each, side by side" \
  run_fuzz
stage s390x "cmake:build ninja:build s390x-linux-gnu-g++:test mmdebstrap:test qemu-s390x-static:test" \
  "the rules and both readers cross-built for big-endian s390x, their tests under qemu" \
  run_s390x
stage deb "mmdebstrap:test sbuild:test autopkgtest:test lintian:test" \
  "the Debian source package built by sbuild in a clean bookworm chroot, lintian, its autopkgtest" \
  "bash packaging/check_deb.sh" "bash packaging/check_deb.sh --chroots-only"
# Debian 13 (Qt 6.8) and unstable (Qt 6.11), each in chroots of its own: the package, then
# the display tests against what it ships (without the package first, the tree's programs).
for suite in trixie sid; do
  stage deb-$suite "mmdebstrap:test sbuild:test autopkgtest:test unshare:test" \
    "the Debian source package built by sbuild in a clean $suite chroot, that suite's lintian and its autopkgtest" \
    "bash packaging/check_deb.sh $suite" "bash packaging/check_deb.sh --chroots-only $suite"
  stage display-$suite "mmdebstrap:test unshare:test" \
    "the X11, Wayland and AT-SPI tests in a $suite chroot, on the programs its package ships" \
    "bash packaging/check_display.sh $suite" "bash packaging/check_display.sh --chroots-only $suite" beside
done
stage newcomer-trixie "mmdebstrap:test unshare:test" \
  "the install roles through apt in a fresh Debian 13, then scripts/play.sh's build started there" \
  "bash packaging/check_newcomer.sh trixie" "bash packaging/check_newcomer.sh --chroots-only trixie"
stage windows "$windows_needs mmdebstrap:test unshare:test" \
  "the Windows programs, folder and setup program cross-built, every Windows test under Wine, and the screen reader's view under Debian 13's Wine 10" \
  run_windows "bash tests/windows/wine10_screen_reader_test.sh --chroots-only .
$windows_ahead"
stage windows-dutch "$windows_needs" \
  "the Windows tests labelled locale once more under nl_NL.UTF-8, where Wine speaks Dutch" \
  run_windows_dutch "$windows_ahead"
stage reproducible "$windows_needs reprotest:test diffoscope:test faketime:test disorderfs:test mmdebstrap:test" \
  "reprotest's two builds of the Debian package and of the Windows artefacts the same, and the download the tested build" \
  run_reproducible "$windows_ahead"

usage() {
  echo "usage: $0 [--list] [STAGE...]; the stages: ${names[*]}"
}
list() {
  local i item shown
  for i in "${!names[@]}"; do
    shown=()
    for item in ${needs[$i]}; do
      shown+=("${item%:*} (${item##*:})")
    done
    printf '%s\n  checks: %s\n  needs:  %s\n' "${names[$i]}" "${abouts[$i]}" "$(printf '%s, ' "${shown[@]}" | sed 's/, $//')"
    [[ -z ${besides[$i]} ]] || echo "  runs beside the next stage: it mostly waits on its servers"
  done
  echo "(the words in brackets are the install roles of scripts/install-deps.sh that bring each)"
}

# --- The command line -----------------------------------------------------------------
wanted=()
for argument in "$@"; do
  case $argument in
  --list)
    list
    exit 0
    ;;
  -h | --help)
    usage
    exit 0
    ;;
  *)
    if [[ " ${names[*]} " != *" $argument "* ]]; then
      echo "$0: unknown stage '$argument'; the stages: ${names[*]}" >&2
      exit 2
    fi
    wanted+=("$argument")
    ;;
  esac
done
((${#wanted[@]} > 0)) || wanted=("${names[@]}")

# --- Running them ----------------------------------------------------------------------
# What a stage needs that is not here, as "tool (install role ROLE), " items.
missing_of() { # needs
  local item tool role
  for item in $1; do
    tool=${item%:*} role=${item##*:}
    if [[ $tool == /* ]]; then
      [[ -e $tool ]] || printf '%s (install role %s), ' "$tool" "$role"
    else
      command -v "$tool" >/dev/null 2>&1 || printf '%s (install role %s), ' "$tool" "$role"
    fi
  done
}
# A note a stage leaves for the summary, such as a part left out and why.
note() {
  echo "$*" >>"$notes/$stage_name"
}
# The stage's tests, as "passed failed", from its log: ctest's closing lines added up, or the
# script's ok: and FAIL: lines, or else the stage itself as one check.
counts_of() { # log status
  local log=$1 status=$2 passed=0 failed=0 total lost
  if grep -qE '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log"; then
    while read -r lost total; do
      passed=$((passed + total - lost)) failed=$((failed + lost))
    done < <(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/p' "$log")
  elif grep -qE '^(ok|FAIL): ' "$log"; then
    passed=$(grep -cE '^ok: ' "$log" || true) failed=$(grep -cE '^FAIL: ' "$log" || true)
  elif ((status == 0)); then
    passed=1
  fi
  # A stage that failed outside its tests (a build, a missing tool) counts once more as failed.
  ((status == 0 || failed > 0)) || failed=1
  echo "$passed $failed"
}
# What failed, for the summary: ctest's failed tests, else a script's FAIL: lines, else the
# build's failed step or the last line.
failures_of() { # log
  local log=$1 found
  found=$(sed -n '/^The following tests FAILED:/,/^Errors while running CTest/p' "$log" |
    sed -nE 's/^[[:space:]]*[0-9]+ - ([^ ]+).*/\1/p' | awk '!seen[$0]++' |
    awk '{ if (NR <= 8) names = names (NR > 1 ? " " : "") $0 } END { if (NR > 8) names = names " and " NR - 8 " more"; if (NR) print names }')
  [[ -n $found ]] || found=$(sed -nE 's/^FAIL: (.*)/\1/p' "$log" | head -n 3 | paste -sd ';')
  [[ -n $found ]] || found=$(sed -nE 's/^FAILED: (.*)/build: \1/p' "$log" | head -n 1)
  [[ -n $found ]] || found=$(grep -v '^[[:space:]]*$' "$log" | tail -n 1)
  echo "$found"
}
clock() { # seconds
  printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

# Ends a process and everything it started.
end_tree() { # pid
  local child
  for child in $(pgrep -P "$1" 2>/dev/null); do
    end_tree "$child"
  done
  kill "$1" 2>/dev/null || true
}

mkdir -p "$logs"
notes=$(mktemp -d)
maker_pids=() beside_pid=
# (Under set -e a kill that finds the makers gone must not set the run's exit status.)
# At the lowest priority on busy cores a maker ends some time after it is told to: the run
# waits for its group to be gone, a few seconds at most.
trap 'for maker_pid in "${maker_pids[@]}"; do kill -- -"$maker_pid" 2>/dev/null || true; done
  for maker_pid in "${maker_pids[@]}"; do
    for ((try = 0; try < 100; try++)); do kill -0 -- -"$maker_pid" 2>/dev/null || break; sleep 0.05; done
  done
  if [[ -n $beside_pid ]]; then end_tree "$beside_pid"; fi
  rm -rf "$notes"' EXIT
# Installs whatever the tests lack; where that cannot be done (no root), each stage still
# checks for its own tools and fails naming the missing ones.
bash scripts/install-deps.sh test ||
  echo "the install role test could not be completed; a stage whose tools are missing fails" >&2

# --- Made ahead ------------------------------------------------------------------------
# Making a chroot is mostly waiting on the mirror and the disk, and the Qt for Windows,
# where no prebuilt one matches its recipe, is a build of its own: so what the wanted stages
# will need of these is made in the background, at the lowest priority, while the earlier
# stages run, on what they leave of the cores; a first run no longer waits for each in its
# turn. The chroots are made one after another, and beside them, from the start, the Qt for
# Windows and NSIS's stubs, which would otherwise wait for every chroot. Each is made once,
# under a lock, so a stage that comes to one still being made waits for it, and a later run
# finds them cached. What goes wrong here is the stage's to find and report; the logs are
# build/test-logs/made-ahead.log (the chroots) and made-ahead-windows.log. The makers' whole
# groups of processes end with the run.
chroot_makers=() windows_makers=()
for i in "${!names[@]}"; do
  [[ -n ${ahead[$i]} && " ${wanted[*]} " == *" ${names[$i]} "* ]] || continue
  while IFS= read -r maker; do
    if [[ $maker == "$windows_ahead" ]]; then
      windows_makers=("$maker")
    else
      chroot_makers+=("$maker")
    fi
  done <<<"${ahead[$i]}"
done
make_ahead() { # log maker...
  local log=$1
  shift
  # setsid gives the makers a session of their own, and so, where the kernel groups each
  # session's processes (autogroup), a group that would share the cores evenly with the
  # stages' whatever its processes' nice value: the group itself is made the lowest too.
  setsid nice -n 19 ionice -c 3 bash -c '{ echo 19 >/proc/self/autogroup; } 2>/dev/null
    for maker in "$@"; do echo "=== $maker"; eval "$maker" || echo "($maker failed: its stage makes it again)"; done' \
    ahead "$@" >"$log" 2>&1 &
  maker_pids+=($!)
}
if ((${#chroot_makers[@]} > 0)) && command -v mmdebstrap >/dev/null 2>&1; then
  make_ahead "$logs/made-ahead.log" "${chroot_makers[@]}"
fi
((${#windows_makers[@]} == 0)) || make_ahead "$logs/made-ahead-windows.log" "${windows_makers[@]}"

# Runs a stage, its whole output into its log and, unless it runs beside another, to the
# terminal as it comes; returns the stage's status.
run_stage() { # index [beside]
  local i=$1 log=$logs/${names[$1]}.log missing
  stage_name=${names[$i]}
  : >"$notes/$stage_name"
  missing=$(missing_of "${needs[$i]}")
  if [[ -n $missing ]]; then
    echo "missing: ${missing%, }; bash scripts/install-deps.sh ROLE installs a role" >"$log"
    [[ -n ${2:-} ]] || cat "$log" >&2
    return 2
  fi
  (
    set -e
    eval "${commands[$i]}"
  ) 2>&1 | if [[ -n ${2:-} ]]; then cat >"$log"; else tee "$log"; fi
  return "${PIPESTATUS[0]}"
}
# The stage's row of the summary, its tests added to the run's.
record() { # index status seconds [beside what]
  local i=$1 status=$2 name=${names[$1]} log=$logs/${names[$1]}.log passed failed extra
  read -r passed failed < <(counts_of "$log" "$status")
  total_passed=$((total_passed + passed)) total_failed=$((total_failed + failed))
  extra=$(paste -sd ';' "$notes/$name")${4:+; beside $4}
  extra=${extra#; }
  if ((status == 0)); then
    passed_here+=" $name"
    rows[$i]="$name|$(clock "$3")|passed ($passed)${extra:+; $extra}"
  else
    [[ -n $broken ]] || broken=$name
    rows[$i]="$name|$(clock "$3")|failed ($failed of $((passed + failed))): $(failures_of "$log"); log: ${log#"$root"/}"
  fi
}
# A stage that mostly waits on its servers (the display tests in a chroot) runs in the
# background, beside the next stage, whose builds use what it leaves of the cores. Its output
# goes to its log alone and is shown when it ends; both end before any later stage begins,
# and a failure of either stops the run there, as any stage's does.
beside_index='' beside_started=0 beside_of=''
end_beside() {
  [[ -n $beside_index ]] || return 0
  local status=0 name=${names[$beside_index]}
  wait "$beside_pid" || status=$?
  beside_pid=''
  echo "=== stage $name, which ran beside $beside_of: its output (build/test-logs/$name.log)"
  cat "$logs/$name.log"
  record "$beside_index" "$status" "$(($(cat "$notes/.ended.$name" 2>/dev/null || echo "$SECONDS") - beside_started))" "$beside_of"
  beside_index=''
}
# Whether a stage after the one given is wanted.
later_wanted() { # index
  local j
  for ((j = $1 + 1; j < ${#names[@]}; j++)); do
    [[ " ${wanted[*]} " != *" ${names[$j]} "* ]] || return 0
  done
  return 1
}

rows=() total_passed=0 total_failed=0 broken="" passed_here=""
for i in "${!names[@]}"; do
  name=${names[$i]}
  [[ " ${wanted[*]} " == *" $name "* ]] || continue
  if [[ -n $broken ]]; then
    rows[$i]="$name|-|left out: stage $broken failed"
    continue
  fi
  if [[ -n ${besides[$i]} && -z $beside_index ]] && later_wanted "$i"; then
    echo "=== stage $name: ${abouts[$i]} (beside the next stage; its output follows when it ends)"
    beside_index=$i beside_started=$SECONDS
    set +e
    (
      run_stage "$i" beside
      status=$?
      echo "$SECONDS" >"$notes/.ended.${names[$i]}"
      exit "$status"
    ) &
    beside_pid=$!
    set -e
    continue
  fi
  [[ -z $beside_index ]] || beside_of=$name
  echo "=== stage $name: ${abouts[$i]}"
  started=$SECONDS
  set +e
  run_stage "$i"
  status=$?
  set -e
  record "$i" "$status" $((SECONDS - started))
  end_beside
done
end_beside

echo
echo "=== summary"
printf '%s\n' "stage|time|outcome" "${rows[@]}" | awk -F'|' '{ printf "%-16s %-8s %s\n", $1, $2, $3 }'
echo "$total_passed passed, $total_failed failed"
[[ -z $broken ]]
