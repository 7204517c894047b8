#!/usr/bin/env bash
# The Windows library under test, after `./run build --windows`: the 32-bit DLL's export table, and
# under wine64 the 64-bit twin loaded by a C host (by ordinal, BSTR in and out, FreeLibrary at the end)
# and by promoe.exe, whose APPLYPROMO answers on the sample baskets must equal the Linux library's,
# both loading the catalogue from the Linux platform-sim; a platform that accepts and never answers
# holds OPEN no longer than its load deadline; and a push notification from the simulator reloads the
# Windows library inside a running promoe.exe session. Called by `./run test-windows`.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WIN64=$ROOT/build/windows-x86_64
WIN32=$ROOT/build/windows-i686
LINUX=$ROOT/build/release
WORK=$ROOT/build/windows-test
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

"$ROOT/tests/host/windows/check_exports.sh" i686-w64-mingw32-objdump "$WIN32/src/ZRIN_PROMOE_10.dll"
"$ROOT/tests/host/windows/check_exports.sh" x86_64-w64-mingw32-objdump "$WIN64/src/ZRIN_PROMOE_10.dll"

rm -rf "$WORK"
mkdir -p "$WORK/linux" "$WORK/windows"
# One wineserver for every program: each would otherwise start and stop its own. Its output goes to
# /dev/null: a wineserver started implicitly keeps the caller's pipe open.
export WINEPREFIX=$ROOT/build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"  # the wineserver starts in the prefix, which wineboot makes only later
"$WINESERVER" -k >/dev/null 2>&1 || true  # one left by an interrupted run would refuse to make room
"$WINESERVER" -p >/dev/null 2>&1 || { echo "wineserver did not start" >&2; exit 1; }
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
"$WINE" wineboot --init >/dev/null 2>&1

cd "$WORK"
"$LINUX/tools/platform-sim/platform-sim" --data "$ROOT/examples/platform" --token sim-token >sim.out 2>sim.err &
SIM_PID=$!
trap 'kill "$SIM_PID" 2>/dev/null || true; "$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
PORT=
for _ in $(seq 100); do
  if read -r line <sim.out && [[ $line =~ ^listening\ on\ 127\.0\.0\.1:([0-9]+)$ ]]; then PORT=${BASH_REMATCH[1]}; break; fi
  sleep 0.1
done
[ -n "$PORT" ] || { echo "platform-sim did not start" >&2; cat sim.err >&2; exit 1; }

