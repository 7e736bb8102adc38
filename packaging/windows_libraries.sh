#!/usr/bin/env bash
# The C libraries that korvant-export needs, cross-built for the Windows
# programs from Debian's own source packages (Debian ships them built for
# Linux only): zlib, then libxlsxwriter on it, both static, installed into
# PREFIX. `make windows` runs it once; CMake then finds them there.
# Needs dpkg-dev and deb-src lines in the apt sources (scripts/setup ci adds
# them).
# Usage: packaging/windows_libraries.sh PREFIX
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(mkdir -p "$1" && cd "$1" && pwd)
[ -f "$prefix/lib/libxlsxwriter.a" ] && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# The newest sources first; when a mirror lacks them (a security update not
# yet there), those of the release itself.
if ! apt-get source -qq zlib libxlsxwriter > sources.log 2>&1 &&
   ! { rm -rf -- ./*/ ./*.dsc ./*.tar.* && apt-get source -qq -t bookworm zlib libxlsxwriter; } \
     >> sources.log 2>&1; then
  cat sources.log >&2
  echo "windows_libraries: apt-get source failed: korvant-export is left out of the Windows build" \
       "(enable deb-src in the apt sources: scripts/setup ci)" >&2
  exit 1
fi
toolchain=$repo/packaging/mingw-w64.cmake
# configure_and_build SOURCE TARGET CMAKE_OPTIONS...: its log shown when it fails.
configure_and_build() {
  local source=$1 target=$2
  shift 2
  local dir=build-$(basename "$source")
  { cmake -S "$source" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$dir" -j "$(nproc)" --target "$target"; } > "$dir.log" 2>&1 ||
    { cat "$dir.log" >&2; exit 1; }
}
# zlib: the static library alone (Debian's source has no Windows resource
# file for the DLL), installed by hand as libz.a.
zlib=$(echo zlib-*/)
configure_and_build "$zlib" zlibstatic
mkdir -p "$prefix/lib" "$prefix/include"
cp "build-$(basename "$zlib")/libzlibstatic.a" "$prefix/lib/libz.a"
cp "$zlib/zlib.h" "build-$(basename "$zlib")/zconf.h" "$prefix/include/"
xlsxwriter=$(echo libxlsxwriter-*/)
configure_and_build "$xlsxwriter" xlsxwriter -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include" -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF \
  -DUSE_DTOA_LIBRARY=ON
cmake --install "build-$(basename "$xlsxwriter")" > /dev/null
echo "windows_libraries: zlib and libxlsxwriter for Windows in $prefix"
