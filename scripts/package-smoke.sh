#!/usr/bin/env bash
# By hand, on a machine where the package may be installed for a moment: installs the .deb
# (default: the one scripts/package.sh built), runs the installed program from the PATH as an
# ordinary user in an empty home (the version, a capture saved by --replay, its report as a PDF),
# checks that the database went to the data folder and nowhere else, and removes the package.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
deb="$(realpath "${1:-$(ls -t "$repo"/build-deb/pumpdownload_*.deb | head -n 1)}")"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
if dpkg-query -W -f='${Status}' pumpdownload 2>/dev/null | grep -q "install ok installed"; then
  echo "pumpdownload is installed already; remove it first (this script removes what it installs)" >&2
  exit 1
fi

home="$(mktemp -d)"
trap '"${sudo[@]}" rm -rf "$home"' EXIT
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" >/dev/null
trap '"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y pumpdownload >/dev/null; "${sudo[@]}" rm -rf "$home"' EXIT

# The user nobody, with a home of its own that is empty at the start.
"${sudo[@]}" chown nobody "$home"
as_user() { (cd "$home" && "${sudo[@]}" runuser -u nobody -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"); }

echo "== $(as_user pumpdownload --version) from $(command -v pumpdownload)"
desktop-file-validate /usr/share/applications/local.pumpdownload.PumpDownload.desktop
echo "desktop entry valid"

# A capture as the serial line would bring it: the simulator on one end of a pseudo-terminal.
as_user python3 - "$home/capture.bin" <<'PY'
import os, pty, select, subprocess, sys, tty
master, slave = pty.openpty()
tty.setraw(slave)
sim = subprocess.Popen(["pumpsim", "--device", os.ttyname(slave), "--fast"])
data = b""
while True:
    ready, _, _ = select.select([master], [], [], 2.0)
    if ready:
        data += os.read(master, 65536)
    elif sim.poll() is not None:
        break
open(sys.argv[1], "wb").write(data)
PY
saved="$(as_user pumpdownload --replay capture.bin --user 测试)"
echo "== $saved"
code="$(grep -oE '[0-9a-f]{11}' <<<"$saved" | head -n 1)"
as_user pumpdownload --report "$code" --pdf report.pdf
[ -s "$home/report.pdf" ] || { echo "no report written" >&2; exit 1; }
echo "== report of $code written ($(stat -c %s "$home/report.pdf") bytes)"

[ -f "$home/.local/share/PumpDownload/pumpdownload/db.mdb" ] || { echo "no database in the data folder" >&2; exit 1; }
[ ! -e "$home/db.mdb" ] || { echo "a db.mdb appeared in the home folder" >&2; exit 1; }
echo "== database in the data folder, none in the home folder"
echo "smoke test passed; removing the package"
