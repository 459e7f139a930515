#!/usr/bin/env bash
# Runs a command next to a private Firebird server on 127.0.0.1: its own root folder, security
# database and port, so the machine's own Firebird set-up is never touched. The SYSDBA password comes
# from WEX_TEST_SYSDBA_PASSWORD or is made up for this run; it is handed to the command in the
# environment only. The server is stopped by its PID when the command ends.
set -euo pipefail

fbroot=/usr/lib/x86_64-linux-gnu/firebird/3.0
server=/usr/sbin/firebird
if [ ! -x "$server" ]; then
  echo "with-private-server: $server is missing (package firebird3.0-server)" >&2
  exit 1
fi

work=$(mktemp -d /tmp/wex-fbsrv.XXXXXX)
pid=""
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    # The server may linger over its shutdown; it holds nothing we keep, so end it after a grace time.
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

port=${WEX_TEST_SERVER_PORT:-$((30000 + RANDOM % 20000))}
password=${WEX_TEST_SYSDBA_PASSWORD:-$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 16)}

mkdir -p "$work/root/intl" "$work/lock" "$work/data"
for x in plugins UDF firebird.msg plugins.conf lib; do
  [ -e "$fbroot/$x" ] && ln -s "$fbroot/$x" "$work/root/$x"
done
cp "$fbroot/intl/libfbintl.so" "$work/root/intl/"   # a symlink here loses WIN1252
[ -e "$fbroot/intl/fbintl.conf" ] && cp "$fbroot/intl/fbintl.conf" "$work/root/intl/"
cp /var/lib/firebird/3.0/system/security3.fdb "$work/security3.fdb"
cat > "$work/root/firebird.conf" <<CONF
ServerMode = Super
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $work/security3.fdb
CONF

export FIREBIRD="$work/root" FIREBIRD_LOCK="$work/lock"
printf "create or alter user SYSDBA password '%s';\ncommit;\n" "$password" \
  | isql-fb -q -user SYSDBA "$work/security3.fdb" >/dev/null

"$server" > "$work/server.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null && break
  sleep 0.1
done
if ! (exec 3<>/dev/tcp/127.0.0.1/"$port") 2>/dev/null; then
  echo "with-private-server: the server did not start" >&2
  cat "$work/server.log" >&2
  exit 1
fi

# The client side uses the machine's own configuration and lock folder again.
unset FIREBIRD FIREBIRD_LOCK
export WEX_TEST_SERVER="127.0.0.1/$port" WEX_TEST_SERVER_DATA="$work/data" WEX_TEST_SYSDBA_PASSWORD="$password"
set +e
"$@"
rc=$?
set -e
exit $rc
