#!/usr/bin/env bash
# Packs a built `package` preset into its .deb with CPack, under Debian's usual umask, into a fresh folder.
#
# Usage: pack_deb.sh BUILD_DIR OUTPUT_DIR
# CPack writes the package's three members with the packer's umask in their modes, where
# dpkg-deb always writes 0644: packed under 022, the package does not depend on the caller's.
# cpack's output goes to OUTPUT_DIR.log, and is printed where it fails.
# Exit status: 0 packed, 1 cpack failed, 2 wrong usage.
set -euo pipefail

if (($# != 2)); then
  echo "usage: $0 BUILD_DIR OUTPUT_DIR" >&2
  exit 2
fi
build_dir=$1
output_dir=$2
rm -rf "$output_dir"
umask 022
if ! cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$output_dir" >"$output_dir.log" 2>&1; then
  cat "$output_dir.log" >&2
  echo "cpack -G DEB failed (log: $output_dir.log)" >&2
  exit 1
fi
