#!/usr/bin/env bash
# Cross-builds the suite for 64-bit Windows, without its tests, and leaves the folder a Windows player unpacks, its zip and the setup program in build/windows-package.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh windows
bash scripts/build-qt-windows.sh --if-needed
cmake --preset windows-package >/dev/null
cmake --build --preset windows-package --parallel "$(nproc)"
out="$root/build/windows-package"
echo "The Windows folder: $(ls -d "$out"/Vijfraad-*-windows-x64) (and its .zip beside it)"
echo "The Windows setup program: $(ls "$out"/Vijfraad-*-setup.exe)"
echo "Their digests: $out/SHA256SUMS"
