# shellcheck shell=bash
# Sourced by the scripts in this folder: where the Windows prefix, the build and the release live.
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# Paths inside a Qt prefix are absolute: it can live only here.
prefix=/opt/pumpdownload-win
prefix_share="$prefix/share/pumpdownload-win"
# The prebuilt prefix beside the repository (a read-only copy of shared/ in CI).
prefix_tarball="$repo/../shared/windows/pumpdownload-win-prefix-qt6.4.2.tar.xz"
prefix_tarball_sha256=327fc6d765b9f5acf46dfb34514d74769877056ba79b61605e99fe2b80bdebfc
recipe="$repo/scripts/windows/build-prefix.sh"
win_build="${PUMP_WIN_BUILD:-$repo/build-windows}"
win_deploy="$win_build/deploy"
win_release="$win_build/release"
mingw=x86_64-w64-mingw32
mingw_runtime_dirs=(/usr/lib/gcc/$mingw/12-posix /usr/$mingw/lib /usr/$mingw/bin)
