#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12. Quick when all is there.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite qt6-qpa-plugins libgl1-mesa-dev
  fonts-noto-cjk fonts-wqy-microhei fonts-wqy-zenhei qt6-translations-l10n
  libsqlite3-dev libbenchmark-dev libxlsxwriter-dev python3-openpyxl
  xvfb xauth x11-utils poppler-utils graphviz
  clang-14 libclang-rt-14-dev
  postgresql-15 libqt6sql6-psql libpq-dev openssl nftables ssl-cert
  debhelper lintian desktop-file-utils appstream man-db librsvg2-bin
)

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
