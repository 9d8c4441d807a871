#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build, the tests and the game still lack.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-liberation2
  xvfb xdotool x11-utils
  openbox weston qt6-wayland
  appstream desktop-file-utils dpkg-dev librsvg2-bin file binutils lintian
  util-linux procps
  openbox dbus at-spi2-core python3 python3-pyatspi
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix qt6-base-dev-tools googletest wine64 icoutils x11-apps xclip
  nsis liblnk-utils fonts-wine zip
  locales
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# The tests run a second time under a Dutch locale, which exists only once generated.
test_locale=nl_NL.UTF-8
locale_missing=0
if ! locale -a 2>/dev/null | grep -qix 'nl_NL\.utf-\?8'; then
  locale_missing=1
fi

if ((${#missing[@]} == 0 && locale_missing == 0)); then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  if ((${#missing[@]} > 0)); then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Run this script as root, or install them with: sudo apt-get install ${missing[*]}" >&2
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
