#!/usr/bin/env bash
# Builds NSIS's 64-bit Windows stubs once, relocatable and with ASLR, from the source of the machine's own Debian nsis, into the user's cache folder under a recipe that names how they were made.
#
# Usage: build-nsis-stubs.sh [--if-needed | --recipe | --prefix]
#   (none)       build the stubs of the current recipe, even where they are there already
#   --if-needed  build them only where the cache does not hold them yet
#   --recipe     print the recipe: the source, the change made to it and SCons's options
#   --prefix     print the folder the stubs of the current recipe are (or will be) in
#
# A setup program is makensis's stub with the installer's data appended, and the uninstaller
# it writes is that stub again: whatever the stub's headers say, both say. Debian links its
# stubs without relocations (NSIS bug #1283: makensis grows .ndata and moves the sections
# after it, mending the resource directory's entry but not the relocations'), so Windows can
# only load them at their fixed address. These are linked with their .reloc ahead of .ndata,
# where nothing moves it, and marked for ASLR at a 64-bit address and for no-execute data.
# The stack protector cannot be had: the stubs link without a C library.
#
# The result, in $XDG_CACHE_HOME/vijfraad/nsis-stubs-<version>-<recipe hash>/stubs, holds the
# six amd64-unicode stubs and vijfraad-nsis-stubs-recipe.txt: the recipe and the tools that
# built them. packaging/windows/installer.cmake asks this script for them and lays them over
# Debian's NSIS data for makensis. The source is fetched as scripts/build-qt-windows.sh fetches
# Qt's (scripts/fetch-debian-source.sh): through apt, checked against the archive's signatures,
# with a private list of deb-src lines made from the machine's apt sources, and unpacked with dpkg-source, which applies
# Debian's patches; the machine's apt configuration is read, never changed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

usage() { echo "usage: $0 [--if-needed | --recipe | --prefix]" >&2; exit 2; }
[[ $# -le 1 ]] || usage

# The stubs must be of makensis's own version: it writes the headers they read.
nsis_version=$(dpkg-query -W -f='${Version}' nsis 2>/dev/null || true)
if [[ -z $nsis_version ]]; then
  echo "Debian's nsis is not installed: run bash scripts/install-deps.sh windows as root" >&2
  exit 1
fi
change="$root/scripts/nsis-stubs-relocatable.patch"
# As debian/rules sets them, so that the stubs name the version Debian's makensis does.
IFS='.-+~' read -r ver_major ver_minor ver_revision _ <<<"$nsis_version"
scons_options=(
  TARGET_ARCH=amd64 XGCC_W32_PREFIX=x86_64-w64-mingw32- UNICODE=yes
  "VERSION=$nsis_version" "VER_MAJOR=$ver_major" "VER_MINOR=$ver_minor" "VER_REVISION=${ver_revision:-0}"
  SKIPPLUGINS=all SKIPUTILS=all SKIPMISC=all SKIPDOC=all
  stubs
)

recipe() {
  echo "NSIS amd64-unicode stubs from Debian's nsis $nsis_version, unpacked with dpkg-source -x"
  echo "changed by $(basename "$change"):"
  sed -n '/^diff /,$p' "$change"
  echo "scons ${scons_options[*]}"
}

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/vijfraad"
cache="$cache_root/nsis-stubs-$nsis_version-$(recipe | sha256sum | cut -c1-16)"
stubs="$cache/stubs"
recipe_file=vijfraad-nsis-stubs-recipe.txt

case "${1:-}" in
  "") mode=build ;;
  --if-needed) mode=if-needed ;;
  --recipe) recipe; exit 0 ;;
  --prefix) echo "$stubs"; exit 0 ;;
  *) usage ;;
esac

# One build at a time: a second one waits, then finds the first one's result.
mkdir -p "$cache_root"
exec 9>"$cache_root/.nsis-stubs.lock"
if ! flock -n 9; then
  echo "Another build of the NSIS stubs is running; waiting for it to finish."
  flock 9
fi
[[ $mode == if-needed && -f $stubs/.complete ]] && exit 0

started=$(date +%s)
echo "NSIS's stubs are built once, relocatable, from Debian's nsis $nsis_version source into $cache"
echo "(about a minute on two cores; later builds take them from there)."
bash "$root/scripts/install-deps.sh" windows
for tool in apt-get dpkg-source flock scons x86_64-w64-mingw32-gcc; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run bash scripts/install-deps.sh windows as root" >&2; exit 1; }
done

# Each step's result is made under another name and renamed once whole, so an interrupted
# run leaves nothing that looks complete.
work="$cache/work"
rm -rf "$work" "$stubs" "$stubs.partial"
mkdir -p "$work"

# --- The source, through apt with a private deb-src list ------------------------------
bash "$root/scripts/fetch-debian-source.sh" nsis "$nsis_version" "$work/download" || {
  echo "nsis $nsis_version is the installed one: after a security update, upgrade nsis to the" >&2
  echo "version the archive has, then run this script again" >&2
  exit 1
}
source_dir="$work/source"
# apt has checked the files against the signed index; dpkg-source checks them against the .dsc.
dpkg-source -x "$work/download/nsis_${nsis_version#*:}.dsc" "$source_dir" >"$work/unpack.log" 2>&1 &&
  patch -d "$source_dir" -p1 --batch --forward <"$change" >>"$work/unpack.log" || {
  cat "$work/unpack.log" >&2
  echo "The nsis $nsis_version source could not be unpacked, or $(basename "$change") no longer" >&2
  echo "applies to it (see above): mend the change for this version, then run this script again" >&2
  exit 1
}

# --- Build ----------------------------------------------------------------------------------
(cd "$source_dir" && scons -j "$(nproc)" "${scons_options[@]}") >"$work/scons.log" 2>&1 || {
  tail -n 40 "$work/scons.log" >&2
  echo "SCons could not build the stubs; its whole log is $work/scons.log" >&2
  exit 1
}
mkdir -p "$stubs.partial"
for built in "$source_dir"/build/urelease/stub_*-amd64-unicode/stub_*.exe; do
  name=$(basename "$(dirname "$built")")
  cp "$built" "$stubs.partial/${name#stub_}"
done
count=$(find "$stubs.partial" -type f | wc -l)
[[ $count -eq 6 ]] || { echo "SCons built $count stubs, not six; its log is $work/scons.log" >&2; exit 1; }
{
  recipe
  for package in gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 scons; do
    echo "built with $package $(dpkg-query -W -f='${Version}' "$package" 2>/dev/null || echo '(not installed)')"
  done
} >"$stubs.partial/$recipe_file"
touch "$stubs.partial/.complete"
mv "$stubs.partial" "$stubs"
rm -rf "$work"

echo "NSIS's stubs are ready in $stubs (built in $(($(date +%s) - started)) s)"
