#!/usr/bin/env bash
# Makes the s390x root the big-endian cross-build compiles against and qemu runs from: Debian's s390x libraries and headers, unpacked by mmdebstrap from the machine's own apt sources.
#
# Usage: make-s390x-root.sh [--if-needed] [ROOT]
#   (none)       make ROOT afresh
#   --if-needed  nothing to do where ROOT was made from the current package list already
# ROOT defaults to build/s390x-root in the clone (cmake/s390x-toolchain.cmake's default);
# VIJFRAAD_S390X_ROOT names another.
#
# The packages are only unpacked (mmdebstrap's extract variant): nothing of s390x runs, so no
# emulator is needed to make it, and the machine's own dpkg and apt stay as they were. Debian's
# multiarch packages (qt6-base-dev:s390x beside the amd64 one) cannot serve: an s390x library
# must have the very version of its installed amd64 twin, and a security update of the amd64
# one leaves no s390x match. The root is made under another name and renamed last, so an
# interrupted run leaves nothing that looks complete; it refuses a ROOT it did not make.
set -euo pipefail
# A system's tree, which every user reads: the tests' reruns as nobody load their libraries
# from it, whatever the caller's umask.
umask 022
root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The C and C++ runtimes with their headers, GoogleTest, and Qt with its CMake packages.
packages=(libc6-dev libstdc++-12-dev libgtest-dev qt6-base-dev)
suite=bookworm

if_needed=false
if [[ ${1:-} == --if-needed ]]; then
  if_needed=true
  shift
fi
if (($# > 1)); then
  echo "usage: $0 [--if-needed] [ROOT]" >&2
  exit 2
fi
target=${1:-${VIJFRAAD_S390X_ROOT:-$root_dir/build/s390x-root}}
stamp_name=.vijfraad-s390x-root
recipe="suite $suite; packages ${packages[*]}; locales C.UTF-8 nl_NL.UTF-8"

if [[ -e $target ]]; then
  if [[ ! -f $target/$stamp_name ]]; then
    echo "$target is there and was not made by $0: remove it or name another root" >&2
    exit 1
  fi
  if $if_needed && [[ $(cat "$target/$stamp_name") == "$recipe" ]]; then
    exit 0
  fi
fi

if ! command -v mmdebstrap >/dev/null; then
  echo "mmdebstrap is missing: run bash scripts/install-deps.sh test as root" >&2
  exit 1
fi

# The machine's own apt sources, as the files they are written in; an archive that carries
# no s390x (a third party's, say) is passed over by apt with a notice.
shopt -s nullglob
sources=()
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -s $list ]] && sources+=("$list")
done
shopt -u nullglob
if ((${#sources[@]} == 0)); then
  echo "the machine has no apt sources to take the s390x packages from" >&2
  exit 1
fi

partial="$target.partial"
rm -rf "$partial"
mkdir -p "$(dirname "$target")"
trap 'rm -rf "$partial"' EXIT
echo "Unpacking Debian's s390x ${packages[*]} into $target"
joined=$(
  IFS=,
  echo "${packages[*]}"
)
mmdebstrap --quiet --variant=extract --arch=s390x --include="$joined" \
  "$suite" "$partial" "${sources[@]}" </dev/null
# The locales the tests switch to: C.UTF-8, which Debian's libc-bin ships prebuilt, and the
# Dutch one the test role generates (scripts/install-deps.sh). A locale's files are in the
# machine's byte order, so the build machine's cannot serve: the build machine's localedef
# writes them for a big-endian one, from the sources of Debian's locales package.
for locale in C nl_NL; do
  mkdir -p "$partial/usr/lib/locale/$locale.utf8"
  localedef --no-archive --big-endian -i "$locale" -f UTF-8 "$partial/usr/lib/locale/$locale.utf8"
done
# The test programs make their scratch folders under /tmp, and qemu looks for every absolute
# path in the root first: the root's own empty one must not stand in for the machine's.
rmdir "$partial/tmp" 2>/dev/null || true
printf '%s\n' "$recipe" >"$partial/$stamp_name"
rm -rf "$target"
mv "$partial" "$target"
