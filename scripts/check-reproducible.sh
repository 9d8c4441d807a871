#!/usr/bin/env bash
# Builds the Debian package and the Windows artefacts twice from the last commit with Debian's reprotest, varying whatever two builders' machines differ in, and fails unless each artefact comes out the same, byte for byte, leaving diffoscope's report where one differs.
#
# Usage: check-reproducible.sh [--deb-control DIR] [--windows-control DIR] [deb] [windows]
#        (both kinds when neither is named)
# It works on a clone of the last commit in build/reproducible/, made afresh: uncommitted
# changes are not in it. Each kind's two builds, reprotest's "control" and "experiment-1",
# and on a difference diffoscope's report (*.diffoscope.out), land in build/reproducible/KIND/.
# - deb: the source package (packaging/source_package.sh) is made from two clones and must
#   come out the same; then reprotest builds it with dpkg-buildpackage in a throwaway copy of
#   the cached bookworm chroot (packaging/debian_chroot.sh), as its chroot server, after
#   installing the build dependencies there. The chroot's /proc, /sys, /dev/pts and /dev/shm
#   are mounted in a mount namespace of this script's own, so nothing is left mounted on the
#   build machine.
# - windows: reprotest runs the windows-package build (scripts/windows.sh's) on this
#   machine, as its null server; the second build takes the Qt for Windows, its source and the
#   NSIS stubs from a linked copy of the first one's cache, so that they lie at another path.
# --deb-control and --windows-control name a build made already, packaging/check_deb.sh's
# folder (build/debian) and the tested windows build's (build/windows), which reprotest then
# takes as its control (--control-build), so that it builds once, the experiment: a build
# already tested need not be made again on one core. The Debian one stands in only where its
# .dsc is the clone's, byte for byte; the Windows one the caller vouches for, as a build of the
# last commit (scripts/test.sh names it only where the work tree is the last commit's). The
# number of CPUs then differs all the same: the build made already had every core, the
# experiment has one (reprotest's num_cpus fixed).
# The variations each kind leaves out, and why, are in docs/reproducible-builds.md.
# JOBS caps the builds' parallel jobs (default: all cores).
# Exit status: 0 every artefact reproduced, 1 one differs or a build failed, 2 a tool is missing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs=${JOBS:-$(nproc)}

deb_control='' windows_control=''
while [[ ${1:-} == --deb-control || ${1:-} == --windows-control ]]; do
  if [[ -z ${2:-} || ! -d $2 ]]; then
    echo "$0: $1 needs a folder, not \"${2:-}\"" >&2
    exit 2
  fi
  [[ $1 == --deb-control ]] && deb_control=$(cd "$2" && pwd) || windows_control=$(cd "$2" && pwd)
  shift 2
