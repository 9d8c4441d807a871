#!/usr/bin/env bash
# Builds Qt for 64-bit Windows once, from Debian's qt6-base source with Debian's patches and mingw-w64, into the user's cache folder under a recipe that names how it was made.
#
# Usage: build-qt-windows.sh [--if-needed | --recipe | --prefix | --source-tar FILE PREFIX]
#   (none)       build the Qt of the current recipe, even where one is there already
#   --if-needed  make sure the cache holds the Qt of the current recipe: nothing to do when it
#                does; else a prebuilt archive beside the clone is unpacked there if it records
#                the same recipe; else the Qt is built
#   --recipe     print the recipe: the source, the patches left out, configure's options and
#                the compiler flags
#   --prefix     print the folder the Qt of the current recipe is (or will be) in
#   --source-tar write FILE, a tar of the corresponding source of the Qt in PREFIX: Debian's
#                .dsc, .orig.tar.xz and .debian.tar.xz as apt fetched them (from the cache,
#                else fetched into it), PREFIX's recipe file, this script and the toolchain
#                file; its dates are SOURCE_DATE_EPOCH, which must be set
#
# The result is a Qt prefix (Core, Gui, Widgets and Test as DLLs; the windows and offscreen
# platform plugins; the Fusion, Windows and WindowsVista styles; zlib, libpng, PCRE2, HarfBuzz
# and FreeType built in) in $XDG_CACHE_HOME/vijfraad/qt6-windows-<version>-<recipe hash>/prefix,
# which cmake/windows-toolchain.cmake asks this script for. The host tools (moc, rcc, uic) are
# Debian's own. The prefix holds vijfraad-qt-recipe.txt: the recipe and the patches applied.
#
# The source comes through apt, checked against the archive's signatures, with a private list
# of deb-src lines made from the machine's own apt sources (scripts/fetch-debian-source.sh):
# the machine's apt configuration is read, never changed. It is unpacked as Debian unpacks
# it, with dpkg-source, which applies debian/patches/series: the security fixes Debian's own
# Qt carries are in this one too. The downloaded files stay in the cache (about 46 MB), as
# the Windows artefacts ship them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The source revision is the Linux Qt's, whose moc, rcc and uic the Windows build runs as its
# host tools: a Debian update of it (a security fix, say) makes a new recipe, and so a new Qt.
host_qt=qt6-base-dev-tools
qt_source_version=$(dpkg-query -W -f='${source:Version}' "$host_qt" 2>/dev/null) || qt_source_version=
if [[ -z $qt_source_version ]]; then
  echo "$host_qt is not installed, and the Windows Qt is built from its source revision:" >&2
  echo "run bash scripts/install-deps.sh windows as root" >&2
  exit 1
fi

# Debian patches that cannot apply to a Windows build, each with its reason. dpkg-source applies
# the whole series; these are then reversed, so the rest is exactly Debian's.
skipped_patches=()

configure_options=(
  -release -shared -qt-host-path /usr
  -no-opengl -no-dbus -no-icu -qt-zlib -qt-libpng -no-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype
  -no-feature-sql -no-feature-network -no-feature-tabletevent -no-feature-printsupport
  -nomake tests -nomake examples
)
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
# Some of Qt's sources name their own file in a message (__FILE__): the source and build
# folders are mapped to fixed names, so that neither the builder's paths nor their user name
# reach the DLLs, and one recipe gives the same DLLs wherever it is built.
path_maps="-ffile-prefix-map=<source>=/qtbase -ffile-prefix-map=<build>=/qtbase-build"
# Qt packs its MIME database with gzip, whose header carries the time of packing unless
# SOURCE_DATE_EPOCH is set: the build takes the source's own date, as Debian's builds do.
source_date="the date of the source's newest debian/changelog entry"

recipe() {
  echo "Qt for 64-bit Windows from Debian's qt6-base $qt_source_version, unpacked with dpkg-source -x"
  echo "patches left out: ${skipped_patches[*]:-none}"
  echo "configure: ${configure_options[*]}"
  echo "C and C++ flags: $path_maps"
  echo "SOURCE_DATE_EPOCH: $source_date"
  echo "toolchain, compiler and linker flags ($(basename "$toolchain"), comments left out):"
  # Comments may change without a rebuild; every setting counts.
  sed -E -e '/^[[:space:]]*(#|$)/d' "$toolchain"
}

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/vijfraad"
recipe_hash=$(recipe | sha256sum | cut -c1-16)
cache="$cache_root/qt6-windows-$qt_source_version-$recipe_hash"
prefix="$cache/prefix"
recipe_file=vijfraad-qt-recipe.txt
prebuilt="${VIJFRAAD_QT_WINDOWS_SHARED:-$root/../shared/qt6-windows}/qt6-windows.tar.xz"

