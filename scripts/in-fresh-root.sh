#!/usr/bin/env bash
# Runs a command of this repository inside a fresh Debian 12 minbase root, as root, so that
# every package the command needs has to come from the repository's own set-up:
#   bash scripts/in-fresh-root.sh bash scripts/test.sh
# The root is made with debootstrap from this machine's own apt sources, the repository is
# cloned into it (with a copy of ../shared beside it when there is one), and the root is
# removed afterwards, also when the command fails or the run is interrupted. Its mounts live
# in a mount namespace of their own, so none of them outlives the run.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
suite=bookworm

if [ "$(id -u)" -ne 0 ]; then
  echo "in-fresh-root.sh: debootstrap, chroot and mount need root; run it as root." >&2
  exit 2
fi
(($#)) || { echo "usage: in-fresh-root.sh COMMAND [ARG...]" >&2; exit 2; }

# The Debian archive sites of this machine's own configuration, one line "SITE SUITE" each.
debian_sites() {
  apt-get indextargets --format '$(ORIGIN) $(SITE) $(RELEASE) $(COMPONENT) $(TARGET_OF)' |
    awk -v suite="$suite" '$1 == "Debian" && $4 == "main" && $5 == "deb" && index($3, suite) == 1 { print $2, $3 }' |
    sort -u
}
sites="$(debian_sites)"
main_site="$(awk -v suite="$suite" '$2 == suite { print $1; exit }' <<<"$sites")"
if [ -z "$main_site" ]; then
  apt-get update -qq
  sites="$(debian_sites)"
  main_site="$(awk -v suite="$suite" '$2 == suite { print $1; exit }' <<<"$sites")"
fi
[ -n "$main_site" ] || { echo "in-fresh-root.sh: this machine's apt sources name no Debian $suite archive" >&2; exit 2; }
command -v debootstrap >/dev/null || env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/pump-fresh-root.XXXXXX")"
root="$work/root"
remove_root() {
  # Nothing is mounted here from this namespace; refuse to delete through a mount all the same.
  if findmnt -rn -o TARGET | grep -q "^$root/"; then
    echo "in-fresh-root.sh: something is still mounted under $root; left in place" >&2
    return
  fi
  rm -rf --one-file-system "$work"
}
trap remove_root EXIT
# Without a trap bash dies at once on these, without its EXIT trap.
trap 'exit 130' INT TERM HUP
started=$(date +%s)
echo "fresh root: debootstrap --variant=minbase $suite into $root"
debootstrap --variant=minbase "$suite" "$root" "$main_site" >"$work/debootstrap.log" 2>&1 || {
  tail -n 30 "$work/debootstrap.log" >&2
  exit 1
}

signed_by=/usr/share/keyrings/debian-archive-keyring.gpg
while read -r site release; do
  echo "deb [signed-by=$signed_by] $site $release main"
done <<<"$sites" >"$root/etc/apt/sources.list"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp /etc/hosts "$root/etc/hosts"
# The authorities this machine trusts on top of Debian's (the package registries may be reached
# through them); ca-certificates takes them in when setup.sh installs it.
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$root/usr/local/share/ca-certificates"
  cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
# A throwaway root: no service starts at install time, and dpkg need not sync every file.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod 755 "$root/usr/sbin/policy-rc.d"
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/unsafe-io"

mkdir -p "$root/work"
git clone -q --no-hardlinks "$repo" "$root/work/main"
if [ -d "$repo/../shared" ]; then
  mkdir -p "$root/work/shared"
  cp -a "$repo/../shared/." "$root/work/shared/"
fi
echo "fresh root ready in $(($(date +%s) - started)) s"

# The environment CI passes on, and nothing of this machine's own.
inner_env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 TERM=dumb)
for name in CI PUMP_FUZZ_SECONDS PUMP_LONG_TESTS PUMP_SKIP_WINE NODE_EXTRA_CA_CERTS; do
  [ -n "${!name+set}" ] && inner_env+=("$name=${!name}")
done
command_line="$(printf '%q ' "$@")"

# A mount and PID namespace of its own: when the run ends or is stopped, every process in the
# root is killed and every mount made for it is gone.
unshare --mount --propagation private --pid --fork --kill-child -- bash -euc '
  root=$1; shift
  # The root a mount of its own, so that a test may make its mounts private (unshare -m).
  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount --rbind /sys "$root/sys"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
  exec chroot "$root" /usr/bin/env -i "$@"
' in-fresh-root "$root" "${inner_env[@]}" bash -c "cd /work/main && $command_line" &
inner=$!
# unshare passes INT and TERM by; killing it kills its namespace's first process and so all.
trap 'kill -KILL "$inner" 2>/dev/null; wait "$inner"; exit 130' INT TERM HUP
status=0
wait "$inner" || status=$?
echo "fresh root: the command ended with $status after $(($(date +%s) - started)) s"
exit "$status"
