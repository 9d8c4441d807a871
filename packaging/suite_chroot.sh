# Sourced by the checks that run a newer Debian's own tools: unpacks a cached chroot of packaging/debian_chroot.sh into a folder of the clone's build/ and runs commands in it, so that nothing of the host's packages changes.
# shellcheck shell=bash
#
# suite_chroot_unpack SUITE DIR [PACKAGE...]
#   makes (or finds) SUITE's tarball with the PACKAGEs and unpacks it into DIR, which must not
#   exist yet; prints the tarball's path. The chroot's apt reads the host's resolver.
# suite_chroot_run DIR [--bind HOST INSIDE]... -- COMMAND...
#   runs COMMAND as the chroot's root, in mount and process namespaces of its own: /proc,
#   /sys, /dev/pts, /dev/shm and /tmp are the chroot's own, each HOST folder is seen at
#   INSIDE, and whatever COMMAND leaves running ends with it. The environment is a clean one
#   (PATH, HOME, LANG=C.UTF-8) and whatever names are listed in SUITE_CHROOT_KEEP.
# suite_chroot_remove DIR
#   removes an unpacked chroot; it never crosses into a folder mounted there (none outlives
#   suite_chroot_run's namespaces, but a host folder is never at risk).
# Unpacking keeps the chroot's owners and device nodes, and mounting needs root: the caller
# checks suite_chroot_usable first, which says why not where it cannot.

suite_chroot_usable() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "a chroot of a newer Debian is unpacked and mounted as root: run this as root" >&2
    return 1
  fi
  local tool
  for tool in unshare chroot tar mount; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "missing tool: $tool" >&2
      return 1
    fi
  done
}

suite_chroot_unpack() { # SUITE DIR [PACKAGE...]
  local suite=$1 dir=$2 tarball
  shift 2
  tarball=$(bash "$(dirname "${BASH_SOURCE[0]}")/debian_chroot.sh" "$suite" "$@") || return 1
  if [[ -e $dir ]]; then
    echo "suite_chroot_unpack: $dir exists already" >&2
    return 1
  fi
  mkdir -p "$dir"
  tar -C "$dir" --numeric-owner -xf "$tarball"
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
  echo "$tarball"
}

suite_chroot_run() { # DIR [--bind HOST INSIDE]... -- COMMAND...
  local dir=$1 binds=() name
  local environment=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8)
  shift
  while [[ ${1:-} == --bind ]]; do
    binds+=("$2" "$3")
    shift 3
  done
  if [[ ${1:-} != -- ]]; then
    echo "suite_chroot_run: \"--\" and a command expected after the folders to bind" >&2
    return 2
  fi
  shift
  for name in ${SUITE_CHROOT_KEEP:-}; do
    [[ -n ${!name+set} ]] && environment+=("$name=${!name}")
  done
  # The arguments reach the namespace's shell as: DIR, the number of bound pairs and the
  # pairs, the number of variables and the variables, then the command.
  # shellcheck disable=SC2016 # (expanded by the namespace's own shell)
  unshare --mount --pid --fork --kill-child --propagation private -- bash -ec '
    dir=$1
    mount -t proc proc "$dir/proc"
    mount --rbind /sys "$dir/sys"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$dir/dev/pts"
    mount -t tmpfs tmpfs "$dir/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$dir/tmp"
    pairs=$2
    shift 2
    for ((i = 0; i < pairs; i++)); do
      mkdir -p "$dir$2"
      mount --bind "$1" "$dir$2"
      shift 2
    done
    count=$1
    shift
    environment=("${@:1:count}")
    shift "$count"
    # This shell stays the first process of the namespace, which the kernel spares signals it does
    # not handle: a command there (timeout, say) could not be stopped or stop its own child.
    chroot "$dir" /usr/bin/env -i "${environment[@]}" "$@"
  ' suite_chroot "$dir" $((${#binds[@]} / 2)) "${binds[@]}" "${#environment[@]}" "${environment[@]}" "$@"
}

suite_chroot_remove() { # DIR
  [[ -d $1 ]] && rm -rf --one-file-system -- "$1"
  return 0
}

# Makes OUT afresh for one check, with the chroot's folder OUT/chroot (in $chroot), and
# removes that chroot however the script ends, so that no unpacked system is left behind.
suite_chroot_fresh_out() { # OUT
  chroot=$1/chroot
  suite_chroot_remove "$chroot"
  rm -rf "$1"
  mkdir -p "$1"
  trap 'suite_chroot_remove "$chroot"' EXIT
}
