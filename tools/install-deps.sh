#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, when run as root; otherwise names what is missing.
# With everything present it installs nothing.
#   tools/install-deps.sh build   cmake and the mingw-w64 cross compilers, i686 and x86-64
#   tools/install-deps.sh test    also the native toolchain, GoogleTest, Wine (32-bit and 64-bit) and Xvfb
#   tools/install-deps.sh package      only zip, for the release archive
#   tools/install-deps.sh screenshots  only the X window dumps, netpbm and Wine's fonts, for the pictures
#   tools/install-deps.sh fuzz         cmake, GoogleTest and clang 14 with libFuzzer and the sanitizers'
#                                      runtime (and llvm-symbolizer for readable stacks), for tools/fuzz.sh
set -Eeuo pipefail
trap 'echo "install-deps.sh: \"$BASH_COMMAND\" failed (status $?)" >&2' ERR

what=${1:-test}

have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# The posix thread model for the test programs, the win32 one for the DLL's runtime.
packages=(cmake make binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
          g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32)
needs_i386=0
if [ "$what" = package ]; then
  packages=(zip)
elif [ "$what" = screenshots ]; then
  packages=(x11-apps x11-utils netpbm fonts-wine)
elif [ "$what" = fuzz ]; then
  # The corpus replay of the test run builds with g++; only the fuzzers themselves need clang.
  packages=(cmake make googletest clang-14 libclang-rt-14-dev llvm-14)
elif [ "$what" = test ]; then
  packages+=(g++ googletest libgtest-dev libgmock-dev wine wine32:i386 wine64 xvfb xauth)
  needs_i386=1
fi

missing=()
for p in "${packages[@]}"; do have_pkg "$p" || missing+=("$p"); done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]}" >&2
  [ $needs_i386 -eq 1 ] && echo "(wine32:i386 needs 'dpkg --add-architecture i386' first)" >&2
  echo "run this script as root, or install them with apt-get" >&2
  exit 1
fi

if [ $needs_i386 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
