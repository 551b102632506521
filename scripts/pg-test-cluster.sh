#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the repository tests, on 127.0.0.1.
#
#   scripts/pg-test-cluster.sh start DIR   starts a cluster in DIR (made if
#                                          missing) and writes DIR/env, the
#                                          VELKOR_PG_* variables to source
#   scripts/pg-test-cluster.sh stop DIR    stops it and removes DIR
#
# The server never runs as root: under root it runs as the postgres system
# user. The test login's password holds ";", "}", "{" and "=" on purpose: it
# must pass through the ODBC connection string untouched. The login may create
# roles: the password tests log in as roles of their own.
set -euo pipefail

cmd=${1:?usage: $0 start|stop DIR}
dir=${2:?usage: $0 start|stop DIR}

find_bin() {
  local name=$1 found
  found=$(ls -d /usr/lib/postgresql/*/bin/"$name" 2>/dev/null | sort -V | tail -n 1 || true)
  [ -n "$found" ] || found=$(command -v "$name" || true)
  [ -n "$found" ] || { echo "pg-test-cluster: $name not found (install postgresql)" >&2; exit 1; }
  echo "$found"
}

as_server_user=()
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || { echo "pg-test-cluster: no postgres system user" >&2; exit 1; }
  as_server_user=(runuser -u postgres --)
fi
run() { "${as_server_user[@]}" "$@"; }

port_in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

start() {
  local initdb pg_ctl psql port password
  initdb=$(find_bin initdb)
  pg_ctl=$(find_bin pg_ctl)
  psql=$(find_bin psql)

  mkdir -p "$dir"
  chmod 755 "$dir"
  [ ${#as_server_user[@]} -eq 0 ] || chown postgres: "$dir"
  run "$initdb" -D "$dir/data" -U postgres --auth-local=trust --auth-host=scram-sha-256 \
    -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; exit 1; }

  # Several test runs may share the machine: take the first port nobody
  # answers on, and try the next one when the server still cannot bind it.
  # No autovacuum: its workers hold the test databases, and the test login may
  # not end them when a test drops its database.
  for port in $(seq 55432 55531); do
    port_in_use "$port" && continue
    if run "$pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
         -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c autovacuum=off" \
         start >/dev/null 2>&1; then
      break
    fi
    port=
  done
  [ -n "${port:-}" ] || { echo "pg-test-cluster: could not start the server" >&2; cat "$dir/server.log" >&2; exit 1; }

  password='Pa;ss}w{o=rd'
  run "$psql" -h "$dir" -p "$port" -U postgres -d postgres -v ON_ERROR_STOP=1 -q \
    -v pw="$password" >/dev/null <<'SQL'
CREATE ROLE velkor LOGIN CREATEDB CREATEROLE PASSWORD :'pw';
CREATE DATABASE velkor OWNER velkor;
SQL

  {
    printf 'export VELKOR_PG_HOST=127.0.0.1\n'
    printf 'export VELKOR_PG_PORT=%s\n' "$port"
    printf 'export VELKOR_PG_USER=velkor\n'
    printf 'export VELKOR_PG_PASSWORD=%q\n' "$password"
    printf 'export VELKOR_PG_DATABASE=velkor\n'
  } >"$dir/env"
}

stop() {
  [ -d "$dir/data" ] && run "$(find_bin pg_ctl)" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}

case $cmd in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
