#!/usr/bin/env bash
# Builds the Debian source package with sbuild in a clean chroot of one Debian suite, as a build daemon would, and checks what it makes: debian/copyright against licensecheck, lintian --pedantic on the .dsc, the .changes and the .deb, the programs' hardening, strip and start, no path shared with another package of that suite, and the autopkgtest on the built package.
#
# Usage: check_deb.sh [--chroots-only] [SUITE]
# SUITE is bookworm (the default), trixie or sid. Everything lands in build/debian/ for
# bookworm (reprotest's and the other checks' folder) and in build/debian-SUITE/ for the
# others, made afresh: the source package (from this clone's files,
# packaging/source_package.sh), what sbuild built from it with its log, SHA256SUMS of the
# source package and the .deb files, and autopkgtest's output in autopkgtest/. The chroot is
# the suite's cached tarball of packaging/debian_chroot.sh; sbuild installs the declared build
# dependencies alone into a throwaway copy of it, and the build runs the tests that need no
# display server. autopkgtest runs debian/tests in another throwaway copy (its unshare
# server), so the build machine stays as it was.
# The checkers are the suite's own: bookworm's are this machine's; for a newer suite, blhc,
# lintian, apt-file (with that suite's Contents index) and the start of the installed programs
# run in an unpacked chroot of it (packaging/suite_chroot.sh, which needs root) with the built
# package installed there.
# JOBS caps the build's parallel jobs (default: all cores).
# Exit status: 0 all good, 1 a check failed (a suite whose mirror cannot be reached, say),
# 2 a bad argument or a missing tool.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
# Debian's usual umask, as dpkg-buildpackage sets it: the chroots' tools make /dev's nodes and
# files with the caller's, and under a strict one (077) apt's own user could not even write
# to /dev/null in autopkgtest's testbed.
umask 022
jobs=${JOBS:-$(nproc)}
chroots_only=false
if [[ ${1:-} == --chroots-only ]]; then
  chroots_only=true
  shift
fi
suite=${1:-bookworm}
case $suite in
  bookworm) out=$root/build/debian ;;
  trixie | sid) out=$root/build/debian-$suite ;;
  *)
    echo "usage: $0 [--chroots-only] [SUITE]: SUITE is bookworm, trixie or sid, not \"$suite\"" >&2
    exit 2
    ;;
esac
programs=(wordduel imageview imagepane)
# The checkers a newer suite's chroot gets (see "The suite's checkers" below).
checkers=(lintian blhc appstream xvfb xdotool x11-utils)
[[ $suite != sid ]] || checkers+=(apt-file)

# With --chroots-only, the suite's chroots alone are made (or found cached), and nothing else
# is done: scripts/test.sh has them made in the background before the stage comes.
if $chroots_only; then
  bash "$root/packaging/debian_chroot.sh" "$suite" >/dev/null
  [[ $suite == bookworm ]] || bash "$root/packaging/debian_chroot.sh" "$suite" "${checkers[@]}" >/dev/null
  exit 0
fi
source "$root/packaging/suite_chroot.sh"
source "$root/packaging/appstream_passes.sh"

missing=()
for tool in mmdebstrap sbuild autopkgtest lintian blhc apt-file licensecheck dpkg-source dpkg-parsechangelog \
  readelf dpkg-deb timeout ar tar sha256sum newuidmap; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
