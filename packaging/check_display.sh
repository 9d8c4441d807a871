#!/usr/bin/env bash
# Runs the display-server tests that guard what Qt changes between releases (the work area, focus, dialog, Wayland and accessibility tests) in a chroot of a newer Debian, on the programs its Debian package ships.
#
# Usage: check_display.sh [--chroots-only] SUITE
# SUITE is trixie or sid (bookworm's are the host's own, run by the ci preset). A chroot of the
# suite (packaging/suite_chroot.sh, which needs root) gets the build dependencies and the
# display servers: Xvfb, openbox, Weston, D-Bus and AT-SPI all run inside it. The source tree
# is the source package packaging/check_deb.sh SUITE made in build/debian-SUITE/, configured
# with Debian's build flags as the package is; only what the tests' commands name is built,
# the helpers (x11_dock, x11_close_window), since the package's own programs, installed in
# the chroot from build/debian-SUITE/, stand in for the tree's three. Without a built package
# (check_deb.sh SUITE not run) the tree's programs are built and tested, and the log says so.
# On sid the three programs are built in any case, with every Qt interface deprecated up to
# that Qt hidden (VIJFRAAD_QT_DISABLE_DEPRECATED).
# Everything lands in build/display-SUITE/: the build, its Testing/ log and this run's logs.
# JOBS caps the build's and the tests' parallel jobs (default 4).
# Exit status: 0 all passed, 1 a test or step failed (a suite whose mirror cannot be reached,
# say), 2 a bad argument or a missing tool.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
umask 022
jobs=${JOBS:-4}
chroots_only=false
if [[ ${1:-} == --chroots-only ]]; then
  chroots_only=true
  shift
fi
suite=${1:-}
if [[ $suite != trixie && $suite != sid ]]; then
  echo "usage: $0 [--chroots-only] SUITE: SUITE is trixie or sid, not \"$suite\"" >&2
  exit 2
fi

# The build's packages from the play role, GoogleTest, and the display tools of the test role.
mapfile -t packages < <(bash "$root/scripts/install-deps.sh" --list play)
packages+=(libgtest-dev libgmock-dev
  xvfb xdotool x11-utils x11-apps xclip openbox weston qt6-wayland
  dbus at-spi2-core python3-pyatspi procps)
# With --chroots-only, the chroot alone is made (or found cached), for scripts/test.sh to have
# it ready before the stage comes.
if $chroots_only; then
  bash "$root/packaging/debian_chroot.sh" "$suite" "${packages[@]}" >/dev/null
  exit 0
fi
source "$root/packaging/suite_chroot.sh"
suite_chroot_usable || exit 2

out=$root/build/display-$suite
debian=$root/build/debian-$suite
suite_chroot_fresh_out "$out"
started=$SECONDS

if ! suite_chroot_unpack "$suite" "$chroot" "${packages[@]}" >/dev/null; then
  echo "FAIL: no $suite chroot for the display tests" >&2
  exit 1
fi
echo "the $suite chroot with the display servers took $((SECONDS - started)) s"

