#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12. Quick when all is there.
# As root it installs directly; otherwise through sudo, and it says so before asking.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config zlib1g-dev
  qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite qt6-qpa-plugins libgl1-mesa-dev
  fonts-noto-cjk fonts-wqy-microhei fonts-wqy-zenhei qt6-translations-l10n
  libsqlite3-dev libbenchmark-dev libxlsxwriter-dev python3-openpyxl
  mdbtools-dev libmdb3 mdbtools
  xvfb xauth x11-utils poppler-utils graphviz
  clang-14 libclang-rt-14-dev
  postgresql-15 libqt6sql6-psql libpq-dev openssl ssl-cert nftables iproute2 util-linux passwd
  debhelper lintian desktop-file-utils appstream man-db librsvg2-bin
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64 mingw-w64-tools binutils-mingw-w64-x86-64
  libz-mingw-w64-dev qt6-base-dev-tools wine64 nsis xz-utils python3 x11-apps netpbm
)

# The exchange tests run the other side's code from npm. A machine that already has node and npm
# (perhaps a newer Node.js, which Debian's npm would conflict with) keeps them.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  PACKAGES+=(
    nodejs npm ca-certificates
  )
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    as_root=(missing-sudo)
  else
    as_root=(sudo)
  fi
fi
run_as_root() {
  if [ "${as_root[*]}" = missing-sudo ]; then
    echo "setup.sh: this needs root to $1, and sudo is not installed." >&2
    echo "Run it as root (su -c 'bash scripts/setup.sh'), or install sudo and allow this user to use it." >&2
    exit 1
  fi
  shift
  "${as_root[@]}" "$@"
}

missing=()
for package in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  [ "${as_root[*]}" = sudo ] && echo "(through sudo, which may ask for this user's password)"
  run_as_root "install ${missing[*]}" apt-get update
  run_as_root "install ${missing[*]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -o DPkg::Lock::Timeout=900 install -y "${missing[@]}"
fi

# The server tests run once on a cluster with TLS on; Debian's clusters take the machine's
# snakeoil certificate for that, which a system installed without it may lack.
if [ ! -e /etc/ssl/private/ssl-cert-snakeoil.key ]; then
  run_as_root "make the snakeoil certificate that test clusters use for TLS" \
    make-ssl-cert generate-default-snakeoil
fi
