#!/usr/bin/env bash
# Tries the README's set-up as a newcomer on a fresh Debian 13 would: every install role through apt, then scripts/play.sh's build, and the game seen running past its start picture.
#
# Usage: check_newcomer.sh [--chroots-only] SUITE
# SUITE is trixie (Debian 12's own set-up is this machine's). In a fresh chroot of the suite
# (packaging/suite_chroot.sh, which needs root) holding a copy of this clone's files:
# - the windows and test roles' package lists (scripts/install-deps.sh --list) go through
#   apt-get install --simulate, which resolves every name and dependency without the
#   gigabytes; the play role is really installed, by scripts/install-deps.sh play itself;
# - scripts/play.sh then builds the programs and starts the game, on an Xvfb with openbox
#   (installed after the play role, so that they cannot hide a package the role lacks), and
#   the game must show its main window, "Vijfraad", and the start picture's window, "Form2",
#   must have gone: a program merely alive does not pass.
# Logs land in build/newcomer-SUITE/.
# Exit status: 0 all passed, 1 a check failed (a suite whose mirror cannot be reached, say),
# 2 a bad argument or a missing tool.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
umask 022
chroots_only=false
if [[ ${1:-} == --chroots-only ]]; then
  chroots_only=true
  shift
fi
suite=${1:-}
if [[ $suite != trixie ]]; then
  echo "usage: $0 [--chroots-only] SUITE: SUITE is trixie, not \"$suite\"" >&2
  exit 2
fi
# With --chroots-only, the fresh suite's tarball alone is made (or found cached), for
# scripts/test.sh to have it ready before the stage comes.
if $chroots_only; then
  bash "$root/packaging/debian_chroot.sh" "$suite" >/dev/null
  exit 0
fi
source "$root/packaging/suite_chroot.sh"
suite_chroot_usable || exit 2
failures=0
source "$root/tests/support/counted_failures.sh"

out=$root/build/newcomer-$suite
suite_chroot_fresh_out "$out"
started=$SECONDS

if ! suite_chroot_unpack "$suite" "$chroot" >/dev/null; then
  echo "FAIL: no fresh $suite chroot" >&2
  exit 1
fi
# The clone's files as a newcomer's clone holds them: the tracked ones and any new ones,
# without what was built here. The folder's name has a space and a letter outside ASCII.
clone="/root/mijn spellen/vijfraad-é"
mkdir -p "$chroot$clone"
if git -C "$root" rev-parse --verify -q HEAD >/dev/null; then
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    tar -C "$root" --null -T - -cf - | tar -C "$chroot$clone" -xf -
else
  tar -C "$root" --exclude=./build -cf - . | tar -C "$chroot$clone" -xf -
fi

in_chroot() { suite_chroot_run "$chroot" --bind "$out" /srv/out -- env -C "$clone" "$@"; }

step=$SECONDS
if ! in_chroot apt-get -q update >"$out/apt-update.log" 2>&1; then
  tail -n 5 "$out/apt-update.log" >&2
  echo "FAIL: apt cannot read $suite's package lists (log: ${out#"$root"/}/apt-update.log)" >&2
  exit 1
fi

# The heavy roles, resolved by apt alone.
for role in windows test; do
  # shellcheck disable=SC2016 # (the chroot's shell expands them)
  if in_chroot bash -ec 'mapfile -t packages < <(bash scripts/install-deps.sh --list "$1")
    apt-get install --simulate --no-install-recommends "${packages[@]}"' simulate "$role" \
    >"$out/$role.log" 2>&1; then
    ok "the $role role's $(in_chroot bash scripts/install-deps.sh --list "$role" | wc -l) packages install in $suite ($(grep -c '^Inst ' "$out/$role.log") with their dependencies, simulated)"
  else
    fail "the $role role does not install in $suite:"$'\n'"$(grep -E '^(E:| )' "$out/$role.log" | head -n 20)"
  fi
done

# The play role for real, as the README's first command installs it.
if in_chroot env DEBIAN_FRONTEND=noninteractive bash scripts/install-deps.sh play >"$out/play-role.log" 2>&1 &&
  in_chroot bash scripts/install-deps.sh play >>"$out/play-role.log" 2>&1; then
  ok "the play role installs in $suite, and a second run finds nothing missing"
else
  tail -n 20 "$out/play-role.log" >&2
  echo "FAIL: the play role does not install in $suite (log: ${out#"$root"/}/play-role.log)" >&2
  exit 1
fi
echo "the roles took $((SECONDS - step)) s"

# The display the game starts on, with the tools that read its windows; then scripts/play.sh.
step=$SECONDS
if ! in_chroot env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
  xvfb openbox xdotool x11-utils >"$out/display-install.log" 2>&1; then
  tail -n 20 "$out/display-install.log" >&2
  echo "FAIL: no Xvfb in $suite (log: ${out#"$root"/}/display-install.log)" >&2
  exit 1
fi
# shellcheck disable=SC2016 # (the chroot's shell expands them)
play_script='
  source tests/support/script_support.sh
  source tests/support/xvfb.sh
  source tests/support/openbox.sh
  work=$(mktemp -d)
  play_pid= openbox_pid= xvfb_pid=
  trap '\''stop_started "$play_pid" "$openbox_pid" "$xvfb_pid"'\'' EXIT
  start_xvfb "$work" 1920x1080
  start_openbox "$work"
  bash scripts/play.sh >/srv/out/play.log 2>&1 &
  play_pid=$!
  shown() { [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null)" ]; }
  gone() { ! shown "$1"; }
  # The build comes first: minutes on a slow machine.
  if ! wait_for 900 shown "^Vijfraad$"; then
    echo "the game showed no main window" >&2
    exit 1
  fi
  if ! wait_for 60 gone "^Form2$"; then
    echo "the start picture did not go" >&2
    exit 1
  fi
  kill -0 "$play_pid" || { echo "the game ended" >&2; exit 1; }
  xdotool search --onlyvisible --name "^Vijfraad$" getwindowname
'
if window=$(in_chroot bash -ec "$play_script" 2>"$out/play-check.log"); then
  ok "scripts/play.sh builds the game in $suite and it runs past its start picture, its main window \"$window\" shown"
else
  fail "scripts/play.sh in $suite: $(tail -n 1 "$out/play-check.log") (logs: ${out#"$root"/}/play.log, play-check.log)"
fi
echo "the build and start took $((SECONDS - step)) s"

if ((failures > 0)); then
  echo "$failures newcomer check(s) failed in $suite" >&2
  exit 1
fi
echo "all newcomer checks passed in $suite ($((SECONDS - started)) s)"
