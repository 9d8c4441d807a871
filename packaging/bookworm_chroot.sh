#!/usr/bin/env bash
# Makes, once, the clean Debian 12 build chroot that sbuild, autopkgtest and reprotest start from (an mmdebstrap tarball kept outside the clone), and prints its path.
#
# Usage: bookworm_chroot.sh
# The tarball is ${XDG_CACHE_HOME:-$HOME/.cache}/vijfraad/bookworm-amd64.tar: Debian's
# buildd variant (essential packages and build-essential) from Debian's own mirror, with
# bookworm's updates and security archive. It is made again when it is older than
# VIJFRAAD_CHROOT_MAX_DAYS days (default 7), so that its packages do not fall behind the
# archive's, or when the recipe below changed. Made in a temporary file and renamed, so that
# a run that breaks off leaves no half tarball.
# Exit status: 0 the tarball is ready, 1 mmdebstrap failed, 2 mmdebstrap is missing.
set -euo pipefail

cache=${XDG_CACHE_HOME:-$HOME/.cache}/vijfraad
tarball=$cache/bookworm-amd64.tar
max_days=${VIJFRAAD_CHROOT_MAX_DAYS:-7}
mirror=http://deb.debian.org/debian
recipe=(
  --variant=buildd --mode=unshare --format=tar --arch=amd64
  bookworm "$tarball.new"
  "deb $mirror bookworm main"
  "deb $mirror bookworm-updates main"
  "deb http://deb.debian.org/debian-security bookworm-security main"
)

if ! command -v mmdebstrap >/dev/null 2>&1; then
  echo "missing tool: mmdebstrap (bash scripts/install-deps.sh test installs it)" >&2
  exit 2
fi
if ! [[ $max_days =~ ^[0-9]+$ ]]; then
  echo "VIJFRAAD_CHROOT_MAX_DAYS is \"$max_days\", not a whole number of days" >&2
  exit 2
fi

mkdir -p "$cache"
wanted=$(printf '%s\n' "${recipe[@]}")
if [[ -f $tarball && -f $tarball.recipe ]] && [[ "$(cat "$tarball.recipe")" == "$wanted" ]] &&
  [[ -z $(find "$tarball" -mtime +"$max_days") ]]; then
  echo "$tarball"
  exit 0
fi

echo "making the bookworm chroot $tarball with mmdebstrap" >&2
rm -f "$tarball.new"
if ! mmdebstrap --quiet "${recipe[@]}" >&2; then
  rm -f "$tarball.new"
  echo "mmdebstrap could not make the bookworm chroot" >&2
  exit 1
fi
mv "$tarball.new" "$tarball"
printf '%s\n' "$wanted" >"$tarball.recipe"
echo "$tarball"
