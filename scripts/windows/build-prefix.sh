#!/usr/bin/env bash
# Builds the Windows prefix at /opt/pumpdownload-win from Debian 12's source packages alone: SQLite,
# OpenSSL, libpq, libxlsxwriter, Qt base, Qt Serial Port and Qt's PostgreSQL driver, cross-compiled
# with MinGW-w64. About 40 minutes on 2 cores. Writes share/pumpdownload-win/MANIFEST.txt with the
# source versions, the configure lines and this script's sha256.
# Usage: build-prefix.sh [work folder]   (JOBS=n sets the parallel jobs, 2 by default)
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/debian-sources.sh"
work="${1:-$(mktemp -d /tmp/pumpdownload-win-src.XXXXXX)}"
jobs="${JOBS:-2}"
mkdir -p "$work" "$prefix_share"
manifest_steps="$work/steps.txt"
: > "$manifest_steps"

step() { # step NAME COMMAND...: runs and times one step, for the manifest
  local name="$1" start end
  shift
  echo "== $name"
  start=$(date +%s)
  "$@"
  end=$(date +%s)
  printf '  %-13s %5d s\n' "$name" $((end - start)) >> "$manifest_steps"
}

build_deps() {
  apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends \
    dpkg-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64 mingw-w64-tools \
    binutils-mingw-w64-x86-64 libz-mingw-w64-dev qt6-base-dev qt6-base-dev-tools cmake ninja-build \
    pkg-config tcl make perl bison flex xz-utils
}

packages=(qt6-base qt6-serialport sqlite3 openssl postgresql-15 libxlsxwriter)
fetch_sources() {
  # apt-get source checks every file's SHA256 against the signed index and lets dpkg-source -x
  # apply Debian's patches.
  (cd "$work" && apt-get source "${packages[@]}")
}
srcdir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1; }

write_toolchain() {
  cat > "$prefix_share/mingw-toolchain.cmake" <<TOOLCHAIN
# CMake toolchain file: Windows x86-64, MinGW-w64 (posix threads) from Debian 12.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER   $mingw-gcc-posix)
set(CMAKE_CXX_COMPILER $mingw-g++-posix)
set(CMAKE_RC_COMPILER  $mingw-windres)
set(CMAKE_AR     $mingw-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB $mingw-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/$mingw $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN
}
toolchain="$prefix_share/mingw-toolchain.cmake"

sqlite_flags=(-O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS3
              -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE)
build_sqlite() {
  # Debian's source has no amalgamation; its own build makes one (with tclsh).
  local src version
  src="$(srcdir sqlite3)"
  (cd "$src" && ./configure --disable-tcl >/dev/null && make sqlite3.c)
  version="$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$src/sqlite3.h")"
  mkdir -p "$prefix/bin" "$prefix/lib/pkgconfig" "$prefix/include"
  $mingw-gcc-posix "${sqlite_flags[@]}" -shared "$src/sqlite3.c" -o "$prefix/bin/sqlite3.dll" \
    -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a"
  cp "$src/sqlite3.h" "$src/sqlite3ext.h" "$prefix/include/"
  cat > "$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
PC
}

build_openssl() {
  (cd "$(srcdir openssl)" &&
   ./Configure mingw64 --cross-compile-prefix=$mingw- CC=gcc-posix CXX=g++-posix \
     --prefix="$prefix" --libdir=lib shared no-tests &&
   make -j"$jobs" build_libs && make install_dev install_runtime_libs)
}

build_libpq() {
  (cd "$(srcdir postgresql-15)" &&
   ./configure --host=$mingw CC=$mingw-gcc-posix --prefix="$prefix" --without-readline --without-icu \
     --with-ssl=openssl --with-includes="$prefix/include" --with-libraries="$prefix/lib" &&
   make -C src/interfaces/libpq -j"$jobs" install &&
   make -C src/include install)
}

build_xlsxwriter() {
  cmake -S "$(srcdir libxlsxwriter)" -B "$work/xlsxwriter-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DUSE_DTOA_LIBRARY=ON
  cmake --build "$work/xlsxwriter-build" -j"$jobs"
  cmake --install "$work/xlsxwriter-build"
}