usage="usage: $0 [--if-needed | --recipe | --prefix | --source-tar FILE PREFIX]"
mode=build
arguments_allowed=1
case "${1:-}" in
  "") ;;
  --if-needed) mode=if-needed ;;
  --recipe) recipe; exit 0 ;;
  --prefix) echo "$prefix"; exit 0 ;;
  --source-tar) mode=source-tar arguments_allowed=3 ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
# --source-tar takes exactly its two; every other mode none.
if [[ $mode == source-tar ]] && (($# != 3)) || (($# > arguments_allowed)); then
  echo "$usage" >&2
  exit 2
fi

# --- The source, through apt (scripts/fetch-debian-source.sh) -------------------------
# Debian's source files of one qt6-base revision, in the cache, fetched once.
source_files_dir() { # version
  echo "$cache_root/qt6-base-${1#*:}-source"
}
fetch_source() { # version
  local files
  files=$(source_files_dir "$1")
  [[ -d $files ]] && return 0
  # One fetch at a time, apart from the build's own lock: a suite build that only needs the
  # source never waits for a Qt build.
  mkdir -p "$cache_root"
  exec 8>"$cache_root/.qt6-base-source.lock"
  flock 8
  bash "$root/scripts/fetch-debian-source.sh" qt6-base "$1" "$files" || {
    echo "Bring the Linux Qt up to date (apt-get install --only-upgrade qt6-base-dev qt6-base-dev-tools)," >&2
    echo "and the Windows Qt follows it; the apt sources must reach a Debian 12 (bookworm) archive" >&2
    exit 1
  }
}

if [[ $mode == source-tar ]]; then
  tar_file=$2 tar_prefix=$3
  [[ ${SOURCE_DATE_EPOCH:-} =~ ^[0-9]+$ ]] || { echo "$0 --source-tar: SOURCE_DATE_EPOCH holds no date" >&2; exit 2; }
  # The source of the Qt that ships, as its own recipe names it.
  tar_version=$(sed -n "1s/^Qt for 64-bit Windows from Debian's qt6-base \([^,]*\),.*/\1/p" \
    "$tar_prefix/$recipe_file" 2>/dev/null) || true
  [[ -n $tar_version ]] || { echo "$tar_prefix/$recipe_file names no qt6-base source version" >&2; exit 1; }
  fetch_source "$tar_version"
  # One folder named after the tar, its files in name order, dated and owned alike whoever
  # builds it where: the same source gives the same bytes.
  folder_name=$(basename "$tar_file" .tar)
  stage=$(mktemp -d)
  trap 'rm -rf "$stage"' EXIT
  mkdir "$stage/$folder_name"
  cp "$(source_files_dir "$tar_version")"/* "$tar_prefix/$recipe_file" "${BASH_SOURCE[0]}" "$toolchain" \
    "$stage/$folder_name/"
  tar -C "$stage" --sort=name --format=gnu --owner=0 --group=0 --numeric-owner \
    --mode=u=rwX,go=rX --mtime="@$SOURCE_DATE_EPOCH" -cf "$tar_file.partial" "$folder_name"
  mv "$tar_file.partial" "$tar_file"
  exit 0
fi

# One build at a time: a second one waits, then finds the first one's result.
mkdir -p "$cache_root"
exec 9>"$cache_root/.qt6-windows.lock"
if ! flock -n 9; then
  echo "Another build of Qt for Windows is running; waiting for it to finish."
  flock 9
fi

# A prebuilt archive is taken only where it records this very recipe.
prebuilt_matches() {
  [[ -f $prebuilt ]] || return 1
  local recorded
  recorded=$(tar -xJOf "$prebuilt" --wildcards --no-anchored "$recipe_file" 2>/dev/null) || {
    echo "The prebuilt Qt for Windows in $prebuilt records no recipe, so it is passed over."
    return 1
  }
  if [[ $recorded != "$(recipe)"$'\n'* ]]; then
    echo "The prebuilt Qt for Windows in $prebuilt was made by another recipe, so it is passed over."
    return 1
  fi
}

if [[ $mode == if-needed ]]; then
  [[ -f $prefix/.complete ]] && exit 0
  if prebuilt_matches; then
    echo "Unpacking the prebuilt Qt for Windows from $prebuilt into $prefix"
    rm -rf "$prefix" "$prefix.partial"
    mkdir -p "$prefix.partial"
    tar -C "$prefix.partial" -xJf "$prebuilt"
    mv "$prefix.partial" "$prefix"
    touch "$prefix/.complete"
    exit 0
  fi
fi

started=$(date +%s)
echo "Qt for Windows is built once, from Debian's qt6-base $qt_source_version source with Debian's"
echo "patches, into $cache"
echo "(11 to 14 minutes on two cores, 4 on ten; later builds of the suite use it from there)."

bash "$root/scripts/install-deps.sh" windows
for tool in apt-get dpkg-source dpkg-parsechangelog flock x86_64-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run bash scripts/install-deps.sh windows as root" >&2; exit 1; }
done

work="$cache/work"
# Qt's configure script and the path maps in the compiler flags take the paths unquoted, so
# where the cache (named by XDG_CACHE_HOME, say) or the clone lies below a folder with a blank
# in its name, the work folder, the install and a copy of the toolchain file lie in /tmp, and
# the installed Qt is moved into the cache afterwards: its CMake files find it wherever it
# lies, as they do an unpacked prebuilt one.
installed=$prefix
toolchain_file=$toolchain
if [[ $cache$toolchain == *[[:space:]]* ]]; then
  work=$(mktemp -d /tmp/vijfraad-qt-windows.XXXXXX)
  installed=$work/prefix
  toolchain_file=$work/$(basename "$toolchain")
  cp "$toolchain" "$toolchain_file"
  trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work"

# --- The source, unpacked and patched as Debian does -----------------------------------
# A source tree counts only once it is wholly unpacked and patched: it is made under another
# name and renamed last, so an interrupted run leaves nothing that looks complete.
source_dir="$work/source"
if [[ ! -f $source_dir/.unpacked ]]; then
  rm -rf "$source_dir" "$source_dir.partial"
  fetch_source "$qt_source_version"
  dsc="$(source_files_dir "$qt_source_version")/qt6-base_${qt_source_version#*:}.dsc"
  echo "Unpacking the source and applying Debian's patches"
  # apt has checked the files against the signed index; dpkg-source checks them against the .dsc.
  dpkg-source -x "$dsc" "$source_dir.partial" >"$work/unpack.log" 2>&1 || {
    cat "$work/unpack.log" >&2
    echo "dpkg-source could not unpack $dsc; remove $(dirname "$dsc") and run this script again" >&2
    exit 1
  }
  for patch in "${skipped_patches[@]}"; do
    patch -d "$source_dir.partial" -R -p1 --batch <"$source_dir.partial/debian/patches/$patch" >>"$work/unpack.log"
  done
  touch "$source_dir.partial/.unpacked"
  mv "$source_dir.partial" "$source_dir"
fi
applied=$(grep -v -E '^[[:space:]]*(#|$)' "$source_dir/debian/patches/series" | awk '{print $1}' |
  grep -v -x -F -f <(printf '%s\n' "${skipped_patches[@]}" "") || true)

# --- Configure, build, install ---------------------------------------------------------
build="$work/build"
rm -rf "$build" "$prefix" "$installed"
mkdir -p "$build"
cd "$build"
flags=${path_maps//<source>/$source_dir}
flags=${flags//<build>/$build}
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Timestamp)
export SOURCE_DATE_EPOCH
CFLAGS=$flags CXXFLAGS=$flags "$source_dir/configure" -prefix "$installed" "${configure_options[@]}" \
  -- -DCMAKE_TOOLCHAIN_FILE="$toolchain_file" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -GNinja >"$work/configure.log" 2>&1 || {
  tail -n 40 "$work/configure.log" >&2
  echo "Qt's configure failed; its whole log is $work/configure.log" >&2
  exit 1
}
cmake --build . --parallel "$(nproc)" || {
  echo "Qt's build failed (see above); run this script again once the cause is mended" >&2
  exit 1
}
cmake --install . >/dev/null
{
  recipe
  echo "patches applied (debian/patches/series):"
  printf '  %s\n' $applied
  for package in g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64; do
    echo "built with $package $(dpkg-query -W -f='${Version}' "$package")"
  done
} >"$installed/$recipe_file"
if [[ $installed != "$prefix" ]]; then
  mkdir -p "$cache"
  mv "$installed" "$prefix"
fi
touch "$prefix/.complete"
# Only the prefix and Debian's source files are kept: the unpacked source and its build take
# four times the prefix's room.
cd "$cache"
rm -rf "$work"

minutes=$((($(date +%s) - started + 59) / 60))
echo "Qt for Windows is ready in $prefix (built in $minutes minutes)"
