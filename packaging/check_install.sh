#!/usr/bin/env bash
# Installs a built tree into a scratch DESTDIR as /usr and checks that what a Debian package would ship is complete and valid.
#
# Usage: check_install.sh BUILD_DIR [CONFIG]
# CMAKE_COMMAND names the cmake to install with (CTest passes the one that configured the tree).
# Exit status: 0 all good, 1 a check failed, 77 a validator is missing outside CI (CTest reports a skip).
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
  echo "usage: $0 BUILD_DIR [CONFIG]" >&2
  exit 2
fi
build_dir=$1
config=${2:-}
cmake=${CMAKE_COMMAND:-cmake}

prefix=/usr
app_id=io.github.vijfraad.Vijfraad
programs=(wordduel imageview imagepane)
icon_sizes=(48 64 128 256)

failures=0
source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/counted_failures.sh"
source "$(dirname "${BASH_SOURCE[0]}")/appstream_passes.sh"

# A missing validator on a developer's machine is a skip, but CI must have them:
# there a skip would hide a gap in the install script.
missing=()
for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
  echo "missing validator(s): ${missing[*]} (Debian packages desktop-file-utils, appstream, man-db)" >&2
  if [[ "${CI:-}" == "true" ]]; then
    exit 1
  fi
  echo "SKIP: install them to run this check" >&2
  exit 77
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vijfraad-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
stage=$scratch/destdir
root=$stage$prefix

install_args=(--install "$build_dir" --prefix "$prefix")
[[ -n "$config" ]] && install_args+=(--config "$config")
if ! DESTDIR=$stage "$cmake" "${install_args[@]}" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log" >&2
  echo "FAIL: cmake --install failed" >&2
  exit 1
fi
ok "installed into DESTDIR=$stage with prefix $prefix"

# --- Expected files ---------------------------------------------------------
for program in "${programs[@]}"; do
  if [[ -f "$root/games/$program" && -x "$root/games/$program" ]]; then
    ok "games/$program"
  else
    fail "games/$program is missing or not executable"
  fi
done

expected=(
  share/games/vijfraad/vijfletters.txt
  share/games/vijfraad/Startbeeld.bmp
  "share/applications/$app_id.desktop"
  share/applications/io.github.vijfraad.ImageView.desktop
  share/applications/io.github.vijfraad.ImagePane.desktop
  "share/metainfo/$app_id.metainfo.xml"
  share/icons/hicolor/scalable/apps/vijfraad.svg
  share/doc/vijfraad/README.md
  share/doc/vijfraad/copyright
  share/doc/vijfraad/spelregels.txt
  share/man/man6/wordduel.6.gz
  share/man/nl/man6/wordduel.6.gz
  share/man/man6/imageview.6.gz
  share/man/man6/imagepane.6.gz
)
for size in "${icon_sizes[@]}"; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/vijfraad.png")
done
for file in "${expected[@]}"; do
  if [[ -s "$root/$file" ]]; then
    ok "$file"
  else
    fail "$file is missing or empty"
  fi
done

# --- The rules in Dutch --------------------------------------------------------
# man -L nl finds the Dutch page among the installed ones, it reads without a warning from
# groff, and it holds every worked example of the players' text.
rules=$root/share/doc/vijfraad/spelregels.txt
dutch_page=$root/share/man/nl/man6/wordduel.6.gz
if [[ -s "$dutch_page" && -s "$rules" ]]; then
  found=$(MANPATH=$root/share/man man -L nl -w wordduel 2>&1 || true)
  if [[ "$found" == "$dutch_page" ]]; then
    ok "man -L nl wordduel finds share/man/nl/man6/wordduel.6.gz"
  else
    fail "man -L nl wordduel finds \"$found\", not $dutch_page"
  fi
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$dutch_page" 2>"$scratch/man.warnings" || true)
  if [[ -s "$scratch/man.warnings" ]]; then
    fail "the Dutch manual page reads with warnings: $(tr '\n' ' ' <"$scratch/man.warnings")"
  else
    ok "the Dutch manual page reads without warnings"
  fi
  examples=0
  while read -r example; do
    examples=$((examples + 1))
    grep -qF -- "$example" <<<"$rendered" || fail "the Dutch manual page lacks the example \"$example\""
  done < <(sed -n 's/^    \(geheim .*\)$/\1/p' "$rules")
  if ((examples > 0)); then
    ok "the Dutch manual page shows the rules' $examples examples"
  else
    fail "no examples found in share/doc/vijfraad/spelregels.txt"
  fi