qtbase_options=(
  -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dbus=OFF -DFEATURE_icu=OFF -DFEATURE_vulkan=OFF
  # The +dfsg source has no wintab; without direct2d the windows platform plugin does not link.
  -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=ON
  -DFEATURE_sql_odbc=OFF -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF
  -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF
  # The +dfsg source has no bundled SQLite either: the DLL built above.
  -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON
  -DSQLite3_INCLUDE_DIR="$prefix/include" -DSQLite3_LIBRARY="$prefix/lib/libsqlite3.dll.a"
  -DFEATURE_system_zlib=ON
)
build_qtbase() {
  cmake -G Ninja -S "$(srcdir qt6-base)" -B "$work/qtbase-build" "${qtbase_options[@]}"
  cmake --build "$work/qtbase-build" -j"$jobs"
  cmake --install "$work/qtbase-build"
}

build_qtserialport() {
  "$prefix/bin/qt-cmake" -G Ninja -S "$(srcdir qt6-serialport)" -B "$work/qtserialport-build"
  cmake --build "$work/qtserialport-build" -j"$jobs"
  cmake --install "$work/qtserialport-build"
}

qpsql_options=(-DFEATURE_sql_psql=ON -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF
               -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF
               -DPostgreSQL_INCLUDE_DIR="$prefix/include" -DPostgreSQL_LIBRARY="$prefix/lib/libpq.a")
build_qpsql() {
  "$prefix/bin/qt-cmake" -G Ninja -S "$(srcdir qt6-base)/src/plugins/sqldrivers" -B "$work/qpsql-build" \
    "${qpsql_options[@]}"
  cmake --build "$work/qpsql-build" -j"$jobs"
  cmake --install "$work/qpsql-build"
}

strip_dlls() {
  find "$prefix/bin" "$prefix/plugins" -name '*.dll' -exec $mingw-strip --strip-unneeded {} +
}

write_manifest() {
  local p
  {
    echo "Windows x86-64 prefix: Qt (qtbase, qtserialport, QPSQL) and dependencies"
    echo "prefix:       $prefix"
    echo "built:        $(date -u '+%Y-%m-%d %H:%M:%S UTC')"
    echo "recipe:       build-prefix.sh  sha256 $(sha256sum "$recipe" | cut -d' ' -f1)"
    echo
    echo "Debian source packages (apt-get source, Debian patches applied by dpkg-source -x):"
    for p in "${packages[@]}"; do
      printf '  %-16s %s\n' "$p" "$(basename "$(ls "$work/${p}"_*.dsc | head -n1)" .dsc | cut -d_ -f2)"
    done
    echo
    echo "Build host (Debian binary packages):"
    dpkg-query -W -f='  ${Package} ${Version}\n' binutils-mingw-w64-x86-64 cmake g++-mingw-w64-x86-64-posix \
      gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev mingw-w64-x86-64-dev ninja-build qt6-base-dev qt6-base-dev-tools
    echo
    echo "sqlite3.dll:   $mingw-gcc-posix ${sqlite_flags[*]} -shared sqlite3.c"
    echo "qtbase:        cmake -G Ninja ${qtbase_options[*]}"
    echo "qtserialport:  $prefix/bin/qt-cmake -G Ninja"
    echo "QPSQL plugin:  $prefix/bin/qt-cmake -G Ninja <qtbase>/src/plugins/sqldrivers ${qpsql_options[*]}"
    echo
    echo "Step times (JOBS=$jobs):"
    cat "$manifest_steps"
  } > "$prefix_share/MANIFEST.txt"
}

step apt add_deb_src
step build-deps build_deps
step sources fetch_sources
step toolchain write_toolchain
step sqlite build_sqlite
step openssl build_openssl
step libpq build_libpq
step xlsxwriter build_xlsxwriter
step qtbase build_qtbase
step qtserialport build_qtserialport
step qpsql build_qpsql
step strip strip_dlls
write_manifest
echo "prefix: built at $prefix (sources and build trees in $work)"
