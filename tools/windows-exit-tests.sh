# The host process always ends, whatever the library's threads are doing. exit_host makes a few calls
# and returns from main with the library loaded; each case must end within 5 s (a hang is a failure)
# and its instance log must hold the lines of its last call. Sourced by test-windows.sh, whose
# simulator it uses; the caller sets ROOT, WORK, PORT and ADMIN.

EXIT_LIMIT=5

# The lines of a transaction in the instance logs of a directory, the full trace of one APPLYPROMO,
# without their stamps and the writer's GUID, and with elapsed times as N.
transaction_lines() {
  cat "$1"/kIN_PROMOE_*.log | grep -F "[$2]" | tr -d '\r' |
    sed -E 's/^[0-9: -]+- \{[^}]+\} - //; s/[0-9]+ ms$/N ms/' || true
}

exit_case() { # build dir, wine, case dir, steps...: runs exit_host in the case's directory
  local build=$1 wine=$2 dir=$3; shift 3
  cp "$build/src/ZRIN_PROMOE_10.dll" "$build/src/exit_host.exe" "$dir/"
  local start=$SECONDS rc=0
  (cd "$dir" && timeout "$EXIT_LIMIT" "$wine" exit_host.exe ZRIN_PROMOE_10.dll "$@" >host.out 2>host.err) || rc=$?
  if [ "$rc" = 124 ]; then
    echo "exit_host ${*:-(no call)} did not end within $EXIT_LIMIT s" >&2
    return 1
  fi
  if [ "$rc" != 0 ] || ! grep -q -E $'^== returning\r?$' "$dir/host.out"; then
    echo "exit_host ${*:-(no call)} failed ($rc):" >&2
    tail -n 5 "$dir/host.out" "$dir/host.err" >&2
    return 1
  fi
  echo "  ${dir##*/}: ended after $((SECONDS - start)) s"
}

# The text must be in one of the instance log's lines.
instance_log_has() { # case dir, fixed text
  if ! grep -q -F -- "$2" "$1/LogFiles/PromoEngine"/kIN_PROMOE_*.log 2>/dev/null; then
    echo "${1##*/}: the instance log lacks \"$2\"" >&2
    return 1
  fi
}

exit_tests() { # build dir, wine, name
  local build=$1 wine=$2 base=$WORK/exit-$3
  echo "== a host that returns from main ends within $EXIT_LIMIT s ($3)"
  rm -rf "$base"
  mkdir -p "$base"
  sed -e "s|https://platform.invalid|http://127.0.0.1:$PORT|" -e "s|demo-bearer-token|sim-token|" \
    "$ROOT/examples/params.xml" >"$base/params.xml"
  sed -e "s|127.0.0.1:$PORT|127.0.0.1:1|" "$base/params.xml" >"$base/params-down.xml"
  sed -e "s|<StartReloadDelaySec>[0-9]*<|<StartReloadDelaySec>1<|" "$base/params.xml" >"$base/params-reload-now.xml"
  cp "$ROOT/examples/baskets/grocery.xml" "$base/"
  local name
  for name in no-call version failed-open platform-open cache-open apply close-free slow-reload; do
    mkdir -p "$base/$name"
    cp "$base"/*.xml "$base/$name/"
  done
  # The cache files of a load from the platform, for the cases that start from them.
  exit_case "$build" "$wine" "$base/platform-open" open=params.xml
  instance_log_has "$base/platform-open" "Remove Temp Cache Files"
  for name in cache-open apply close-free slow-reload; do
    cp -r "$base/platform-open"/PEFilesCache* "$base/$name/"
  done

  exit_case "$build" "$wine" "$base/no-call"
  exit_case "$build" "$wine" "$base/version" version
  exit_case "$build" "$wine" "$base/failed-open" open=params-down.xml
  grep -q -E $'^== OPEN -1\r?$' "$base/failed-open/host.out" || { echo "the OPEN did not fail" >&2; return 1; }
  instance_log_has "$base/failed-open" "Load Config FAILED"
  # The reload programmed after a start from the cache files sleeps for up to an hour.
  exit_case "$build" "$wine" "$base/cache-open" open=params.xml
  instance_log_has "$base/cache-open" "PROGRAMMED RELOAD PROMOE AFTER START"
  # The full trace of the transaction, every line of it, as the Linux library writes it.
  exit_case "$build" "$wine" "$base/apply" open=params.xml apply=grocery.xml
  # Nothing may be lost or reordered; a write the system cut short at the exit may be written again
  # (README, Windows), so a line of the transaction may stand twice.
  local id
  id=$(tr -d '\r' <"$base/grocery.xml" | sed -n 's|.*<Id>\([^<]*\)</Id>.*|\1|p' | head -1)
  transaction_lines "$WORK/linux/LogFiles/PromoEngine" "$id" >"$base/apply/expected-lines.txt"
  transaction_lines "$base/apply/LogFiles/PromoEngine" "$id" >"$base/apply/logged-lines.txt"
  if [ ! -s "$base/apply/expected-lines.txt" ] ||
    ! awk -f "$ROOT/tools/log-holds-lines.awk" "$base/apply/expected-lines.txt" "$base/apply/logged-lines.txt" >&2; then
    echo "the instance log does not hold the lines of the transaction as the Linux library wrote them" >&2
    return 1
  fi
  exit_case "$build" "$wine" "$base/close-free" open=params.xml close free
  instance_log_has "$base/close-free" "PROGRAMMED RELOAD PROMOE AFTER START"
  # The reload programmed after the start begins at once, and with RELOAD's its load waits on the
  # platform's answer (10 s) when the host returns.
  curl -fsS -X POST -d '{"kind": "delay", "ms": 10000, "target": "kPromoLink"}' "$ADMIN/fault" >/dev/null
  exit_case "$build" "$wine" "$base/slow-reload" open=params-reload-now.xml reload sleep=1000
  curl -fsS -X POST -d '{"kind": "none", "target": "kPromoLink"}' "$ADMIN/fault" >/dev/null
  instance_log_has "$base/slow-reload" "[lTempPromoE] New PE Instance Created"
}
