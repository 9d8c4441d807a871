#!/usr/bin/env bash
# Builds Qt for 64-bit Windows once, from Debian's qt6-base source with Debian's patches and mingw-w64, into the user's cache folder under a recipe that names how it was made.
#
# Usage: build-qt-windows.sh [--if-needed | --recipe | --prefix]
#   (none)       build the Qt of the current recipe, even where one is there already
#   --if-needed  make sure the cache holds the Qt of the current recipe: nothing to do when it
#                does; else a prebuilt archive beside the clone is unpacked there if it records
#                the same recipe; else the Qt is built
#   --recipe     print the recipe: the source, the patches left out, configure's options and
#                the compiler flags
#   --prefix     print the folder the Qt of the current recipe is (or will be) in
#
# The result is a Qt prefix (Core, Gui, Widgets and Test as DLLs; the windows and offscreen
# platform plugins; the Fusion, Windows and WindowsVista styles; zlib, libpng, PCRE2, HarfBuzz
# and FreeType built in) in $XDG_CACHE_HOME/vijfraad/qt6-windows-<version>-<recipe hash>/prefix,
# which cmake/windows-toolchain.cmake asks this script for. The host tools (moc, rcc, uic) are
# Debian's own. The prefix holds vijfraad-qt-recipe.txt: the recipe and the patches applied.
#
# The source comes through apt, checked against the archive's signatures, with a private list
# of deb-src lines made from the machine's own apt sources: the machine's apt configuration is
# read, never changed. It is unpacked as Debian unpacks it, with dpkg-source, which applies
# debian/patches/series: the security fixes Debian's own Qt carries are in this one too.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

qt_source_version=6.4.2+dfsg-10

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

recipe() {
  echo "Qt for 64-bit Windows from Debian's qt6-base $qt_source_version, unpacked with dpkg-source -x"
  echo "patches left out: ${skipped_patches[*]:-none}"
  echo "configure: ${configure_options[*]}"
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

mode=build
case "${1:-}" in
  "") ;;
  --if-needed) mode=if-needed ;;
  --recipe) recipe; exit 0 ;;
  --prefix) echo "$prefix"; exit 0 ;;
  *) echo "usage: $0 [--if-needed | --recipe | --prefix]" >&2; exit 2 ;;
esac
[[ $# -le 1 ]] || { echo "usage: $0 [--if-needed | --recipe | --prefix]" >&2; exit 2; }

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
echo "(about 35 minutes on two otherwise idle cores; later builds of the suite use it from there)."

bash "$root/scripts/install-deps.sh" windows
for tool in apt-get dpkg-source flock x86_64-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run bash scripts/install-deps.sh windows as root" >&2; exit 1; }
done

work="$cache/work"
mkdir -p "$work"

# --- The source, through apt with a private deb-src list ------------------------------
# A source tree counts only once it is wholly unpacked and patched: it is made under another
# name and renamed last, so an interrupted run leaves nothing that looks complete.
source_dir="$work/source"
if [[ ! -f $source_dir/.unpacked ]]; then
  rm -rf "$source_dir" "$source_dir.partial"
  dsc="$work/download/qt6-base_$qt_source_version.dsc"
  if [[ ! -f $dsc ]]; then
    apt_dir="$work/apt"
    rm -rf "$apt_dir" "$work/download"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d" "$work/download.partial"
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
    # A source that cannot be reached (a third-party archive, say) only fails its own index:
    # what counts is whether the Debian source can then be fetched.
    apt-get "${apt_options[@]}" -q update >"$work/apt-update.log" 2>&1 || true
    if ! (cd "$work/download.partial" && apt-get "${apt_options[@]}" -q source --download-only "qt6-base=$qt_source_version"); then
      grep -E '^(E|W):' "$work/apt-update.log" >&2 || true
      echo "apt could not fetch the qt6-base $qt_source_version source (see above): the machine's apt" >&2
      echo "sources must reach a Debian 12 (bookworm) archive that holds it; then run this script again" >&2
      exit 1
    fi
    mv "$work/download.partial" "$work/download"
    rm -rf "$apt_dir"
  fi
  echo "Unpacking the source and applying Debian's patches"
  # apt has checked the files against the signed index; dpkg-source checks them against the .dsc.
  dpkg-source -x "$dsc" "$source_dir.partial" >"$work/unpack.log" 2>&1 || {
    cat "$work/unpack.log" >&2
    echo "dpkg-source could not unpack $dsc; remove $work and run this script again" >&2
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
rm -rf "$build" "$prefix"
mkdir -p "$build"
cd "$build"
"$source_dir/configure" -prefix "$prefix" "${configure_options[@]}" \
  -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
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
} >"$prefix/$recipe_file"
touch "$prefix/.complete"
# Only the prefix is kept: the source and its build take four times its room.
cd "$cache"
rm -rf "$work"

minutes=$((($(date +%s) - started + 59) / 60))
echo "Qt for Windows is ready in $prefix (built in $minutes minutes)"
