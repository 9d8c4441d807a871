#!/usr/bin/env bash
# Runs seed_outcomes on the build machine and under the emulator, and fails where the two differ by a byte.
#
# Usage: compare_seed_outcomes.sh NATIVE_PROGRAM EMULATED_COMMAND... -- FOLDER_ARGUMENTS...
set -uo pipefail

native=$1
shift
emulated=()
while (($# > 0)) && [[ $1 != -- ]]; do
  emulated+=("$1")
  shift
done
if (($# == 0 || ${#emulated[@]} == 0)); then
  echo "usage: $0 NATIVE_PROGRAM EMULATED_COMMAND... -- FOLDER_ARGUMENTS..." >&2
  exit 2
fi
shift

# Two runs on one kind of machine would agree whatever the readers do with bytes.
native_machine=$("$native" --machine) || exit 1
emulated_machine=$("${emulated[@]}" --machine) || exit 1
echo "the build machine: $native_machine; the emulated one: $emulated_machine"
if [[ $native_machine == "$emulated_machine" ]]; then
  echo "the emulated program was built for the build machine's kind: this compares nothing" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "$native" "$@" >"$work/native" 2>"$work/native.err"; then
  echo "the build machine's seed_outcomes failed:" >&2
  cat "$work/native.err" >&2
  exit 1
fi
if ! "${emulated[@]}" "$@" >"$work/emulated" 2>"$work/emulated.err"; then
  echo "the emulated seed_outcomes failed:" >&2
  cat "$work/emulated.err" >&2
  exit 1
fi
count=$(wc -l <"$work/native")
if ! cmp -s "$work/native" "$work/emulated"; then
  echo "the readers' outcomes differ between the build machine (<) and the emulated one (>):" >&2
  diff "$work/native" "$work/emulated" >&2
  exit 1
fi
cat "$work/native"
echo "the same $count outcomes, byte for byte, on both machines"