for side in linux windows; do
  sed -e "s|https://platform.invalid|http://127.0.0.1:$PORT|" -e "s|demo-bearer-token|sim-token|" \
    "$ROOT/examples/params.xml" >"$side/params.xml"
  cp "$ROOT"/examples/baskets/*.xml "$side/"
done
grep -q "127.0.0.1:$PORT" linux/params.xml || { echo "examples/params.xml names no loopback platform" >&2; exit 1; }
baskets=$(cd linux && ls *.xml | grep -v '^params.xml$')

# The suites that need no Linux-only helper. The C runtime of Windows knows no daylight-saving rules in
# TZ: the two tests that set such rules run on Linux only. The many-triggers test bounds its time in
# seconds, a figure of the native build that emulation on a shared machine does not keep.
linux_only_tests=PromoDocumentReader.DatesWithOffsetAreTakenToUtc:PromoDocumentWriter.DatesCarryTheLocalOffsetOfTheirMoment
linux_only_tests+=:ApplyPromoManyTriggers.CostAndTraceGrowLinearlyWithTheTriggers
for suite in document engine benefits; do
  echo "== test_$suite under wine64"
  (cd "$WIN64/tests" && timeout 600 "$WINE" "test_$suite.exe" --gtest_brief=1 "--gtest_filter=-$linux_only_tests")
done

echo "== C host under wine64"
cp "$WIN64/src/ZRIN_PROMOE_10.dll" "$WIN64/src/c_host.exe" windows/
(cd windows && timeout 120 "$WINE" c_host.exe ZRIN_PROMOE_10.dll params.xml $baskets >c_host.out) ||
  { echo "the C host failed" >&2; tail -20 windows/c_host.out >&2; exit 1; }
tr -d '\r' <windows/c_host.out | grep -q '^== unloaded$' || { echo "the C host did not unload the library" >&2; exit 1; }

echo "== APPLYPROMO answers of the Linux and Windows libraries"
(cd linux && "$LINUX/apps/promoe/promoe" apply --params params.xml $baskets >answers.xml)
cp "$WIN64/apps/promoe/promoe.exe" windows/
(cd windows && rm -rf PEFilesCache* && timeout 120 "$WINE" promoe.exe apply --params params.xml $baskets >answers.xml)
# A basket without a delivery date gets the moment of its evaluation: those stamps are left out.
comparable() { tr -d '\r' <"$1" | sed "s|<DeliveryDateTime>$(date +%Y-%m-%d)T[^<]*<|<DeliveryDateTime>now<|g"; }
if ! diff <(comparable linux/answers.xml) <(comparable windows/answers.xml) >answers.diff; then
  echo "the answers differ:" >&2
  head -40 answers.diff >&2
  exit 1
fi
echo "same answers on $(echo $baskets | wc -w) baskets"

echo "== a platform that accepts every request and never answers holds OPEN no longer than its load deadline"
ADMIN=http://127.0.0.1:$PORT/_admin
mkdir -p windows/hung
sed -e "s|<LoadConfigTimeoutSec>[0-9]*<|<LoadConfigTimeoutSec>4<|" windows/params.xml >windows/hung/params.xml
cp "$WIN64/apps/promoe/promoe.exe" "$WIN64/src/ZRIN_PROMOE_10.dll" windows/hung/
curl -fsS -X POST -d '{"kind": "delay", "ms": 600000}' "$ADMIN/fault" >/dev/null
start=$(date +%s%N)
(cd windows/hung && timeout 120 "$WINE" promoe.exe loaded-data --params params.xml >loaded.out 2>loaded.err) || true
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
curl -fsS -X POST "$ADMIN/reset" >/dev/null
grep -q "Load Config DEADLINE of LoadConfigTimeoutSec \[4\] sec PASSED" windows/hung/LogFiles/PromoEngine/kIN_PROMOE_*.log ||
  { echo "the load did not end at its deadline" >&2; exit 1; }
# The deadline and the end of the process; the rest is the margin of emulation on a shared machine.
[ "$elapsed_ms" -lt 9000 ] || { echo "OPEN and the end took $elapsed_ms ms with a load deadline of 4 s" >&2; exit 1; }
echo "OPEN and the end of the process took $elapsed_ms ms with a load deadline of 4 s"

echo "== a push notification reloads the Windows library without a RELOAD call"
mkdir -p windows/live
cp windows/params.xml windows/grocery.xml windows/live/
cd windows/live
evaluate() { # the session's answer to one basket, up to its empty line
  echo grocery.xml >&"${SESSION[1]}"
  local line
  while IFS= read -r -t 60 -u "${SESSION[0]}" line && [ "${line%$'\r'}" != "" ]; do echo "$line"; done
}
source "$ROOT/tools/push-wait.sh"
cp "$WIN64/apps/promoe/promoe.exe" "$WIN64/src/ZRIN_PROMOE_10.dll" .
coproc SESSION { "$WINE" promoe.exe session --params params.xml 2>session.err; }
before=$(evaluate)
wait_for 30 "the reload subscription" subscribed
cp -r "$ROOT/examples/platform" "$WORK/platform-changed"
sed -i -e '/"code": "WEEKEND-FRUIT-15"/,/"percentage": 15/{s/"percentage": 15/"percentage": 30/}' \
  "$WORK/platform-changed/kPromoDefinition.json"
curl -fsS -X POST -d "{\"dir\": \"$WORK/platform-changed\"}" "$ADMIN/data" >/dev/null
curl -fsS -X POST -d '{"service": "PromoEngineReload", "stores": ["S001"], "randomDelay": 0}' "$ADMIN/push" >/dev/null
wait_for 30 "the reloaded catalogue to be swapped in" swapped
after=$(evaluate)
exec {SESSION[1]}>&-
wait "$SESSION_PID" || true
[ "$before" != "$after" ] || { echo "the answer did not change after the push" >&2; exit 1; }
echo "the answer changed after the push reload"
