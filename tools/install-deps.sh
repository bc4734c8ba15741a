#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12, when run as root; otherwise names what is missing.
# With everything present it installs nothing.
#   tools/install-deps.sh build   cmake and the mingw-w64 cross compilers, i686 and x86-64
#   tools/install-deps.sh test    also the native toolchain, GoogleTest, Wine (32-bit and 64-bit), Xvfb and
#                                 the Japanese and US English UTF-8 locales Wine's code-page tests start in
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
  packages+=(g++ googletest libgtest-dev libgmock-dev wine wine32:i386 wine64 xvfb xauth locales)
  needs_i386=1
fi

# Wine takes its ANSI code page from the Unix locale it starts in: ja_JP gives 932, en_US 1252.
wanted_locales=()
[ "$what" = test ] && wanted_locales=(ja_JP.UTF-8 en_US.UTF-8)
# locale -a names ja_JP.UTF-8 "ja_JP.utf8".
have_locale() {
  local name
  name=$(echo "$1" | tr 'A-Z' 'a-z' | tr -d '-')
  locale -a 2>/dev/null | tr 'A-Z' 'a-z' | tr -d '-' | grep -qx "$name"
}

missing=()
for p in "${packages[@]}"; do have_pkg "$p" || missing+=("$p"); done
missing_locales=()
for l in "${wanted_locales[@]}"; do have_locale "$l" || missing_locales+=("$l"); done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  [ ${#missing[@]} -gt 0 ] && echo "missing packages: ${missing[*]}" >&2
  [ ${#missing_locales[@]} -gt 0 ] && echo "missing locales: ${missing_locales[*]}" >&2
  [ $needs_i386 -eq 1 ] && echo "(wine32:i386 needs 'dpkg --add-architecture i386' first)" >&2
  echo "run this script as root, or install them with apt-get (and the locales with locale-gen)" >&2
  exit 1
fi

if [ $needs_i386 -eq 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Each missing locale is switched on in /etc/locale.gen (uncommented, or added) and generated.
if [ ${#missing_locales[@]} -gt 0 ]; then
  touch /etc/locale.gen
  for l in "${missing_locales[@]}"; do
    if grep -q "^# *$l UTF-8\$" /etc/locale.gen; then
      sed -i "s/^# *$l UTF-8\$/$l UTF-8/" /etc/locale.gen
    elif ! grep -q "^$l UTF-8\$" /etc/locale.gen; then
      echo "$l UTF-8" >>/etc/locale.gen
    fi
  done
  locale-gen >/dev/null
fi
