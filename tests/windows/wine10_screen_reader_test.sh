#!/bin/bash
# What a Windows screen reader is given, read by a UI Automation client under Debian 13's Wine 10: one round of the Windows build in a trixie chroot of the test's own, the machine's own Wine untouched.
# Usage: wine10_screen_reader_test.sh <source folder> <unpacked Windows folder> <work folder>
#        wine10_screen_reader_test.sh --chroots-only <source folder>
# The chroot is the cached tarball of packaging/debian_chroot.sh, with Wine 10, Xvfb, the X
# tools and mingw-w64, whose headers have the IUIAutomation interfaces that Debian 12's lack.
# It is unpacked into the work folder (emptied first and removed at the end) and entered in
# namespaces of its own: the Windows build and the source are mounted read-only inside it,
# and every process started there ends with the test. The round itself is wine10_round.sh.
# Needs root, for the mounts and chroot. A chroot that cannot be made fails the test.
set -u

# With --chroots-only the chroot alone is made (or found cached), for scripts/test.sh to have
# it ready before the Windows stage comes.
chroots_only=false
if [ "${1:-}" = --chroots-only ]; then
    chroots_only=true
    shift
fi
source_folder=$1
folder=${2:-}
work=${3:-}
# What runs inside: Wine 10 (wine64, and wine for its tools and the loader's name), the
# fonts Wine's own windows use, the X server and the tools that drive and read it, and the
# cross-compiler of the client.
packages=(wine wine64 fonts-wine xvfb xdotool x11-utils xclip g++-mingw-w64-x86-64-posix)
if $chroots_only; then
    bash "$source_folder/packaging/debian_chroot.sh" trixie "${packages[@]}" >/dev/null
    exit
fi
[ -f "$folder/wordduel.exe" ] || { echo "FAIL: no wordduel.exe in $folder" >&2; exit 2; }
((EUID == 0)) || { echo "FAIL: the Wine 10 chroot needs root, for its mounts and chroot" >&2; exit 1; }
for tool in unshare chroot tar; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: missing tool: $tool" >&2; exit 1; }
done

started=$SECONDS
tarball=$(bash "$source_folder/packaging/debian_chroot.sh" trixie "${packages[@]}") || {
    echo "FAIL: no Debian 13 chroot, so no Wine 10 to read the game under" >&2
    exit 1
}
echo "the Debian 13 chroot: $tarball, ready after $((SECONDS - started)) s"

# A run that was killed leaves its unpacked root behind: it goes before a new one is made.
rm -rf "$work"
mkdir -p "$work/root"
trap 'rm -rf "$work"' EXIT
# The chroot's own user and group ids, whatever the names mean on this machine.
tar --numeric-owner -xf "$tarball" -C "$work/root" || { echo "FAIL: $tarball could not be unpacked" >&2; exit 1; }
mkdir -p "$work/root/vijfraad/source" "$work/root/vijfraad/game"

# New mount, process, network and IPC namespaces: the mounts are seen nowhere else, the
# chroot's X server and Wine server can reach no process of the machine's (nor its X servers'
# abstract sockets), and when the round ends, or this script is killed, everything started
# inside ends with it.
unshare --mount --propagation private --pid --fork --kill-child --net --ipc -- bash -c '
    root=$1
    mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" &&
        mount --bind -o ro "$2" "$root/vijfraad/source" && mount --bind -o ro "$3" "$root/vijfraad/game" || {
        echo "FAIL: the chroot could not be set up: its mounts failed" >&2
        exit 1
    }
    exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        LANG=C.UTF-8 VIJFRAAD_PLAYER_LOCALE=C.UTF-8 \
        bash /vijfraad/source/tests/windows/wine10_round.sh /vijfraad/game
' wine10-chroot "$work/root" "$source_folder" "$folder"
status=$?
echo "the round in the chroot took $((SECONDS - started)) s from the test's start"
exit "$status"