# sbuild's unshare mode maps the chroot's users onto the caller's subordinate ids.
grep -q "^$(id -un):" /etc/subuid 2>/dev/null || missing+=("subordinate user ids for $(id -un) in /etc/subuid")
if ((${#missing[@]} > 0)); then
  echo "missing: ${missing[*]} (bash scripts/install-deps.sh test installs them)" >&2
  exit 2
fi
if [[ $suite != bookworm ]] && ! suite_chroot_usable; then
  exit 2
fi

failures=0
source "$root/tests/support/counted_failures.sh"
# The time each step takes goes to the script's own output, whatever the step's goes to.
exec 3>&1
timed() { # what command...
  local started=$SECONDS status=0
  "${@:2}" || status=$?
  echo "$1 took $((SECONDS - started)) s" >&3
  return "$status"
}

tarball=$(timed "the $suite chroot" bash "$root/packaging/debian_chroot.sh" "$suite") || {
  echo "FAIL: no $suite chroot" >&2
  exit 1
}
dsc=$(bash "$root/packaging/source_package.sh" "$out") || { echo "FAIL: no source package" >&2; exit 1; }
ok "made the source package ${dsc#"$root"/}"
if agreement=$(python3 "$root/packaging/copyright_agrees.py" "$root" 2>&1); then
  ok "$agreement"
else
  fail "debian/copyright and licensecheck disagree:"$'\n'"$agreement"
fi
version=$(dpkg-parsechangelog -SVersion)
arch=$(dpkg --print-architecture)
changes=$out/vijfraad_${version}_$arch.changes
deb=$out/vijfraad_${version}_$arch.deb

# --- The build in a clean chroot ---------------------------------------------------------
# A configuration of its own, so that the builder's ~/.sbuildrc cannot change the build.
echo '1;' >"$out/sbuild.conf"
if ! SBUILD_CONFIG=$out/sbuild.conf timed "sbuild" sbuild --chroot-mode=unshare --chroot="$tarball" \
  --dist="$(dpkg-parsechangelog -SDistribution)" --arch="$arch" --build-dir="$out" --jobs="$jobs" --no-run-lintian --no-run-piuparts \
  --no-run-autopkgtest --no-apt-upgrade --no-apt-distupgrade --nolog "$dsc" >"$out/build.log" 2>&1; then
  tail -n 60 "$out/build.log" >&2
  echo "FAIL: sbuild could not build ${dsc##*/} (log: ${out#"$root"/}/build.log)" >&2
  exit 1
fi
if [[ ! -f "$deb" || ! -f "$changes" ]]; then
  echo "FAIL: sbuild made no ${deb##*/} or ${changes##*/} (log: ${out#"$root"/}/build.log)" >&2
  exit 1
fi
ok "sbuild built ${deb##*/} in a clean $suite chroot from the declared build dependencies"
tests_line=$(grep -E '^[0-9]+% tests passed, 0 tests failed out of [0-9]+$' "$out/build.log" || true)
if [[ -n "$tests_line" ]]; then
  ok "the build ran its unit and offscreen tests: $tests_line"
else
  fail "the build log shows no passing CTest run"
fi
(cd "$out" && sha256sum -- *.dsc *.orig.tar.* *.debian.tar.* *.deb >SHA256SUMS)

# Its path stays free of blanks, as autopkgtest's unshare server needs of the tarball's below.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vijfraad-deb.XXXXXX")
[[ $scratch != *[[:space:]]* ]] || { rm -rf "$scratch" && scratch=$(mktemp -d /tmp/vijfraad-deb.XXXXXX); }
checker=$out/checker
autopkgtest_pid=
trap '[[ -z $autopkgtest_pid ]] || kill "$autopkgtest_pid" 2>/dev/null; suite_chroot_remove "$checker"; rm -rf "$scratch"' EXIT

# --- autopkgtest ----------------------------------------------------------------------
# The built package installed in a throwaway copy of the chroot (autopkgtest's unshare
# server), with the source tree's debian/tests; the chroot's package lists are fetched first.
# It needs nothing of the checks below, and waits mostly on the mirror and its X server, so
# it runs beside them; its outcome is told last.
# That server puts the tarball's path into a shell command unquoted, so a cache below a
# folder with a blank in its name is reached through a link of a plain name.
ln -s "$tarball" "$scratch/$suite-$arch.tar"
autopkgtest_started=$SECONDS
autopkgtest --output-dir="$out/autopkgtest" --setup-commands='apt-get -q update' \
  "$deb" "$out/source/vijfraad-${version%-*}/" -- unshare --release "$suite" --arch="$arch" \
  --tarball "$scratch/$suite-$arch.tar" \
  >"$out/autopkgtest.log" 2>&1 &
autopkgtest_pid=$!

# --- The suite's checkers ------------------------------------------------------------------
# in_suite runs a checker of the suite: here for bookworm, else in the unpacked chroot, where
# build/debian-SUITE/ is /srv/out, the scratch folder /srv/scratch and the clone /srv/clone
# (suite_path says where a file lies for the checker) and the built package is installed, its dependencies from the
# suite's archive; apt-file's Contents index comes with the package lists.
# The paths are checked against the archive of bookworm, this machine's, and of unstable, where
# the package is uploaded and where another package's new file would stop it; a released
# suite such as trixie takes new packages only through its point releases, which unstable's
# archive has seen first, so its own Contents index is left out.
contents=true
[[ $suite != trixie ]] || contents=false
if [[ $suite == bookworm ]]; then
  in_suite() { "$@"; }
  suite_path() { echo "$1"; }
  installed=$scratch/root
else
  in_suite() {
    suite_chroot_run "$checker" --bind "$out" /srv/out --bind "$scratch" /srv/scratch --bind "$root" /srv/clone -- "$@"
  }
  suite_path() {
    case $1 in
      "$out"/*) echo "/srv/out/${1#"$out"/}" ;;
      "$scratch"/*) echo "/srv/scratch/${1#"$scratch"/}" ;;
      "$root"/*) echo "/srv/clone/${1#"$root"/}" ;;
      *) echo "$1" ;;
    esac
  }
  installed=
  suite_chroot_remove "$checker"
  if ! timed "the $suite checkers' chroot" suite_chroot_unpack "$suite" "$checker" "${checkers[@]}" >/dev/null; then
    echo "FAIL: no $suite chroot for its checkers" >&2
    exit 1
  fi
  # shellcheck disable=SC2016 # (the chroot's shell expands it)
  if ! timed "installing the package in the $suite chroot" in_suite env DEBIAN_FRONTEND=noninteractive \
    bash -ec 'apt-get -q update && apt-get install -y -q --no-install-recommends "$1"' install \
    "$(suite_path "$deb")" >"$out/checker-install.log" 2>&1; then
    tail -n 20 "$out/checker-install.log" >&2
    echo "FAIL: the package does not install in $suite (log: ${out#"$root"/}/checker-install.log)" >&2
    exit 1
  fi
  ok "the package installs in $suite with its dependencies from the archive"
fi

# Every compiler and linker call carries Debian's hardening flags, as blhc reads the log:
# those of hardening=+all, where gcc's own default already makes the programs
# position-independent on amd64 (blhc knows which architectures that holds on).
if in_suite blhc --bindnow "$(suite_path "$out/build.log")" >"$out/blhc.txt" 2>&1; then
  ok "blhc finds Debian's hardening flags on every compiler and linker call"
else
  fail "blhc reports missing hardening flags:"$'\n'"$(head -n 20 "$out/blhc.txt")"
fi

# --- Dates --------------------------------------------------------------------------
# Every entry of the package and of its two archives carries the sources' date (the newest
# changelog entry's, SOURCE_DATE_EPOCH), never the build's; scripts/check-reproducible.sh
# compares whole builds.
source_date=$(dpkg-parsechangelog -STimestamp)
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

# --- The packaged programs ------------------------------------------------------------
dpkg-deb -x "$deb" "$scratch/root"

# Nothing of the build machine: neither the chroot's build folder nor this clone, the
# builder's home or name.
build_folder=$(sed -n "s/^I: NOTICE: Log filtering will replace '\(.*\)' with '<<PKGBUILDDIR>>'\$/\1/p" "$out/build.log" | head -n 1)
builder=$(id -un)
leaks=("$root" "$HOME/")
[[ -n "$build_folder" ]] && leaks+=("/$build_folder")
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
libc=$(in_suite ldd "$installed/usr/games/${programs[0]}" | awk '$1 == "libc.so.6" { print $3 }' || true)
if [[ -z "$libc" ]]; then
  echo "FAIL: cannot find the C library ${programs[0]} links with" >&2
  exit 1
fi
fortifiable=$(in_suite readelf --dyn-syms -W "$libc" | awk '{ print $8 }' |
  sed -n 's/^__\([a-z0-9_]*\)_chk@.*/\1/p' | grep -v -x -E 'memcpy|memmove|memset' | sort -u)

for program in "${programs[@]}"; do
  binary=$scratch/root/usr/games/$program
  failures_before=$failures
  if [[ ! -f "$binary" ]]; then
    fail "usr/games/$program is not in the package"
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

# The hardened programs still get through start-up, each on its own: a -z now binding that
# cannot be resolved or an overflow _FORTIFY_SOURCE traps would end it at once, and an error
# box would hold it. packaging/check_startup.sh reads the windows each shows on an X server;
# on a newer suite it is the program installed in its chroot, with that suite's libraries and
# X server.
set +e
in_suite bash "$(suite_path "$root/packaging/check_startup.sh")" "$installed/usr" "${programs[@]}"
status=$?
set -e
case $status in
  0) ;;
  1) fail "a packaged program did not start as it should (see above)" ;;
  *)
    echo "FAIL: the start-up check could not run (status $status)" >&2
    exit "$status"
    ;;
esac

# --- No path of another package ---------------------------------------------------------
# Against the suite's archive's Contents index, which apt-file update fetches with the lists.
# A search that finds dpkg's own program shows the index is really there.
if ! $contents; then
  echo "not checked: the paths against $suite's Contents index, since the package goes to unstable, whose archive check_deb.sh sid checks"
elif ! timed "apt-file update" in_suite apt-file update >"$scratch/apt-file.log" 2>&1; then
  cat "$scratch/apt-file.log" >&2
  fail "apt-file could not fetch the Contents index"
elif ! in_suite apt-file --filter-origins Debian search --fixed-string /usr/bin/dpkg 2>/dev/null | grep -q '^dpkg: /usr/bin/dpkg$'; then
  fail "apt-file's Contents index of Debian's archive is empty"
else
  shared=$(in_suite apt-file --filter-origins Debian --from-deb search "$(suite_path "$deb")" 2>/dev/null | grep -v '^vijfraad: ' || true)
  if [[ -n "$shared" ]]; then
    fail "files of the package that another Debian package ships too:"$'\n'"$shared"
  else
    ok "no file of the package lies at a path that another package of the archive ships"
  fi
fi

# --- The software-centre listing ------------------------------------------------------
# The package's tree as the suite's appstreamcli validates it, as strict as the project's facts
# allow (packaging/appstream_passes.sh); lintian's own tag for it, which has to fail at any
# issue, is left to this check.
if appstream_runner=in_suite appstream_passes validate-tree "$(suite_path "$scratch/root")" >"$scratch/appstream.txt"; then
  ok "$suite's appstreamcli $(in_suite appstreamcli --version | sed -n 's/^AppStream version: //p') passes the package's tree"
else
  fail "the package's tree does not pass $suite's appstreamcli validate-tree --strict:"$'\n'"$(cat "$scratch/appstream.txt")"
fi

# --- lintian ------------------------------------------------------------------------
# Every tag of every level counts, on the .dsc and on the .changes, and so on both .deb files;
# deliberate departures are in debian/vijfraad.lintian-overrides and
# debian/source/lintian-overrides, each with its reason.
# Lintian misreads a path outside ASCII (it decodes it twice), so it reads copies of the
# package's files in the scratch folder. It is the suite's lintian, whose checks and tags
# change between releases.
# One source package serves bookworm, trixie and sid, so it keeps to the oldest one's
# conventions where the newer ones only make them redundant: debhelper compat 13 (bookworm's
# newest stable level), bookworm's Standards-Version, and Priority and Rules-Requires-Root
# fields that bookworm's dpkg and lintian still want (without the latter its dpkg would build
# under fakeroot). The newer lintians say so in tags of their lowest levels, which are
# accepted there by name, and said to be.
case $suite in
  bookworm) older_conventions=() ;;
  trixie) older_conventions=(out-of-date-standards-version) ;;
  sid)
    older_conventions=(out-of-date-standards-version package-uses-old-debhelper-compat-version
      redundant-priority-optional-field redundant-rules-requires-root-no-field)
    ;;