fi

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
  local b
  read -r -a b < <(od -An -tu1 -j16 -N8 "$1")
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}
for size in "${icon_sizes[@]}"; do
  png=$root/share/icons/hicolor/${size}x${size}/apps/vijfraad.png
  [[ -s "$png" ]] || continue
  actual=$(png_size "$png")
  if [[ "$actual" == "${size}x${size}" ]]; then
    ok "icon ${size}x${size} has the right size"
  else
    fail "icon in ${size}x${size} is $actual"
  fi
done

# --- Menu entries -------------------------------------------------------------
for entry in "$root"/share/applications/*.desktop; do
  [[ -e "$entry" ]] || continue
  name=${entry##*/}
  if desktop-file-validate "$entry"; then
    ok "$name passes desktop-file-validate"
  else
    fail "$name does not pass desktop-file-validate"
  fi
  path=$(sed -n 's/^Path=//p' "$entry")
  if [[ "$path" == "$prefix/share/games/vijfraad" ]]; then
    ok "$name runs in $path"
  else
    fail "$name has Path=$path, expected $prefix/share/games/vijfraad"
  fi
  exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  if [[ -x "$root/games/$exec_program" ]]; then
    ok "$name starts the installed $exec_program"
  else
    fail "$name starts '$exec_program', which is not installed in games/"
  fi
  icon=$(sed -n 's/^Icon=//p' "$entry")
  if [[ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ]]; then
    ok "$name has an installed icon"
  else
    fail "$name names icon '$icon', which is not installed"
  fi
done

# --- Software-centre listing -----------------------------------------------------
metainfo=$root/share/metainfo/$app_id.metainfo.xml
if [[ -f "$metainfo" ]]; then
  if appstream_passes validate "$metainfo"; then
    ok "metainfo passes appstreamcli validate"
  else
    fail "metainfo does not pass appstreamcli validate --no-net --strict"
  fi
  # The tree check also matches the launchable against the installed menu entry.
  if appstream_passes validate-tree "$stage"; then
    ok "installed tree passes appstreamcli validate-tree"
  else
    fail "installed tree does not pass appstreamcli validate-tree --no-net --strict"
  fi
fi

# --- Start-up ------------------------------------------------------------------
# Each program is started the way its menu entry starts it: from the data folder.
# Still running after a few seconds (past wordduel's four-second splash) means it found
# its libraries and Qt plugins and got through start-up; an early exit or a crash fails.
for program in "${programs[@]}"; do
  binary=$root/games/$program
  [[ -x "$binary" ]] || continue
  unresolved=$(ldd "$binary" | grep 'not found' || true)
  if [[ -n "$unresolved" ]]; then
    fail "$program needs libraries that are not installed:"
    echo "$unresolved" >&2
    continue
  fi
  set +e
  output=$(cd "$root/share/games/vijfraad" && QT_QPA_PLATFORM=offscreen timeout 6 "$binary" 2>&1)
  status=$?
  set -e
  if [[ $status -eq 124 ]]; then
    ok "$program starts from the data folder"
  else
    fail "$program exited with status $status within 6 s of starting:"
    echo "$output" >&2
  fi
done

if ((failures > 0)); then
  echo "installed tree:" >&2
  (cd "$stage" && find . -mindepth 1 | sort) >&2
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "all install checks passed"
