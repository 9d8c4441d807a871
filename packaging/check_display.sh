#!/usr/bin/env bash
# Runs the display-server tests that guard what Qt changes between releases (the work area, focus, dialog, Wayland and accessibility tests) in a chroot of a newer Debian, on the programs its Debian package ships.
#
# Usage: check_display.sh SUITE
# SUITE is trixie or sid (bookworm's are the host's own, run by the ci preset). A chroot of the
# suite (packaging/suite_chroot.sh, which needs root) gets the build dependencies and the
# display servers: Xvfb, openbox, Weston, D-Bus and AT-SPI all run inside it. The source tree
# is the source package packaging/check_deb.sh SUITE made in build/debian-SUITE/; the tests
# are built from it with Debian's build flags, as the package is, and then, since the test
# scripts take the programs' paths, the package's own programs, installed in the chroot from
# build/debian-SUITE/, stand in for the tree's three: the helpers (x11_dock, x11_close_window)
# stay the tree's. Without a built package (check_deb.sh SUITE not run) the tree's programs
# are tested, and the log says so.
# On sid the three programs are also built once with every Qt interface deprecated up to that
# Qt hidden (VIJFRAAD_QT_DISABLE_DEPRECATED).
# Everything lands in build/display-SUITE/: the build, its Testing/ log and this run's logs.
# JOBS caps the build's and the tests' parallel jobs (default 4).
# Exit status: 0 all passed, 1 a test or step failed (a suite whose mirror cannot be reached,
# say), 2 a bad argument or a missing tool.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
umask 022
jobs=${JOBS:-4}
suite=${1:-}
if [[ $suite != trixie && $suite != sid ]]; then
  echo "usage: $0 SUITE: SUITE is trixie or sid, not \"$suite\"" >&2
  exit 2
fi
source "$root/packaging/suite_chroot.sh"
suite_chroot_usable || exit 2

out=$root/build/display-$suite
debian=$root/build/debian-$suite
suite_chroot_fresh_out "$out"
started=$SECONDS

# The build's packages from the play role, GoogleTest, and the display tools of the test role.
mapfile -t packages < <(bash "$root/scripts/install-deps.sh" --list play)
packages+=(libgtest-dev libgmock-dev
  xvfb xdotool x11-utils x11-apps xclip openbox weston qt6-wayland
  dbus at-spi2-core python3-pyatspi procps)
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

# The tests as the package's build makes them, with Debian's flags for its hardening.
# shellcheck disable=SC2016 # (the chroot's shell expands them)
# Its arguments: the build folder, then CMake settings of its own.
build_script='
  folder=$1
  shift
  eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
  cmake -S /srv/source -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=None \
    -DVIJFRAAD_BENCH=OFF -DVIJFRAAD_TESTS=ON "$@"
  cmake --build "$folder" --parallel "$JOBS"'
step=$SECONDS
if ! in_chroot bash -ec "$build_script" build /srv/out/build >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "FAIL: the tests do not build in $suite (log: ${out#"$root"/}/build.log)" >&2
  exit 1
fi
echo "the build in $suite took $((SECONDS - step)) s"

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
# The labels of the tests that need an X server, a Wayland compositor or the accessibility bus,
# but those of the project's own scripts (label scripts): startup_check installs the tree, whose
# install rules rewrite the RPATH the tree's own programs carry, not the package's, and
# check_deb.sh runs that start-up check on the package in the suite itself.
if in_chroot ctest --test-dir /srv/out/build --output-on-failure --no-tests=error \
  --label-regex '^(x11|wayland|a11y)$' --label-exclude '^scripts$' --parallel "$jobs" >"$out/ctest.log" 2>&1; then
  echo "ok: $(grep -E '^[0-9]+% tests passed' "$out/ctest.log") in $suite, on $tested"
else
  grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .*(Failed|Timeout|Not Run|Exception)' "$out/ctest.log" >&2 || true
  echo "FAIL: display tests in $suite, on $tested: $(grep -E 'tests passed' "$out/ctest.log" || echo 'no summary') (log: ${out#"$root"/}/ctest.log)" >&2
  failures=$((failures + 1))
fi
echo "the display tests in $suite took $((SECONDS - step)) s"

# The newest Qt's deprecations: the three programs built with every interface deprecated up
# to it hidden (VIJFRAAD_QT_DISABLE_DEPRECATED), so that a use of one fails the build.
if [[ $suite == sid ]]; then
  step=$SECONDS
  if in_chroot bash -ec "$build_script" build /srv/out/deprecated \
    -DVIJFRAAD_TESTS=OFF -DVIJFRAAD_QT_DISABLE_DEPRECATED=ON >"$out/deprecated.log" 2>&1; then
    echo "ok: the programs build in $suite with $(grep -o "Qt's interfaces deprecated up to [0-9.]*" "$out/deprecated.log") hidden"
  else
    grep -E 'error|FAILED' "$out/deprecated.log" | head -n 20 >&2
    echo "FAIL: the programs use interfaces that $suite's Qt deprecates (log: ${out#"$root"/}/deprecated.log)" >&2
    failures=$((failures + 1))
  fi
  echo "the build without Qt's deprecated interfaces took $((SECONDS - step)) s"
fi

if ((failures > 0)); then
  exit 1
fi
echo "all display checks passed in $suite ($((SECONDS - started)) s)"
