#!/usr/bin/env bash
# Makes the Debian source package (the .dsc, the upstream tarball and the debian tarball) from this clone's files, the same bytes from the same files, and prints the .dsc's path.
#
# Usage: source_package.sh OUTPUT_DIR
# It takes every file git tracks or would track (committed, changed or new; not the ignored
# ones) as the working tree holds it. The upstream tarball holds all but debian/, which goes
# to the debian tarball. Their entries are in name order, owned by root, readable by all and
# dated at the newest entry of debian/changelog, which dpkg-buildpackage takes as
# SOURCE_DATE_EPOCH too. OUTPUT_DIR is made afresh; the unpacked tree lies in its source/.
# Exit status: 0 made, 1 a step failed, 2 wrong usage or a tool is missing.
set -euo pipefail

if (($# != 1)); then
  echo "usage: $0 OUTPUT_DIR" >&2
  exit 2
fi
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
missing=()
for tool in git tar xz dpkg-source dpkg-parsechangelog; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
  echo "missing tool(s): ${missing[*]} (bash scripts/install-deps.sh test installs them)" >&2
  exit 2
fi

output=$1
rm -rf "$output"
mkdir -p "$output/source"
output=$(cd "$output" && pwd)

cd "$root"
name=$(dpkg-parsechangelog -SSource)
version=$(dpkg-parsechangelog -SVersion)
upstream=${version%-*}
epoch=$(dpkg-parsechangelog -STimestamp)
orig=$output/${name}_$upstream.orig.tar.xz

# The file lists come from git, so that build folders and editors' files stay out.
git ls-files -z --cached --others --exclude-standard | grep -zv '^debian/' >"$output/upstream.files"
git ls-files -z --cached --others --exclude-standard | grep -z '^debian/' >"$output/debian.files"
# A file git still tracks but the working tree has lost would break tar.
deleted=$(git ls-files -z --deleted | tr '\0' ' ')
if [[ -n "$deleted" ]]; then
  echo "tracked files missing from the working tree: $deleted(commit or restore them)" >&2
  exit 1
fi
# Every entry is dated at the newest changelog entry, older files too: a file the checkout left
# older than that date would otherwise keep the checkout's time into the package.
pack() { # list
  tar --create --null --files-from="$1" --sort=name --format=gnu \
    --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --mode='a+rX,u+w,go-w' \
    --transform="s,^,$name-$upstream/,"
}
# One thread: xz's output then depends on nothing but the input.
pack "$output/upstream.files" | xz -6 --threads=1 >"$orig"
tar -C "$output/source" -xf "$orig"
pack "$output/debian.files" | tar -C "$output/source" -x
# The tarballs list files alone, so tar makes their folders under the caller's umask; the
# debian tarball records those folders, which must not depend on it.
find "$output/source" -type d -exec chmod 755 {} +
mv "$orig" "$output/source/"

(cd "$output/source" && SOURCE_DATE_EPOCH=$epoch dpkg-source --build "$name-$upstream") >"$output/dpkg-source.log" 2>&1 || {
  cat "$output/dpkg-source.log" >&2
  echo "dpkg-source could not build the source package" >&2
  exit 1
}
mv "$output/source/${name}_$upstream.orig.tar.xz" "$output/source/${name}_$version".* "$output/"
echo "$output/${name}_$version.dsc"
