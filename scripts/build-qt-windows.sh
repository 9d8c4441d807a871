#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows once, from Debian's qt6-base source with Debian's mingw-w64, into the user's cache folder.
#
# Usage: build-qt-windows.sh [--if-needed]
#   --if-needed  do nothing when a prebuilt archive lies beside the clone or the cache holds the Qt already
#
# The result is a Qt prefix (Core, Gui, Widgets and Test as DLLs; the windows and offscreen
# platform plugins; the Fusion, Windows and WindowsVista styles; zlib, libpng, PCRE2, HarfBuzz
# and FreeType built in) in $XDG_CACHE_HOME/vijfraad/qt6-windows-<version>/prefix, which
# cmake/windows-toolchain.cmake finds there. The host tools (moc, rcc, uic) are Debian's own.
#
# The source comes through apt, checked against the archive's signatures, with a private list
# of deb-src lines made from the machine's own apt sources: the machine's apt configuration is
# read, never changed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

qt_source_version=6.4.2+dfsg-10
qt_upstream=6.4.2
cache="${XDG_CACHE_HOME:-$HOME/.cache}/vijfraad/qt6-windows-$qt_source_version"
prefix="$cache/prefix"
prebuilt="${VIJFRAAD_QT_WINDOWS_SHARED:-$root/../shared/qt6-windows}/qt6-windows.tar.xz"

if [[ ${1:-} == --if-needed ]]; then
  if [[ -f $prebuilt || -f $prefix/.complete ]]; then
    exit 0
  fi
elif [[ $# -gt 0 ]]; then
  echo "usage: $0 [--if-needed]" >&2
  exit 2
fi

started=$(date +%s)
echo "Qt for Windows is built once, from Debian's qt6-base $qt_source_version source, into $cache"
echo "(about 35 minutes on two otherwise idle cores; later builds of the suite use it from there)."

# What the build needs from Debian; the project's own install script covers the rest.
bash "$root/scripts/install-deps.sh"
for tool in apt-get dpkg-source x86_64-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run bash scripts/install-deps.sh as root" >&2; exit 1; }
done

mkdir -p "$cache"
work="$cache/work"
mkdir -p "$work"

# --- The source, through apt with a private deb-src list ------------------------------
source_dir="$work/qtbase-everywhere-src-$qt_upstream"
if [[ ! -f $source_dir/configure ]]; then
  apt_dir="$work/apt"
  rm -rf "$apt_dir"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d" "$work/download"
  # deb lines become deb-src lines, in both of apt's formats; everything else is kept as it is.
  shopt -s nullglob
  : >"$apt_dir/sources.list"
  for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $list ]] && sed -E -n 's/^[[:space:]]*deb([[:space:]])/deb-src\1/p' "$list" >>"$apt_dir/sources.list"
  done
  for sources in /etc/apt/sources.list.d/*.sources; do
    sed -E 's/^Types:.*$/Types: deb-src/' "$sources" >"$apt_dir/sources.list.d/$(basename "$sources")"
  done
  shopt -u nullglob
  apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache::Archives=$apt_dir/archives"
    -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
    -o "APT::Sandbox::User=$(id -un)"
  )
  echo "Fetching the qt6-base $qt_source_version source"
  if ! apt-get "${apt_options[@]}" -q update >"$work/apt-update.log" 2>&1; then
    cat "$work/apt-update.log" >&2
    echo "apt could not read the source indexes of this machine's apt sources; see above" >&2
    exit 1
  fi
  if ! (cd "$work/download" && apt-get "${apt_options[@]}" -q source --download-only "qt6-base=$qt_source_version"); then
    echo "apt could not fetch the qt6-base $qt_source_version source: the machine's apt sources must" >&2
    echo "reach a Debian 12 (bookworm) archive that holds it" >&2
    exit 1
  fi
  rm -rf "$source_dir"
  # The upstream tarball as Debian ships it, without Debian's Linux packaging patches.
  tar -C "$work" -xJf "$work/download/qt6-base_${qt_upstream}+dfsg.orig.tar.xz"
  rm -rf "$apt_dir"
fi

# --- Configure, build, install ---------------------------------------------------------
build="$work/build"
rm -rf "$build" "$prefix"
mkdir -p "$build"
cd "$build"
"$source_dir/configure" -prefix "$prefix" -release -shared -qt-host-path /usr \
  -no-opengl -no-dbus -no-icu -qt-zlib -qt-libpng -no-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype \
  -no-feature-sql -no-feature-network -no-feature-tabletevent -no-feature-printsupport \
  -nomake tests -nomake examples \
  -- -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -GNinja >"$work/configure.log" 2>&1 || {
  tail -n 40 "$work/configure.log" >&2
  echo "Qt's configure failed; its whole log is $work/configure.log" >&2
  exit 1
}
cmake --build . --parallel "$(nproc)"
cmake --install . >/dev/null
touch "$prefix/.complete"
# Only the prefix is kept: the source and its build take four times its room.
cd "$cache"
rm -rf "$work"

minutes=$((($(date +%s) - started + 59) / 60))
echo "Qt for Windows is ready in $prefix (built in $minutes minutes)"
