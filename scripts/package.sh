#!/usr/bin/env bash
# Builds the Debian package of the program (Release, without tests and benchmarks) with Debian's
# own tools, on a copy of the tree under build-deb/: dpkg-buildpackage writes into the folder
# above the tree and leaves its files inside it. Checks the package with lintian, which must
# report no error. The last line printed is the path of the .deb. While it builds it prints the
# build's progress every 30 seconds. PUMP_JOBS sets the parallel jobs (default: every core).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
bash "$repo/scripts/setup.sh"

version="$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)"
out="$repo/build-deb"
tree="$out/pumpdownload-${version%-*}"
rm -rf "$tree"
mkdir -p "$tree"
# The sources as they are now, committed or not, without the builds and the repository.
tar -C "$repo" --exclude=./.git --exclude='./build*' -cf - . | tar -C "$tree" -xf -

options=()
command -v ccache >/dev/null && options+=(PUMP_CMAKE_OPTIONS=-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
log="$out/dpkg-buildpackage.log"
jobs="${PUMP_JOBS:-$(nproc)}"
echo "building the package with $jobs jobs; the whole log is $log" >&2
(cd "$tree" && env "${options[@]}" DEB_BUILD_OPTIONS="parallel=$jobs" \
   dpkg-buildpackage -b -us -uc >"$log" 2>&1) &
build=$!
# The newest build step ("[412/697] Building ...") now and then, so a long build is seen to move.
while kill -0 "$build" 2>/dev/null; do
  sleep 30
  step="$(grep -o '^\[[0-9]*/[0-9]*\]' "$log" | tail -n 1 || true)"
  echo "  ${step:-preparing} $(date +%H:%M:%S)" >&2
done
if ! wait "$build"; then
  tail -n 40 "$log" >&2
  echo "dpkg-buildpackage failed; the whole log is $log" >&2
  exit 1
fi

deb="$out/pumpdownload_${version}_$(dpkg --print-architecture).deb"
# lintian's exit status fails the script on an error; warnings are printed and explained in
# docs/packaging.md.
lintian --info "$deb" >&2
echo "$deb"
