#!/usr/bin/env bash
# Builds the three programs, without tests or benchmarks, and starts the game in the folder that holds its word list and start picture.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/install-deps.sh play
cmake --preset play >/dev/null
cmake --build --preset play --target wordduel imageview imagepane

# The game looks its files up in the working directory.
cd "$root/data"
exec "$root/build/play/wordduel/wordduel"
