#!/bin/sh
# Runs a test binary in a network namespace of its own, with a throwaway PostgreSQL cluster started
# there, so that the test may drop its server's packets without touching anyone else's. Exits 77
# (a skip) where that is not allowed: it needs root for unshare -n and nft.
set -u
skip=77
test_binary=$1

if [ "$(id -u)" -ne 0 ] || ! command -v pg_virtualenv >/dev/null || ! unshare -n nft list tables >/dev/null 2>&1; then
  echo "skipped: needs root, pg_virtualenv, unshare -n and nft"
  exit $skip
fi

dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
# The test's own sessions come over a socket of this directory, which the drop rule does not
# touch; a directory of its own also keeps it apart from any outer cluster of the same port.
cat >"$dir/pg_hba.conf" <<'HBA'
local all all trust
host all all 127.0.0.1/32 scram-sha-256
host all all ::1/128 scram-sha-256
HBA
chown -R postgres "$dir"

unshare -n sh -c 'ip link set lo up && exec pg_virtualenv -t -o "unix_socket_directories=$1" -o "hba_file=$1/pg_hba.conf" "$2"' \
  sh "$dir" "$test_binary"
