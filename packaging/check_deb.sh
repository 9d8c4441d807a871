#!/usr/bin/env bash
# Builds the Debian package from the hardened release build and fails on any lintian tag the overrides do not explain, on a program that lacks Debian's hardening, or on a package dated at its build rather than its sources.
#
# Usage: check_deb.sh
# Configures and builds the `package` preset (the three programs and their data, no tests or
# benchmarks) in build/package, packs it with CPack and checks the .deb and the SHA256SUMS
# beside it.
# JOBS caps the build's parallel jobs (default: all cores).
# Exit status: 0 all good, 1 a check failed, 2 a tool is missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs=${JOBS:-$(nproc)}
build_dir=$root/build/package
programs=(wordduel imageview imagepane)

missing=()
for tool in cmake cpack lintian readelf dpkg-deb timeout ar tar sha256sum; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
  echo "missing tool(s): ${missing[*]} (bash scripts/install-deps.sh test installs them)" >&2
  exit 2
fi

failures=0
source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/counted_failures.sh"

cmake --preset package >/dev/null
cmake --build --preset package --parallel "$jobs"

# A fresh folder each time, so an old package cannot be the one checked.
deb_dir=$build_dir/deb
bash "$root/packaging/pack_deb.sh" "$build_dir" "$deb_dir" || { echo "FAIL: the package was not packed" >&2; exit 1; }
debs=("$deb_dir"/*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f "${debs[0]}" ]]; then
  echo "FAIL: expected one .deb in $deb_dir, found: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
ok "built ${deb#"$root"/}"

# --- Compiler flags -----------------------------------------------------------------
# A program that happens to call no fortifiable function shows no trace of _FORTIFY_SOURCE in
# its binary, so the flags are checked where they are given.
unhardened=$(grep '"command":' "$build_dir/compile_commands.json" | {
  grep -v -- '-D_FORTIFY_SOURCE=[1-9]' || true
} | sed 's/.* -c \(.*\)",\{0,1\}$/\1/')
unprotected=$(grep '"command":' "$build_dir/compile_commands.json" | {
  grep -v -- '-fstack-protector-strong' || true
} | sed 's/.* -c \(.*\)",\{0,1\}$/\1/')
if [[ -n "$unhardened" ]]; then
  fail "compiled without _FORTIFY_SOURCE:"$'\n'"$unhardened"
fi
if [[ -n "$unprotected" ]]; then
  fail "compiled without -fstack-protector-strong:"$'\n'"$unprotected"
fi
if [[ -z "$unhardened$unprotected" ]]; then
  ok "every source is compiled with _FORTIFY_SOURCE and -fstack-protector-strong"
fi
# Without both maps a program would hold the folders it was built in (cmake/BuildPathMap.cmake).
unmapped=$(grep '"command":' "$build_dir/compile_commands.json" |
  awk -v source="-ffile-prefix-map=$root=." -v build="-ffile-prefix-map=$build_dir=build" \
    '!index($0, source) || !index($0, build)' | sed 's/.* -c \(.*\)",\{0,1\}$/\1/')
if [[ -n "$unmapped" ]]; then
  fail "compiled without the source and build folders mapped out:"$'\n'"$unmapped"
else
  ok "every source is compiled with the source and build folders mapped out"
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vijfraad-deb.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# --- Reproducibility -------------------------------------------------------------------
# Every entry of the package and of its two archives carries the sources' date, never the
# build's; scripts/check-reproducible.sh compares whole builds.
cmake -DSOURCE_DIR="$root" -DOUTPUT="$scratch/source-date" -P "$root/cmake/SourceDateEpoch.cmake"
source_date=$(cat "$scratch/source-date")
# ar names the month in English whatever the locale; so does date in the C locale.
ar_date=$(LC_ALL=C TZ=UTC0 date -d "@$source_date" '+%b %e %H:%M %Y')
tar_date=$(TZ=UTC0 date -d "@$source_date" '+%F %T')
undated=$( (
  LC_ALL=C TZ=UTC0 ar tv "$deb" | grep -vF " $ar_date " || true
  for part in --ctrl-tarfile --fsys-tarfile; do
    dpkg-deb "$part" "$deb" | tar -tv --full-time --utc | grep -vF " $tar_date " || true
  done
))
if [[ -n "$undated" ]]; then
  fail "entries of the package not dated at the sources' date ($tar_date UTC):"$'\n'"$undated"
else
  ok "every entry of the package is dated at the sources' date, $tar_date UTC"
fi
if (cd "$deb_dir" && sha256sum --check --quiet SHA256SUMS) &&
  grep -qE "^[0-9a-f]{64}  ${deb##*/}\$" "$deb_dir/SHA256SUMS"; then
  ok "SHA256SUMS beside the package: $(cut -d' ' -f1 "$deb_dir/SHA256SUMS")  ${deb##*/}"
else
  fail "$deb_dir/SHA256SUMS does not list the package with its digest"
fi
# Packed again a second later, in a time zone half a day away: neither the clock nor the
# zone may reach the package. (scripts/check-reproducible.sh builds it all again elsewhere.)
sleep 1
again_dir=$build_dir/deb-again
if ! TZ=XST-13:45 bash "$root/packaging/pack_deb.sh" "$build_dir" "$again_dir"; then
  fail "the package was not packed the second time"
elif cmp -s "$deb" "$again_dir/${deb##*/}"; then
  ok "packed again later, elsewhere in the world, the package is the same"
else
  fail "packed again later, the package differs: compare $deb and $again_dir/${deb##*/} with diffoscope"
fi

# --- The packaged programs ------------------------------------------------------------
dpkg-deb -x "$deb" "$scratch/root"