done
kinds=("$@")
((${#kinds[@]} > 0)) || kinds=(deb windows)
for kind in "${kinds[@]}"; do
  case $kind in
  deb | windows) ;;
  *)
    echo "usage: $0 [--deb-control DIR] [--windows-control DIR] [deb] [windows]" >&2
    exit 2
    ;;
  esac
done

missing=()
for tool in git reprotest diffoscope faketime disorderfs setarch unshare mmdebstrap; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
  echo "missing: ${missing[*]} (bash scripts/install-deps.sh test installs them)" >&2
  exit 2
fi
if [[ $(id -u) -ne 0 ]]; then
  echo "the Debian package's reproducibility check mounts its chroot's /proc and /dev: run it as root" >&2
  exit 2
fi

failures=0
work=$root/build/reproducible
source "$root/tests/support/counted_failures.sh"

commit=$(git -C "$root" rev-parse HEAD)
if [[ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]]; then
  echo "note: uncommitted changes are left out; both builds are of $commit" >&2
fi

# The clone would look for the prebuilt Qt beside itself; it takes this clone's.
if [[ -z "${VIJFRAAD_QT_WINDOWS_PREFIX:-}" && -z "${VIJFRAAD_QT_WINDOWS_SHARED:-}" &&
  -f "$root/../shared/qt6-windows/qt6-windows.tar.xz" ]]; then
  VIJFRAAD_QT_WINDOWS_SHARED=$(cd "$root/../shared/qt6-windows" && pwd)
  export VIJFRAAD_QT_WINDOWS_SHARED
fi

rm -rf "$work"
clone=$work/clone/vijfraad
mkdir -p "$(dirname "$clone")"
git clone --quiet --no-checkout "$root" "$clone"
git -C "$clone" checkout --quiet --detach "$commit"
# With SOURCE_DATE_EPOCH unset, as a builder's shell has it: the dates come from the sources.
unset SOURCE_DATE_EPOCH

# reprotest's report of one kind: each artefact's digest where both builds made the same
# (reprotest then keeps one copy, experiment-1 a link to control), else diffoscope's report.
report() { # kind store log
  local kind=$1 store=$2 log=$3 report
  if grep -q '^Reproduction successful' "$log" && [[ -s $store/SHA256SUMS ]]; then
    while read -r digest name; do
      ok "$kind: ${name#./} is the same in both builds: sha256 $digest"
    done <"$store/SHA256SUMS"
    return
  fi
  if [[ ! -e $store/experiment-1 ]]; then
    tail -n 40 "$log" >&2
    fail "the $kind builds did not finish (log: ${log#"$root"/})"
    return
  fi
  fail "reprotest found the $kind builds different (log: ${log#"$root"/})"
  for report in "$store"/*.diffoscope.out; do
    [[ -s $report ]] || continue
    echo "diffoscope's report: ${report#"$root"/}" >&2
    head -n 60 "$report" >&2
  done
}

# --- The Debian package ---------------------------------------------------------------
# Left out: none of reprotest's variations. The user is varied with a second user that the
# chroot's set-up adds, and the host and domain names with unshare through sudo.
deb_variations=(
  --variations=+all
  '--vary=user_group.available+=reprotest:reprotest'
  --vary=domain_host.use_sudo=1
  --vary=locales.locale=nl_NL.UTF-8
)
check_deb() {
  local tarball dsc chroot store=$work/deb log=$work/deb.log started=$SECONDS
  tarball=$(bash "$root/packaging/debian_chroot.sh" bookworm) || { fail "no bookworm chroot"; return; }
  dsc=$(bash "$clone/packaging/source_package.sh" "$work/source") || { fail "no source package"; return; }
  # reprotest starts from the source package, so that is made once more first, from a clone
  # at a deeper path with a space and a non-ASCII letter in it, under a tight umask.
  local other="$work/another clone/dieper/vijfraad-ü" name
  mkdir -p "$(dirname "$other")"
  git clone --quiet --no-checkout "$root" "$other"
  git -C "$other" checkout --quiet --detach "$commit"
  (umask 077 && cd "$other" && TZ=XST-13:45 bash packaging/source_package.sh "$work/source-again") >/dev/null ||
    { fail "no source package from the second clone"; return; }
  for name in "$dsc" "$work/source/"*.tar.*; do
    if cmp -s "$name" "$work/source-again/${name##*/}"; then
      ok "deb: ${name##*/} is the same from both clones"
    else
      fail "deb: ${name##*/} differs between the clones (diffoscope: ${work#"$root"/}/${name##*/}.diffoscope.txt)"
      diffoscope --text "$work/${name##*/}.diffoscope.txt" "$name" "$work/source-again/${name##*/}" >/dev/null 2>&1 || true
    fi
  done
  # The package already built and tested, where it was built from this very source package.
  local control=()
  if [[ -n $deb_control ]]; then
    if cmp -s "$dsc" "$deb_control/${dsc##*/}" && compgen -G "$deb_control/*.deb" >/dev/null; then
      mkdir -p "$work/deb-control/source-root"
      cp "$deb_control"/*.deb "$work/deb-control/source-root/"
      control=(--control-build "$work/deb-control" --vary=-num_cpus)
      echo "deb: reprotest's control is the package built in ${deb_control#"$root"/}"
    else
      echo "deb: ${deb_control#"$root"/} holds no package of this source package, so reprotest builds its own control" >&2
    fi
  fi
  chroot=$work/chroot
  mkdir -p "$chroot"
  tar -C "$chroot" -xf "$tarball"
  cp /etc/resolv.conf "$chroot/etc/resolv.conf"
  # What reprotest's chroot set-up installs for its variations, after the package lists the
  # tarball leaves out; the user the build is also run as, who must reach the chroot's own
  # /dev/fuse for disorderfs (the tarball's /dev holds nodes of its own, so the build
  # machine's /dev stays out). bookworm's reprotest calls "sudo -h localhost", which
  # bookworm's sudo refuses but for listing rights, so a sudo earlier on the PATH drops those
  # two words; and sudo must find the host's own name.
  local init="apt-get -q update && \
    apt-get -y -q --no-install-recommends install disorderfs fakeroot faketime locales-all sudo util-linux && \
    useradd --create-home reprotest && \
    { test -f /etc/mtab || ln -s ../proc/self/mounts /etc/mtab; } && \
    { test -c /dev/fuse || mknod -m 666 /dev/fuse c 10 229; } && \
    echo \"127.0.1.1 \$(hostname)\" >>/etc/hosts && \
    printf '%s\\n' '#!/bin/sh' \
      '[ \"\$1\" = -h ] && [ \"\$2\" = localhost ] && shift 2' 'exec /usr/bin/sudo \"\$@\"' >/usr/local/sbin/sudo && \
    chmod 755 /usr/local/sbin/sudo"
  # The tests ran in check_deb.sh's build; here they would only double the time.
  (
    cd "$work/source"
    DEB_BUILD_OPTIONS="nocheck parallel=$jobs" unshare --mount --propagation private -- bash -ec '
      chroot=$1
      shift
      mount -t proc proc "$chroot/proc"
      mount --rbind /sys "$chroot/sys"
      mount -t devpts -o newinstance,ptmxmode=0666 devpts "$chroot/dev/pts"
      mount -t tmpfs tmpfs "$chroot/dev/shm"
      exec "$@"
    ' mounts "$chroot" reprotest --verbosity=1 --store-dir="$store" "${deb_variations[@]}" "${control[@]}" \
      --testbed-init="$init" "${dsc##*/}" -- chroot "$chroot"
  ) >"$log" 2>&1 || true
  echo "reprotest built the Debian package $([[ ${#control[@]} -gt 0 ]] && echo once || echo twice) in $((SECONDS - started)) s"
  report deb "$store" "$log"
  rm -rf "$chroot"
}

