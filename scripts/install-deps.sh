#!/usr/bin/env bash
# Installs, from Debian's packages, whatever one use of the suite still lacks: playing, the Windows build or the tests.
set -euo pipefail

usage() {
  cat <<EOF
usage: $0 [--list] [ROLE]
  play     build the three programs and play (scripts/play.sh)
  windows  cross-build the Windows programs, folder and setup program, and the Qt for
           Windows and NSIS stubs they need (scripts/windows.sh, scripts/build-qt-windows.sh,
           scripts/build-nsis-stubs.sh)
  test     everything: the tests build, check and run the other two as well (scripts/test.sh);
           this is also what no ROLE installs
  --list   print the role's packages, one a line, and install nothing
EOF
}

# Each package is named once, in the first list that needs it; a role takes the lists it builds on.

# Both builds: CMake and Ninja; the Linux Qt (its CMake package, and the moc, rcc and uic the
# Windows build runs too); the fonts compiled into the programs; the icon's renderer.
build=(cmake ninja-build qt6-base-dev qt6-base-dev-tools fonts-liberation2 librsvg2-bin)

# The Linux programs: the compiler, and the X connection's headers the window hints use.
# (OpenGL's headers, which Qt's CMake package asks for, come with qt6-base-dev.)
play=(g++ libxcb1-dev)

# The Windows programs: mingw-w64; the icon, zip and setup-program makers; apt's source tools
# and xz for Qt's and NSIS's sources, and SCons, which builds NSIS's relocatable stubs
# (scripts/build-nsis-stubs.sh).
windows=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  icoutils nsis python3
  dpkg-dev xz-utils scons
)

# What only the tests use: GoogleTest and Google Benchmark for Linux, GoogleTest's source for
# the Windows tests and Wine to run them, clang's libFuzzer, the X11, Wayland and AT-SPI
# desktops the scripts drive, the Debian package's checkers, and the tools the Windows scripts
# inspect windows, shortcuts and fonts with.
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  googletest wine64
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils x11-apps xclip
  openbox weston qt6-wayland qt6-gtk-platformtheme
  dbus at-spi2-core python3-pyatspi
  appstream desktop-file-utils file binutils lintian man-db
  util-linux procps
  liblnk-utils fonts-wine zip
  locales diffoscope-minimal
)

list=false
if [[ ${1:-} == --list ]]; then
  list=true
  shift
fi
if (($# > 1)); then
  echo "$0: one role at most, got $#: $*" >&2
  usage >&2
  exit 2
fi
case "${1:-test}" in
  play) packages=("${build[@]}" "${play[@]}") ;;
  windows) packages=("${build[@]}" "${windows[@]}") ;;
  test) packages=("${build[@]}" "${play[@]}" "${windows[@]}" "${test[@]}") ;;
  -h | --help)
    usage
    exit 0
    ;;
  *)
    echo "$0: unknown role '$1'" >&2
    usage >&2
    exit 2
    ;;
esac

if $list; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# The tests run a second time under a Dutch locale, which exists only once generated.
test_locale=nl_NL.UTF-8
locale_missing=0
if [[ ${1:-test} == test ]] && ! locale -a 2>/dev/null | grep -qix 'nl_NL\.utf-\?8'; then
  locale_missing=1
fi

if ((${#missing[@]} == 0 && locale_missing == 0)); then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  if ((${#missing[@]} > 0)); then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Run this script as root, or install them with: sudo apt-get install --no-install-recommends ${missing[*]}" >&2
  fi
  if ((locale_missing)); then
    echo "The locale $test_locale is missing: run this script as root, or enable it in /etc/locale.gen and run sudo locale-gen" >&2
  fi
  exit 1
fi

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if ((locale_missing)); then
  # Enabled in locale.gen, so that a later locale-gen (one at each upgrade of locales) keeps it.
  if grep -q "^# *$test_locale UTF-8\$" /etc/locale.gen; then
    sed -i "s/^# *$test_locale UTF-8\$/$test_locale UTF-8/" /etc/locale.gen
  elif ! grep -q "^$test_locale UTF-8\$" /etc/locale.gen; then
    echo "$test_locale UTF-8" >>/etc/locale.gen
  fi
  locale-gen
fi