version=$(dpkg-parsechangelog -SVersion)
source_tree=$debian/source/vijfraad-${version%-*}
deb=$debian/vijfraad_${version}_$(dpkg --print-architecture).deb
if [[ -d $source_tree && -f $deb ]]; then
  tested="the package's programs, built by sbuild in $suite"
  # Copies, so that a check_deb.sh run making build/debian-SUITE/ afresh meanwhile cannot
  # pull them away.
  mkdir -p "$out/package"
  cp -a "$source_tree" "$out/package/source"
  cp "$deb" "$out/package/"
  source_tree=$out/package/source
  deb=$out/package/${deb##*/}
else
  echo "no package from packaging/check_deb.sh $suite in ${debian#"$root"/}: testing this clone's source package's own build" >&2
  tested="the tree's own programs"
  bash "$root/packaging/source_package.sh" "$out/source-package" >/dev/null || {
    echo "FAIL: no source package" >&2
    exit 1
  }
  source_tree=$out/source-package/source/vijfraad-${version%-*}
  deb=
fi

in_chroot() {
  SUITE_CHROOT_KEEP="JOBS" JOBS=$jobs suite_chroot_run "$chroot" \
    --bind "$source_tree" /srv/source --bind "$out" /srv/out \
    ${deb:+--bind "$(dirname "$deb")" /srv/debian} -- "$@"
}

# The labels of the tests that need an X server, a Wayland compositor or the accessibility bus,
# but those of the project's own scripts (label scripts): startup_check installs the tree, whose
# install rules rewrite the RPATH the tree's own programs carry, not the package's, and
# check_deb.sh runs that start-up check on the package in the suite itself.
labels='^(x11|wayland|a11y)$' left_out='^scripts$'

# Configured as the package's build is, with Debian's flags for its hardening, but only what
# those tests run is built: each file their commands name that the build makes (the helpers,
# such as x11_dock), and the three programs only where no package stands in for them. On sid
# the programs are built even so, with every Qt interface deprecated up to that Qt hidden
# (VIJFRAAD_QT_DISABLE_DEPRECATED), so that a use of one fails the build.
cat >"$out/build.sh" <<'SCRIPT'
# Configures /srv/source in FOLDER and builds what the display tests run; PROGRAMS yes or no.
set -euo pipefail
folder=$1 programs=$2 labels=$3 left_out=$4
shift 4
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
cmake -S /srv/source -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DVIJFRAAD_BENCH=OFF -DVIJFRAAD_TESTS=ON "$@"
made=$(ninja -C "$folder" -t targets all | sed 's/: [^:]*$//')
mapfile -t targets < <(ctest --test-dir "$folder" --show-only=json-v1 --label-regex "$labels" --label-exclude "$left_out" |
  python3 -c '
import json, os, sys
folder, made, programs = sys.argv[1], set(sys.argv[2].split("\n")), sys.argv[3] == "yes"
named = {os.path.relpath(argument, folder) for test in json.load(sys.stdin)["tests"]
         for argument in test.get("command", []) if argument.startswith(folder + "/")}
skipped = set() if programs else {f"{p}/{p}" for p in ("wordduel", "imageview", "imagepane")}
print("\n".join(sorted((named & made) - skipped)))' "$folder" "$made" "$programs")
((${#targets[@]} > 0)) || { echo "the display tests name nothing this build makes" >&2; exit 1; }
if [[ $programs == yes ]]; then
  for program in wordduel imageview imagepane; do
    [[ " ${targets[*]} " == *" $program/$program "* ]] || targets+=("$program/$program")
  done
fi
echo "building ${targets[*]}"
cmake --build "$folder" --parallel "$JOBS" --target "${targets[@]}"
SCRIPT

programs=no settings=()
[[ -n $deb ]] || programs=yes
if [[ $suite == sid ]]; then
  programs=yes settings+=(-DVIJFRAAD_QT_DISABLE_DEPRECATED=ON)
fi
step=$SECONDS
if ! in_chroot bash /srv/out/build.sh /srv/out/build "$programs" "$labels" "$left_out" "${settings[@]}" \
  >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  if [[ $suite == sid ]] && grep -q 'deprecated' "$out/build.log"; then
    echo "FAIL: the programs use interfaces that $suite's Qt deprecates (log: ${out#"$root"/}/build.log)" >&2
  else
    echo "FAIL: what the display tests run does not build in $suite (log: ${out#"$root"/}/build.log)" >&2
  fi
  exit 1
fi
echo "the build in $suite took $((SECONDS - step)) s: $(grep '^building ' "$out/build.log")"
if [[ $suite == sid ]]; then
  echo "ok: the programs build in $suite with $(grep -o "Qt's interfaces deprecated up to [0-9.]*" "$out/build.log") hidden"
fi

if [[ -n $deb ]]; then
  # shellcheck disable=SC2016 # (the chroot's shell expands them)
  if ! in_chroot env DEBIAN_FRONTEND=noninteractive bash -ec '
    apt-get -q update
    apt-get install -y -q --no-install-recommends "/srv/debian/$1"
    for program in wordduel imageview imagepane; do
      install -m 755 "/usr/games/$program" "/srv/out/build/$program/$program"
    done' install "${deb##*/}" >"$out/install.log" 2>&1; then
    tail -n 20 "$out/install.log" >&2
    echo "FAIL: the package does not install in $suite (log: ${out#"$root"/}/install.log)" >&2
    exit 1
  fi
fi

failures=0
step=$SECONDS
if in_chroot ctest --test-dir /srv/out/build --output-on-failure --no-tests=error \
  --label-regex "$labels" --label-exclude "$left_out" --parallel "$jobs" >"$out/ctest.log" 2>&1; then
  echo "ok: $(grep -E '^[0-9]+% tests passed' "$out/ctest.log") in $suite, on $tested"
else
  grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Failed|Timeout|Not Run|Exception)' "$out/ctest.log" >&2 || true
  # What the failed tests said went wrong, indented, so that it reads as theirs, for a reader
  # who has only this output and not the chroot's log.
  grep -E '^FAIL: ' "$out/ctest.log" | head -n 10 | sed 's/^/  /' >&2 || true
  echo "FAIL: display tests in $suite, on $tested: $(grep -E 'tests passed' "$out/ctest.log" || echo 'no summary') (log: ${out#"$root"/}/ctest.log)" >&2
  failures=$((failures + 1))
fi
echo "the display tests in $suite took $((SECONDS - step)) s"

if ((failures > 0)); then
  exit 1
fi
echo "all display checks passed in $suite ($((SECONDS - started)) s)"
