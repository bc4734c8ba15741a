#!/usr/bin/env bash
# Builds Wordpluck.dll for both editions of the editor, 32-bit and 64-bit, with the mingw-w64 cross
# compilers, and prints where each DLL is and how large it is. Installs cmake and the cross compilers
# first when run as root on Debian and they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh build
for preset in windows windows64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target Wordpluck -j "$(nproc)" | grep -E 'Wordpluck\.dll \(' || true
done
for preset in windows windows64; do
  echo "Wordpluck.dll ($([ $preset = windows ] && echo x86 || echo x64)): $(pwd)/build/$preset/bin/Wordpluck.dll"
done
