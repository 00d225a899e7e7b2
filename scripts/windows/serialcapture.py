#!/usr/bin/python3
"""serialcapture.py LINK OUT COMMAND...: makes LINK a pseudo-terminal (a COM port of a Wine prefix
when LINK is its dosdevices/comN), runs COMMAND and writes every byte it sends to OUT."""
import os
import pty
import select
import subprocess
import sys
import time
import tty

# Bound of the whole run: the simulator sends about a kilobyte.
LIMIT_SECONDS = 120


def main(link, out, command):
    master, slave = pty.openpty()
    tty.setraw(slave)
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(os.ttyname(slave), link)
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL)
    received = b""
    deadline = time.monotonic() + LIMIT_SECONDS
    while time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.5)
        if ready:
            received += os.read(master, 65536)
        elif process.poll() is not None:
            break
    else:
        process.kill()
    with open(out, "wb") as capture:
        capture.write(received)
    return process.wait()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