# Nothing of the builder's machine: neither the source and build folders nor the builder's
# home or name.
builder=$(id -un)
leaks=("$root" "$build_dir" "$HOME/")
((${#builder} >= 3)) && leaks+=("/$builder/")
mapfile -t shipped < <(find "$scratch/root" -type f)
if python3 "$root/tests/support/leaked_paths.py" "${leaks[@]}" -- "${shipped[@]}" >"$scratch/leaks"; then
  ok "none of the package's ${#shipped[@]} files names the build's folders or the builder's home or name"
else
  fail "paths of the build machine in the package: $(sed "s|^$scratch/root||" "$scratch/leaks" | tr '\n' ';')"
fi

# The functions glibc can check: every one that has a __NAME_chk twin, but for memcpy, memmove
# and memset, which the compiler calls plainly whenever it cannot see an object's size (lintian
# leaves them out for the same reason).
libc=$(ldd "$scratch/root/usr/bin/${programs[0]}" | awk '$1 == "libc.so.6" { print $3 }' || true)
if [[ ! -f "$libc" ]]; then
  echo "FAIL: cannot find the C library ${programs[0]} links with" >&2
  exit 1
fi
fortifiable=$(readelf --dyn-syms -W "$libc" | awk '{ print $8 }' |
  sed -n 's/^__\([a-z0-9_]*\)_chk@.*/\1/p' | grep -v -x -E 'memcpy|memmove|memset' | sort -u)

for program in "${programs[@]}"; do
  binary=$scratch/root/usr/bin/$program
  failures_before=$failures
  if [[ ! -f "$binary" ]]; then
    fail "usr/bin/$program is not in the package"
    continue
  fi
  header=$(readelf -h -W "$binary")
  segments=$(readelf -l -W "$binary")
  dynamic=$(readelf -d -W "$binary")
  sections=$(readelf -S -W "$binary" | sed -n 's/^ *\[ *[0-9]*\] \([^ ]*\).*/\1/p')
  imports=$(readelf --dyn-syms -W "$binary" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }' | sort -u)

  grep -q 'Type:[[:space:]]*DYN' <<<"$header" || fail "$program is not a position-independent executable"
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$program has no read-only relocations (-z relro)"
  grep -q -E '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*[[:space:]]NOW' <<<"$dynamic" ||
    fail "$program binds lazily (no -z now)"
  grep -qx '__stack_chk_fail' <<<"$imports" || fail "$program has no stack protector"
  # As lintian and hardening-check judge it: plain calls beside checked ones are fine (the
  # compiler keeps those it can prove safe), plain calls alone mean fortification was off.
  checked=$(grep -E '^__[a-z0-9_]+_chk$' <<<"$imports" || true)
  plain=$(comm -12 <(echo "$imports") <(echo "$fortifiable") | tr '\n' ' ')
  if [[ -z "$checked" && -n "$plain" ]]; then
    fail "$program calls only unchecked fortifiable functions: $plain"
  fi
  # dh_strip leaves no symbol table, debugging information, compiler notes or .note section.
  leftovers=$(grep -x -E '\.symtab|\.comment|\.note|\.debug_.*|\.zdebug_.*' <<<"$sections" | tr '\n' ' ' || true)
  [[ -z "$leftovers" ]] || fail "$program is not stripped as dh_strip would: $leftovers"
  if ((failures == failures_before)); then
    ok "$program is hardened and stripped ($(wc -w <<<"$checked") checked libc functions called)"
  fi
done

# The hardened programs still get through start-up: a -z now binding that cannot be resolved
# or an overflow _FORTIFY_SOURCE traps would end them at once. Still running after six
# seconds (past wordduel's four-second splash) passes, as in check_install.sh.
pids=()
for program in "${programs[@]}"; do
  [[ -x "$scratch/root/usr/bin/$program" ]] || continue
  (cd "$scratch/root/usr/share/vijfraad" &&
    LD_BIND_NOW=1 QT_QPA_PLATFORM=offscreen timeout 6 "$scratch/root/usr/bin/$program" \
      >"$scratch/$program.log" 2>&1) &
  pids+=("$!:$program")
done
for entry in "${pids[@]}"; do
  set +e
  wait "${entry%%:*}"
  status=$?
  set -e
  program=${entry#*:}
  if [[ $status -eq 124 ]]; then
    ok "packaged $program starts"
  else
    fail "packaged $program exited with status $status within 6 s of starting:"
    cat "$scratch/$program.log" >&2
  fi
done

# --- lintian ------------------------------------------------------------------------
# Every tag of every level counts; deliberate departures are in vijfraad.lintian-overrides,
# each with its reason, and an override that no longer matches is itself reported.
set +e
# (--show-overrides would make the overridden tags count towards --fail-on.)
lintian --pedantic --display-info --display-experimental \
  --fail-on error,warning,info,pedantic "$deb" >"$scratch/lintian.txt" 2>"$scratch/lintian.err"
lintian_status=$?
set -e
cat "$scratch/lintian.txt"
# Running as root earns a notice on stderr; anything else there is a real complaint.
if grep -v -x 'running with root privileges is not recommended!' "$scratch/lintian.err" >&2; then
  fail "lintian wrote to its error output"
fi
reported=$(grep -E '^[EWIPX]: ' "$scratch/lintian.txt" || true)
if [[ $lintian_status -ne 0 || -n "$reported" ]]; then
  fail "lintian reports tags that vijfraad.lintian-overrides does not explain (exit status $lintian_status)"
else
  ok "lintian --pedantic reports nothing beyond the overrides"
fi

if ((failures > 0)); then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "all package checks passed"
