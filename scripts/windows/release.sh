#!/usr/bin/env bash
# Makes the Windows release: the prefix (unpacked or built), the program cross-built, its deployed
# folder and the NSIS installer. Prints the installer's path last.
set -euo pipefail
source "$(dirname "$0")/common.sh"
bash "$repo/scripts/windows/prefix.sh"
bash "$repo/scripts/windows/build.sh" "$win_build/program"
bash "$repo/scripts/windows/deploy.sh" "$win_build/program" "$win_deploy" >/dev/null
version="$(sed -n 's/^project(PumpDownload VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")"
mkdir -p "$win_release"
installer="$win_release/pumpdownload-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DDEPLOY="$win_deploy" -DICON="$win_build/program/packaging/windows/pumpdownload.ico" \
  -DOUTFILE="$installer" "$repo/packaging/windows/installer.nsi"
echo "$installer"