esac
if ((${#older_conventions[@]} > 0)); then
  echo "accepted from $suite's lintian, as the price of one source package for bookworm as well: ${older_conventions[*]}"
fi
# From trixie on, lintian runs appstreamcli too, and its tag is left to the check above;
# bookworm's lintian has no such check, nor the tag.
suppressed=()
if [[ $suite != bookworm ]]; then
  suppressed=("${older_conventions[@]}" appstream-metadata-validation-failed)
  suppressed=(--suppress-tags "$(IFS=,; echo "${suppressed[*]}")")
fi
mkdir "$scratch/lintian"
cp "$out"/vijfraad_* "$out"/vijfraad-dbgsym_* "$scratch/lintian/"
set +e
# (--show-overrides would make the overridden tags count towards --fail-on.)
in_suite lintian "${suppressed[@]}" --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic \
  "$(suite_path "$scratch/lintian/${dsc##*/}")" "$(suite_path "$scratch/lintian/${changes##*/}")" \
  >"$scratch/lintian.txt" 2>"$scratch/lintian.err"
lintian_status=$?
set -e
cat "$scratch/lintian.txt"
# Running as root earns a notice on stderr; anything else there is a real complaint.
if grep -v -x 'running with root privileges is not recommended!' "$scratch/lintian.err" >&2; then
  fail "lintian wrote to its error output"
fi
reported=$(grep -E '^[EWIPX]: ' "$scratch/lintian.txt" || true)
if [[ $lintian_status -ne 0 || -n "$reported" ]]; then
  fail "lintian reports tags that the overrides do not explain (exit status $lintian_status)"
else
  ok "$suite's lintian $(in_suite lintian --print-version) --pedantic reports nothing beyond the overrides on the .dsc, the .changes and the .deb files"
fi

# --- autopkgtest, its outcome ----------------------------------------------------------
set +e
wait "$autopkgtest_pid"
autopkgtest_status=$?
autopkgtest_pid=
echo "autopkgtest took $((SECONDS - autopkgtest_started)) s, beside the checks above"
set -e
if [[ $autopkgtest_status -eq 0 ]]; then
  ok "autopkgtest in $suite: $(grep -E '^[a-z-]+ +PASS' "$out/autopkgtest/summary" | tr -s ' ' | paste -sd ';')"
else
  sed -n '/test play-round: \[/,$p' "$out/autopkgtest.log" >&2
  fail "autopkgtest failed with status $autopkgtest_status (log: ${out#"$root"/}/autopkgtest.log)"
fi

if ((failures > 0)); then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "all package checks passed in $suite"
