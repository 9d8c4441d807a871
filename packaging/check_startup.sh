#!/usr/bin/env bash
# Starts each installed program from its data folder on a private X server and passes it only if, six seconds on, it still runs and shows its own windows and no error box.
#
# Usage: check_startup.sh USR PROGRAM...
# USR is an installed /usr tree (games/PROGRAM, share/games/vijfraad). Every program is bound
# at once (LD_BIND_NOW=1), so that a -z now binding that cannot be resolved ends it at start,
# as a _FORTIFY_SOURCE trap would. Six seconds is past wordduel's four-second splash. A
# program still running is not enough: one stuck on a modal error box runs too. So the
# titles and types of the windows it shows are read from the X server, as a window manager
# reads them: a dialog among them (Qt types every message box so) fails it, with the titles.
# Prints "ok: ..." or "FAIL: ..." for each program.
# Exit status: 0 all started, 1 one did not, 2 a tool is missing or no X server starts.
set -uo pipefail

if (($# < 2)); then
  echo "usage: $0 USR PROGRAM..." >&2
  exit 2
fi
usr=$(cd "$1" && pwd) || exit 2
shift
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for tool in Xvfb xdotool xprop xdpyinfo timeout; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: scripts/install-deps.sh test installs it" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/vijfraad-startup.XXXXXX")
xvfb_pid=
failures=0
source "$here/../tests/support/script_support.sh"
source "$here/../tests/support/counted_failures.sh"
source "$here/../tests/support/xvfb.sh"
pids=()
cleanup() {
  stop_started "${pids[@]}" "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work" || { echo "no X server started for the start-up check" >&2; exit 2; }

# All at once: they share nothing but the server, and six seconds
# each would add up.
programs=()
for program in "$@"; do
  if [[ ! -x "$usr/games/$program" ]]; then
    fail "$program is not installed in ${usr}/games"
    continue
  fi
  (cd "$usr/share/games/vijfraad" && LD_BIND_NOW=1 exec "$usr/games/$program") >"$work/$program.log" 2>&1 &
  pids+=("$!")
  programs+=("$program")
done
sleep 6

# The windows a process shows, one "id|title|types" line each, read from the server.
shown_windows() { # pid
  local id title types
  for id in $(xdotool search --all --onlyvisible --pid "$1" --name '' 2>/dev/null); do
    title=$(xprop -id "$id" _NET_WM_NAME WM_NAME 2>/dev/null | sed -n 's/^[A-Z_]*([A-Z_0-9]*) = "\(.*\)"$/\1/p' | head -n 1)
    types=$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | sed -n 's/^.* = //p')
    echo "$id|$title|$types"
  done
}

for i in "${!programs[@]}"; do
  program=${programs[$i]}
  pid=${pids[$i]}
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    fail "$program exited with status $? within 6 s of starting: $(tr '\n' ' ' <"$work/$program.log")"
    continue
  fi
  windows=$(shown_windows "$pid")
  titles=$(cut -d'|' -f2 <<<"$windows" | sed 's/.*/"&"/' | paste -sd, - | sed 's/,/, /g')
  boxes=$(awk -F'|' '$3 ~ /_NET_WM_WINDOW_TYPE_DIALOG/ { print "\"" $2 "\"" }' <<<"$windows" | paste -sd, -)
  if [[ -z $windows ]]; then
    fail "$program runs but shows no window after 6 s: $(tr '\n' ' ' <"$work/$program.log")"
  elif [[ -n $boxes ]]; then
    fail "$program shows an error box after 6 s (the dialog $boxes among its windows $titles): $(tr '\n' ' ' <"$work/$program.log")"
  else
    ok "$program starts: after 6 s it runs and shows $titles, no dialog"
  fi
done
((failures == 0)) || exit 1
