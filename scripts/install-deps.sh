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

# The names that differ between the Debian releases the roles install on, chosen by the
# running system's release: clang's runtime, which holds libFuzzer, is versioned as the
# release's default clang is (clang 14 on Debian 12, 19 on Debian 13). Any other release
# gets Debian 13's names, the newest the roles are checked on (packaging/check_newcomer.sh).
codename=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release 2>/dev/null | tr -d '"')
case $codename in
  bookworm) clang_runtime=libclang-rt-14-dev ;;
  *) clang_runtime=libclang-rt-19-dev ;;
esac

# Both builds: CMake and Ninja; the Linux Qt (its CMake package, and the moc, rcc and uic the
# Windows build runs too); the fonts compiled into the programs; the icon's renderer.
build=(cmake ninja-build qt6-base-dev qt6-base-dev-tools fonts-liberation2 librsvg2-bin)

# The Linux programs: the compiler, and the X connection's headers the window hints use.
# (OpenGL's headers, which Qt's CMake package asks for, come with qt6-base-dev.)
play=(g++ libxcb1-dev)

# The Windows programs: mingw-w64; the icon, zip and setup-program makers; apt's source tools
# and xz for Qt's and NSIS's sources, and SCons, which builds NSIS's relocatable stubs
# (scripts/build-nsis-stubs.sh); osslsigncode, which attaches the committed signatures, and
# with openssl and the PKCS#11 engine signs from a token (scripts/sign-windows.sh).
windows=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  icoutils nsis python3
  dpkg-dev xz-utils scons
  osslsigncode openssl libengine-pkcs11-openssl
)

# What only the tests use: GoogleTest and Google Benchmark for Linux, GoogleTest's source for
# the Windows tests and Wine to run them, clang's libFuzzer, the s390x cross compiler with the
# unpacker of its s390x root and the emulator to run it (scripts/make-s390x-root.sh), the X11,
# Wayland and AT-SPI desktops the scripts drive, the Debian package's checkers, and the tools
# the Windows scripts inspect windows, shortcuts and fonts with; and what builds and checks
# the Debian source package: mmdebstrap's bookworm chroot, sbuild in its unshare mode (with
# uidmap's id mapping), autopkgtest, reprotest with the tools of its variations, apt-file
# for the archive's Contents index, licensecheck and blhc; and SoftHSM, the signing test's
# token, with GnuTLS's p11tool, which puts a key on it; and the profilers of the start-up
# benchmark, callgrind and perf.
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  googletest wine64
  clang "$clang_runtime"
  g++-s390x-linux-gnu mmdebstrap qemu-user-static
  xvfb xdotool x11-utils x11-apps xclip
  openbox weston qt6-wayland qt6-gtk-platformtheme
  dbus at-spi2-core python3-pyatspi
  appstream desktop-file-utils file binutils lintian man-db
  util-linux procps
  liblnk-utils fonts-wine zip
  locales diffoscope-minimal
  sbuild uidmap autopkgtest
  reprotest faketime disorderfs
  apt-file licensecheck blhc
  softhsm2 gnutls-bin
  valgrind linux-perf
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

# The tests run a second time under a Dutch locale, and the setup program's language is
# tried under Belgian Dutch, German and American English: each exists only once generated,
# and a program started under a locale that is missing cannot name a file outside ASCII.
test_locales=(nl_NL.UTF-8 nl_BE.UTF-8 de_DE.UTF-8 en_US.UTF-8)
missing_locales=()
if [[ ${1:-test} == test ]]; then
  generated=$(locale -a 2>/dev/null)
  for test_locale in "${test_locales[@]}"; do
    grep -qix "${test_locale%%.*}\.utf-\?8" <<<"$generated" || missing_locales+=("$test_locale")
  done
fi
locale_missing=${#missing_locales[@]}

# sbuild's unshare mode maps the chroot's users onto root's subordinate ids, which a fresh
# Debian does not give root.
subids_missing=0
if [[ ${1:-test} == test ]] && ! grep -qs '^root:' /etc/subuid; then
  subids_missing=1
fi

if ((${#missing[@]} == 0 && locale_missing == 0 && subids_missing == 0)); then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  if ((${#missing[@]} > 0)); then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Run this script as root, or install them with: sudo apt-get install --no-install-recommends ${missing[*]}" >&2
  fi
  if ((locale_missing)); then
    echo "The locales ${missing_locales[*]} are missing: run this script as root, or enable them in /etc/locale.gen and run sudo locale-gen" >&2
  fi
  if ((subids_missing)); then
    echo "root has no subordinate ids for sbuild: run this script as root, or run sudo usermod --add-subuids 100000-165535 --add-subgids 100000-165535 root" >&2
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
  # Enabled in locale.gen, so that a later locale-gen (one at each upgrade of locales) keeps them.
  for test_locale in "${missing_locales[@]}"; do
    if grep -q "^# *$test_locale UTF-8\$" /etc/locale.gen; then
      sed -i "s/^# *$test_locale UTF-8\$/$test_locale UTF-8/" /etc/locale.gen
    elif ! grep -q "^$test_locale UTF-8\$" /etc/locale.gen; then
      echo "$test_locale UTF-8" >>/etc/locale.gen
    fi
  done
  locale-gen
fi

if ((subids_missing)); then
  # useradd's default range for the first user's subordinate ids.
  usermod --add-subuids 100000-165535 --add-subgids 100000-165535 root
fi
