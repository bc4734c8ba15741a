#!/usr/bin/env bash
# Builds Wordpluck.dll (32-bit Windows) with the mingw-w64 i686 cross compiler and prints where it is.
# Installs cmake and the cross compiler first when run as root on Debian and they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh build
cmake --preset windows >/dev/null
cmake --build --preset windows --target Wordpluck -j "$(nproc)"
echo "Wordpluck.dll: $(pwd)/build/windows/bin/Wordpluck.dll"
