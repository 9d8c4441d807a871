#!/usr/bin/env bash
# Cross-builds the suite for 64-bit Windows and leaves the folder a Windows player unpacks, its zip and the setup program in build/windows.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh windows
bash scripts/build-qt-windows.sh --if-needed
cmake --preset windows >/dev/null
cmake --build --preset windows --parallel "$(nproc)"
echo "The Windows folder: $(ls -d "$root"/build/windows/Vijfraad-*-windows-x64) (and its .zip beside it)"
echo "The Windows setup program: $(ls "$root"/build/windows/Vijfraad-*-setup.exe)"
echo "Their digests: $root/build/windows/SHA256SUMS"