# --- The Windows artefacts --------------------------------------------------------------
# Left out: user_group, which would need a second user on the build machine, and sudo. The
# host and domain names are varied in a user namespace of their own (unshare -r --uts). The
# build runs here, not in a chroot, since the Qt for Windows it needs lives in the cache.
windows_variations=(
  '--variations=+all,-user_group'
  --vary=locales.locale=nl_NL.UTF-8
)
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
check_windows() {
  local store=$work/windows log=$work/windows.log started=$SECONDS
  local first_cache=${XDG_CACHE_HOME:-$HOME/.cache} second_cache=$work/second-cache
  # Both builds need the Qt for Windows made before them: reprotest varies HOME, so the
  # cache is named outright, and the second build's lies elsewhere.
  (cd "$clone" && XDG_CACHE_HOME=$first_cache bash scripts/build-qt-windows.sh --if-needed) >"$work/qt-windows.log" 2>&1 ||
    { tail -n 20 "$work/qt-windows.log" >&2; fail "no Qt for Windows"; return; }
  copy_windows_cache "$first_cache" "$second_cache"
  # The tested build's artefacts, laid out as reprotest's own control would hold them.
  local control=() name
  if [[ -n $windows_control ]]; then
    mkdir -p "$work/windows-control/source-root/build/windows-package"
    for name in "$windows_control"/Vijfraad-*-windows-x64.zip "$windows_control"/Vijfraad-*-setup.exe \
      "$windows_control"/Vijfraad-*-qt-source.tar "$windows_control/SHA256SUMS"; do
      [[ -f $name ]] || { fail "windows: ${windows_control#"$root"/} lacks $(basename "$name")"; return; }
      cp "$name" "$work/windows-control/source-root/build/windows-package/"
    done
    control=(--control-build "$work/windows-control" --vary=-num_cpus)
    echo "windows: reprotest's control is the build in ${windows_control#"$root"/}"
  fi
  XDG_CACHE_HOME=$first_cache reprotest --verbosity=1 --store-dir="$store" "${windows_variations[@]}" "${control[@]}" \
    --vary="environment.variables+=XDG_CACHE_HOME=$second_cache" \
    -s "$clone" \
    "cmake --preset windows-package && cmake --build --preset windows-package --parallel $jobs --target vijfraad_windows_sha256sums" \
    'build/windows-package/Vijfraad-*-windows-x64.zip build/windows-package/Vijfraad-*-setup.exe build/windows-package/Vijfraad-*-qt-source.tar build/windows-package/SHA256SUMS' \
    -- null >"$log" 2>&1 || true
  echo "reprotest built the Windows artefacts $([[ ${#control[@]} -gt 0 ]] && echo once || echo twice) in $((SECONDS - started)) s"
  report windows "$store" "$log"
}

# Both kinds side by side, where both are asked for: the Debian one spends much of its time
# on the mirror and its chroot's disk, the Windows one compiling. The Windows one's output,
# kept apart meanwhile, follows the Debian one's whole.
if [[ " ${kinds[*]} " == *" deb "* && " ${kinds[*]} " == *" windows "* ]]; then
  (
    failures=0
    check_windows
    exit "$((failures < 100 ? failures : 100))"
  ) >"$work/windows-check.log" 2>&1 &
  windows_pid=$!
  trap 'kill "$windows_pid" 2>/dev/null || true' EXIT
  check_deb
  status=0
  wait "$windows_pid" || status=$?
  trap - EXIT
  cat "$work/windows-check.log"
  failures=$((failures + status))
else
  for kind in "${kinds[@]}"; do
    "check_$kind"
  done
fi

if ((failures > 0)); then
  echo "$failures reproducibility check(s) failed" >&2
  exit 1
fi
echo "every artefact ($(tr ' ' '+' <<<"${kinds[*]}")) is the same in both builds"
