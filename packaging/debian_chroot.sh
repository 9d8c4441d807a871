#!/usr/bin/env bash
# Makes, once, a clean Debian chroot of one suite (an mmdebstrap tarball kept outside the clone) for sbuild, autopkgtest, reprotest and the tests run inside a newer Debian, and prints its path.
#
# Usage: debian_chroot.sh SUITE [PACKAGE...]
# SUITE is bookworm, trixie or sid. The tarball is Debian's buildd variant (essential
# packages and build-essential) from Debian's own mirror, with the suite's updates and
# security archives where it has them, and the PACKAGEs installed on top; it lies in
# ${XDG_CACHE_HOME:-$HOME/.cache}/vijfraad/ as SUITE-amd64.tar, or with PACKAGEs as
# SUITE-amd64-HASH.tar, HASH naming the package list. It is made again when it is older than
# VIJFRAAD_CHROOT_MAX_DAYS days (default 7), so that its packages do not fall behind the
# archive's, or when the recipe below changed. It is made in a temporary file and renamed,
# so that a run that breaks off leaves no half tarball, under a lock, so that two runs on one
# machine never write the same tarball at once.
# unstable's mirror may serve a Release file past its Valid-Until date: for sid alone, and
# saying so, apt does not check that date, in the making and in the chroot afterwards.
# VIJFRAAD_DEBIAN_MIRROR and VIJFRAAD_DEBIAN_SECURITY name other mirrors of the archive and of
# its security updates (a local mirror, say); the tarball is made again for them, since they
# are part of the recipe.
# Exit status: 0 the tarball is ready, 1 mmdebstrap failed (the mirror could not be reached,
# say), 2 bad arguments or a missing tool.
set -euo pipefail

if (($# < 1)); then
  echo "usage: $0 SUITE [PACKAGE...]" >&2
  exit 2
fi
suite=$1
shift
packages=("$@")
mirror=${VIJFRAAD_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${VIJFRAAD_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
case $suite in
  bookworm | trixie)
    sources=("deb $mirror $suite main" "deb $mirror $suite-updates main"
      "deb $security $suite-security main")
    apt_options=()
    ;;
  sid)
    sources=("deb $mirror sid main")
    apt_options=(--aptopt='Acquire::Check-Valid-Until "false"')
    ;;
  *)
    echo "$0: no such suite \"$suite\": bookworm, trixie or sid" >&2
    exit 2
    ;;
esac
for package in "${packages[@]}"; do
  if ! [[ $package =~ ^[a-z0-9][a-z0-9+.-]+$ ]]; then
    echo "$0: \"$package\" is not a Debian package name" >&2
    exit 2
  fi
done

cache=${XDG_CACHE_HOME:-$HOME/.cache}/vijfraad
name=$suite-amd64
if ((${#packages[@]} > 0)); then
  name+=-$(printf '%s\n' "${packages[@]}" | sort -u | sha256sum | cut -c1-12)
fi
tarball=$cache/$name.tar
max_days=${VIJFRAAD_CHROOT_MAX_DAYS:-7}
include=()
if ((${#packages[@]} > 0)); then
  include=(--include="$(printf '%s\n' "${packages[@]}" | sort -u | paste -sd,)")
fi
# dpkg in the chroot skips its syncs to the disk, as autopkgtest sets up its own testbeds: a
# chroot is thrown away after each use, and with a build beside writing to the same disk,
# sbuild's install of the build dependencies took 90 s instead of 21.
recipe=(
  --variant=buildd --mode=unshare --format=tar --arch=amd64 --dpkgopt=force-unsafe-io
  "${apt_options[@]}" "${include[@]}"
  "$suite" "$tarball.new"
  "${sources[@]}"
)

for tool in mmdebstrap flock; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "missing tool: $tool (bash scripts/install-deps.sh test installs it)" >&2
    exit 2
  fi
done
if ! [[ $max_days =~ ^[0-9]+$ ]]; then
  echo "VIJFRAAD_CHROOT_MAX_DAYS is \"$max_days\", not a whole number of days" >&2
  exit 2
fi

mkdir -p "$cache"
# One maker at a time for each tarball; a second run waits, then finds it made.
exec 9>"$tarball.lock"
flock 9
if [[ $suite == sid ]]; then
  echo "$name: apt does not check the Release file's Valid-Until date, as unstable's mirror may serve one past it" >&2
fi
wanted=$(printf '%s\n' "${recipe[@]}")
if [[ -f $tarball && -f $tarball.recipe ]] && [[ "$(cat "$tarball.recipe")" == "$wanted" ]] &&
  [[ -z $(find "$tarball" -mtime +"$max_days") ]]; then
  echo "$tarball"
  exit 0
fi

echo "making the $suite chroot $tarball with mmdebstrap" >&2
rm -f "$tarball.new"
log=$cache/$name.log
if ! mmdebstrap "${recipe[@]}" >"$log" 2>&1; then
  rm -f "$tarball.new"
  reason=$(grep -E '^E:' "$log" | head -n 1 || true)
  echo "mmdebstrap could not make the $suite chroot from $mirror: ${reason:-see $log} (log: $log)" >&2
  exit 1
fi
mv "$tarball.new" "$tarball"
printf '%s\n' "$wanted" >"$tarball.recipe"
echo "$tarball"
