#!/usr/bin/env bash
# Gathers what the Windows program needs into one folder: the programs, every DLL they import
# (from the prefix or the MinGW runtime, found through objdump), the Qt plugins they load, all
# stripped. Usage: deploy.sh <build folder> <deploy folder> [more .exe to deploy...]
set -euo pipefail
source "$(dirname "$0")/common.sh"
build="${1:-$win_build/program}"
deploy="${2:-$win_deploy}"
shift 2 || shift $# || true
rm -rf "$deploy"
mkdir -p "$deploy"
cp "$build/app/pumpdownload.exe" "$build/tools/pumpsim/pumpsim.exe" "$deploy/"
for extra in "$@"; do cp "$extra" "$deploy/"; done
# The plugins are loaded at run time, not imported: the ones a clinic needs.
plugins=(platforms/qwindows.dll platforms/qoffscreen.dll platforms/qminimal.dll sqldrivers/qsqlite.dll
         sqldrivers/qsqlpsql.dll styles/qwindowsvistastyle.dll imageformats/qgif.dll imageformats/qico.dll
         imageformats/qjpeg.dll tls/qschannelbackend.dll tls/qopensslbackend.dll tls/qcertonlybackend.dll)
for plugin in "${plugins[@]}"; do
  mkdir -p "$deploy/$(dirname "$plugin")"
  cp "$prefix/plugins/$plugin" "$deploy/$plugin"
done
# Qt's OpenSSL backend loads these by name, not by import.
cp "$prefix/bin/libssl-3-x64.dll" "$prefix/bin/libcrypto-3-x64.dll" "$deploy/"
dll_dirs=("$prefix/bin" "${mingw_runtime_dirs[@]}")
find_dll() { # the DLL's file in the prefix or the runtime, by a case-insensitive name
  local dir
  for dir in "${dll_dirs[@]}"; do
    find "$dir" -maxdepth 1 -iname "$1" -print -quit 2>/dev/null | grep . && return 0
  done
  return 1
}
imports() { $mingw-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
queue=("$deploy"/*.exe "$deploy"/*.dll "$deploy"/*/*.dll)
declare -A seen=()
while ((${#queue[@]})); do
  file="${queue[0]}"
  queue=("${queue[@]:1}")
  for dll in $(imports "$file"); do
    key="${dll,,}"
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    # Windows's own DLLs are not in the prefix or the runtime: they stay the system's.
    found="$(find_dll "$dll")" || continue
    cp "$found" "$deploy/$(basename "$found")"
    queue+=("$deploy/$(basename "$found")")
  done
done
find "$deploy" \( -name '*.exe' -o -name '*.dll' \) -exec $mingw-strip --strip-unneeded {} +
echo "$deploy"
