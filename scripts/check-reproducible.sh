#!/usr/bin/env bash
# Builds the Debian package and the Windows artefacts twice from the last commit, in two clones whose paths differ in depth, minutes apart, in other time zones, locales, home and cache folders and under other umasks, and fails unless each artefact comes out the same, byte for byte.
#
# Usage: check-reproducible.sh [deb] [windows]     (both when neither is named)
# The clones lie in build/reproducible/ and are made afresh: uncommitted changes are not in
# them. Each build runs as the project's own scripts run it (the package and windows-package
# presets, CPack), with SOURCE_DATE_EPOCH unset, so the date comes from the commit. Where
# two artefacts differ, diffoscope's report lands in build/reproducible/. The Windows builds
# use the Qt for Windows the windows presets find for this clone (VIJFRAAD_QT_WINDOWS_PREFIX,
# or the cached one): the first from the caller's cache, the second from a copy of it in a
# cache folder of its own, so that the Qt lies at another path. The four builds, without the
# tests, take about five minutes on two idle cores; scripts/test.sh runs it.
# JOBS caps the builds' parallel jobs (default: all cores).
# Exit status: 0 every artefact reproduced, 1 one differs or a build failed, 2 a tool is missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs=${JOBS:-$(nproc)}

kinds=("$@")
((${#kinds[@]} > 0)) || kinds=(deb windows)
for kind in "${kinds[@]}"; do
  case $kind in
  deb | windows) ;;
  *)
    echo "usage: $0 [deb] [windows]" >&2
    exit 2
    ;;
  esac
done

missing=()
for tool in git cmake cpack sha256sum diffoscope; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
# The second build's locale, which must be there to make a difference.
if ! locale -a 2>/dev/null | grep -qix 'nl_NL\.utf-\?8'; then
  missing+=("the locale nl_NL.UTF-8")
fi
if ((${#missing[@]} > 0)); then
  echo "missing: ${missing[*]} (scripts/install-deps.sh installs them)" >&2
  exit 2
fi

failures=0
work=$root/build/reproducible
source "$root/tests/support/counted_failures.sh"

commit=$(git -C "$root" rev-parse HEAD)
if [[ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]]; then
  echo "note: uncommitted changes are left out; both builds are of $commit" >&2
fi

# The clones would look for the prebuilt Qt beside themselves; both take this clone's.
if [[ -z "${VIJFRAAD_QT_WINDOWS_PREFIX:-}" && -z "${VIJFRAAD_QT_WINDOWS_SHARED:-}" &&
  -f "$root/../shared/qt6-windows/qt6-windows.tar.xz" ]]; then
  VIJFRAAD_QT_WINDOWS_SHARED=$(cd "$root/../shared/qt6-windows" && pwd)
  export VIJFRAAD_QT_WINDOWS_SHARED
fi

rm -rf "$work"
# Paths of different depth and length: anything of them left in an artefact shows.
clones=("$work/one/vijfraad" "$work/two/a/deeper/folder/vijfraad")
# What else differs between two builders: the time zone (POSIX form, no zone files needed),
# the umask, the locale (one writes a decimal comma), the home folder and the cache that holds
# the Qt for Windows. The clock differs by itself, the second build starting minutes after
# the first.
zones=("UTC0" "XST-13:45")
umasks=(022 002)
locales=(C.UTF-8 nl_NL.UTF-8)
homes=("$work/one/home" "$work/two/another/home")
caches=("${XDG_CACHE_HOME:-$HOME/.cache}" "$work/two/cache")

# The artefacts of one kind, one pattern a line relative to a clone, their SHA256SUMS last.
artefacts_of() { # kind
  case $1 in
  deb) printf '%s\n' 'build/package/deb/vijfraad_*_amd64.deb' build/package/deb/SHA256SUMS ;;
  windows)
    printf '%s\n' 'build/windows-package/Vijfraad-*-windows-x64.zip' \
      'build/windows-package/Vijfraad-*-setup.exe' 'build/windows-package/Vijfraad-*-qt-source.tar' \
      build/windows-package/SHA256SUMS
    ;;
  esac
}

# The second cache gets what the first holds for this clone's Windows build, linked where the
# file system allows: the Qt for Windows of the current recipe, the Qt source files and the
# NSIS stubs, each under the name the scripts give it.
copy_windows_cache() { # from to
  local from=$1/vijfraad to=$2/vijfraad item relative
  [[ -z ${VIJFRAAD_QT_WINDOWS_PREFIX:-} ]] || return 0
  for item in "$(XDG_CACHE_HOME=$1 bash "$root/scripts/build-qt-windows.sh" --prefix)" \
    "$(XDG_CACHE_HOME=$1 bash "$root/scripts/build-nsis-stubs.sh" --prefix)" "$from"/qt6-base-*-source; do
    [[ -e $item ]] || continue
    relative=${item#"$from"/}
    mkdir -p "$to/$(dirname "$relative")"
    cp -al "$item" "$to/$relative" 2>/dev/null || cp -a "$item" "$to/$relative"
  done
}

build() { # clone zone umask locale home cache kind
  local clone=$1 zone=$2 mask=$3 locale=$4 home=$5 cache=$6 kind=$7
  (
    cd "$clone"
    umask "$mask"
    export TZ=$zone LC_ALL=$locale LANG=$locale HOME=$home XDG_CACHE_HOME=$cache
    unset SOURCE_DATE_EPOCH
    case $kind in
    deb)
      cmake --preset package
      cmake --build --preset package --parallel "$jobs"
      bash packaging/pack_deb.sh build/package build/package/deb
      ;;
    windows)
      cmake --preset windows-package
      cmake --build --preset windows-package --parallel "$jobs" --target vijfraad_windows_sha256sums
      ;;
    esac
  ) >"$clone-$kind.log" 2>&1
}

for i in 0 1; do
  clone=${clones[$i]}
  mkdir -p "$(dirname "$clone")" "${homes[$i]}"
  git clone --quiet --no-checkout "$root" "$clone"
  git -C "$clone" checkout --quiet --detach "$commit"
  ((i == 0)) || [[ " ${kinds[*]} " != *" windows "* ]] || copy_windows_cache "${caches[0]}" "${caches[1]}"
  for kind in "${kinds[@]}"; do
    started=$SECONDS
    if ! build "$clone" "${zones[$i]}" "${umasks[$i]}" "${locales[$i]}" "${homes[$i]}" "${caches[$i]}" "$kind"; then
      tail -n 40 "$clone-$kind.log" >&2
      echo "FAIL: the $kind build in ${clone#"$root"/} failed (log: ${clone#"$root"/}-$kind.log)" >&2
      exit 1
    fi
    echo "built $kind in ${clone#"$root"/} (TZ=${zones[$i]}, umask ${umasks[$i]}, ${locales[$i]}," \
      "HOME=${homes[$i]#"$root"/}, XDG_CACHE_HOME=${caches[$i]#"$root"/}) in $((SECONDS - started)) s"
  done
  # However fast the builds, the second starts on a later second than the first ended.
  sleep 2
done

for kind in "${kinds[@]}"; do
  mapfile -t patterns < <(artefacts_of "$kind")
  for pattern in "${patterns[@]}"; do
    matches=("${clones[0]}"/$pattern)
    if [[ ${#matches[@]} -ne 1 || ! -f "${matches[0]}" ]]; then
      fail "no single $pattern in the first build"
      continue
    fi
    relative=${matches[0]#"${clones[0]}"/}
    first=${clones[0]}/$relative
    second=${clones[1]}/$relative
    if [[ ! -f "$second" ]]; then
      fail "$relative is missing from the second build"
      continue
    fi
    digests=$(sha256sum "$first" "$second" | cut -d' ' -f1)
    if cmp -s "$first" "$second"; then
      ok "$relative is the same in both builds: sha256 $(head -n 1 <<<"$digests")"
    else
      report=$work/$(basename "$relative").diffoscope.txt
      diffoscope --text "$report" "$first" "$second" >/dev/null 2>&1 || true
      fail "$relative differs: sha256 $(tr '\n' ' ' <<<"$digests")(diffoscope: ${report#"$root"/})"
      head -n 60 "$report" >&2
    fi
  done
  # Each build's SHA256SUMS lists what that build made.
  for clone in "${clones[@]}"; do
    sums=$clone/${patterns[-1]}
    [[ -f "$sums" ]] || continue
    (cd "$(dirname "$sums")" && sha256sum --check --quiet SHA256SUMS) ||
      fail "${sums#"$root"/} does not match the artefacts beside it"
  done
done

if ((failures > 0)); then
  echo "$failures reproducibility check(s) failed" >&2
  exit 1
fi
echo "every artefact ($(tr ' ' '+' <<<"${kinds[*]}")) is the same in both builds"
