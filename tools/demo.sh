#!/usr/bin/env bash
# Evaluates the sample baskets through the command line, as a point-of-sale server would through the
# library, against the platform simulator serving the sample chain of examples/platform. Runs in a
# scratch working directory, build/demo: the first OPEN loads the catalogue from the platform and
# leaves its cache files there; the second run starts from those cache files; the third keeps the
# library loaded while the platform changes a promotion and pushes a reload notification over
# WebSocket, and evaluates the same basket before and after. Called by `./run demo [DATASET]`
# after the build; PROMOE_BUILD names another build directory (default build/release).
#
#   tools/demo.sh [DATASET [BASKET.xml...]]
#
# DATASET is a simulator dataset directory (default examples/platform); BASKETs default to
# examples/baskets/*.xml. The third run changes a promotion of the sample chain, so it runs only on it.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${PROMOE_BUILD:-$ROOT/build/release}
PROMOE=$BUILD/apps/promoe/promoe
SIM=$BUILD/tools/platform-sim/platform-sim
DEMO=$ROOT/build/demo
SAMPLE=$ROOT/examples/platform
DATA=$(cd "${1:-$SAMPLE}" && pwd)
[ $# -gt 0 ] && shift
if [ $# -gt 0 ]; then
  baskets=()
  for basket in "$@"; do baskets+=("$(cd "$(dirname "$basket")" && pwd)/$(basename "$basket")"); done
else
  baskets=("$ROOT"/examples/baskets/*.xml)
fi

for binary in "$PROMOE" "$SIM"; do
  [ -x "$binary" ] || { echo "demo: $binary not built; run ./run build first" >&2; exit 1; }
done

# The library keeps its cache and log directories under the current directory.
rm -rf "$DEMO"
mkdir -p "$DEMO/answers"
cd "$DEMO"

"$PROMOE" check "$DATA" || echo "demo: the dataset has the faults above; going on" >&2
"$SIM" --data "$DATA" --token sim-token >platform-sim.out 2>platform-sim.err &
SIM_PID=$!
trap 'kill "$SIM_PID" 2>/dev/null; wait "$SIM_PID" 2>/dev/null || true' EXIT

PORT=
for _ in $(seq 100); do
  if read -r line <platform-sim.out && [[ $line =~ ^listening\ on\ 127\.0\.0\.1:([0-9]+)$ ]]; then
    PORT=${BASH_REMATCH[1]}
    break
  fi
  kill -0 "$SIM_PID" 2>/dev/null || break
  sleep 0.1
done
[ -n "$PORT" ] || { echo "demo: platform-sim did not start:" >&2; cat platform-sim.err >&2; exit 1; }

# Every key of examples/params.xml, pointed at the simulator and serving every store of the dataset.
STORES=$(grep -io '"code": *"[^"]*"' "$DATA/kStore.json" | sed 's/.*: *"\(.*\)"/\1/' | paste -sd';')
cat >params.xml <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Driver>
  <Parameters>
    <MorbelinHost>http://127.0.0.1:$PORT</MorbelinHost>
    <MorbelinEnvironment>demo</MorbelinEnvironment>
    <MorbelinBearer>sim-token</MorbelinBearer>
    <Store>$STORES</Store>
    <NrPastDaysLoaded>30</NrPastDaysLoaded>
    <NrRetry>3</NrRetry>
    <LoadOldCampaigns>0</LoadOldCampaigns>
    <CumulativeLogicOnBenefit>1</CumulativeLogicOnBenefit>
    <EnablePromoChoices>0</EnablePromoChoices>
    <SaveClusterCacheToFile>1</SaveClusterCacheToFile>
    <LoadTestPromo>0</LoadTestPromo>
    <PromoEngineTestInstance>0</PromoEngineTestInstance>
    <InstanceName>POS-DEMO-01</InstanceName>
    <QEBPort>7010</QEBPort>
    <EnableLoyaltyCustomerCrmService>0</EnableLoyaltyCustomerCrmService>
    <EnableMorbelinClientLog>0</EnableMorbelinClientLog>
    <EnableWSSLog>0</EnableWSSLog>
    <WSSUrl></WSSUrl>
    <WSSTLS></WSSTLS>
    <WSSLogFileName></WSSLogFileName>
    <StartReloadDelaySec>3600</StartReloadDelaySec>
    <MorbelinDownNoRetryIntervalSec>1800</MorbelinDownNoRetryIntervalSec>
    <LoadConfigTimeoutSec>600</LoadConfigTimeoutSec>
    <LookupTimeoutSec>5</LookupTimeoutSec>
    <LookupBackOffSec>10</LookupBackOffSec>
    <SmartProcessCustomView>1</SmartProcessCustomView>
    <EnableCartLinePreOrder>0</EnableCartLinePreOrder>
    <EnableCartLineRowSplit>0</EnableCartLineRowSplit>
    <CartLineRowSplitMaxLines>10000</CartLineRowSplitMaxLines>
    <LogDirectoryMaxSizeMB>1024</LogDirectoryMaxSizeMB>
    <EngineTrace>full</EngineTrace>
  </Parameters>
</Driver>
EOF

"$PROMOE" version
echo "Platform simulator on 127.0.0.1:$PORT serving $DATA."
echo

echo "== First run: OPEN loads the catalogue from the platform =="
"$PROMOE" apply --params params.xml --summary "${baskets[@]}"
echo "Cache files written by the load: $(find PEFilesCache -type f | wc -l) in $DEMO/PEFilesCache/"
echo

for basket in "${baskets[@]}"; do
  "$PROMOE" apply --params params.xml "$basket" >"answers/$(basename "$basket" .xml).answer.xml"
done
# A sample whose campaigns have all ended, or whose data no longer match its baskets, still answers
# every call: only the answers show that nothing applied.
if ! grep -lq "<PromosApplied><Promotion>" answers/*.answer.xml; then
  echo "demo: no promotion applied to any basket; the dataset's campaigns may have ended or no longer match the baskets (see $DEMO/LogFiles/PromoEngine/)" >&2
  exit 1
fi
echo "Answers (evaluated PromoDocuments): $DEMO/answers/"
echo "Instance and reload-manager logs:   $DEMO/LogFiles/PromoEngine/"
echo "Parameters of OPEN:                 $DEMO/params.xml"
echo

echo "== Second run: OPEN starts from the cache files =="
"$PROMOE" apply --params params.xml --summary "${baskets[@]}"
echo "The start from cache files programmed a reload from the platform after a random delay; the"
echo "process ended before it was due, so the reload was dropped (see the instance log)."
echo

if [ "$DATA" != "$SAMPLE" ]; then exit 0; fi
echo "== Third run: a change on the platform reaches the next basket through a push notification =="
# A working directory of its own: this start loads from the platform, so no programmed reload is
# pending and the push is accepted at once.
LIVE=$DEMO/live
mkdir -p "$LIVE"
cd "$LIVE"
ADMIN=http://127.0.0.1:$PORT/_admin
BASKET=$ROOT/examples/baskets/grocery.xml

source "$ROOT/tools/push-wait.sh"
evaluate() { # prints the session's answer for one basket
  echo "$1" >&"${SESSION[1]}"
  local line
  while IFS= read -r -t 30 -u "${SESSION[0]}" line && [ -n "$line" ]; do echo "$line"; done
}

coproc SESSION { "$PROMOE" session --params "$DEMO/params.xml" --summary 2>session.err; }
evaluate "$BASKET"
echo
wait_for 20 "the reload subscription on the platform's notification service" subscribed
echo "The library subscribed to PromoEngineReload on ws://127.0.0.1:$PORT/demo/ws (address from GetSystemInfo)."

cp -r "$ROOT/examples/platform" "$DEMO/platform-changed"
sed -i -e '/"code": "WEEKEND-FRUIT-15"/,/"percentage": 15/{s/Weekend fruit -15%/Weekend fruit -30%/;s/"percentage": 15/"percentage": 30/}' \
  "$DEMO/platform-changed/kPromoDefinition.json"
curl -fsS -X POST -d "{\"dir\": \"$DEMO/platform-changed\"}" "$ADMIN/data" >/dev/null
echo "The platform now gives 30% off weekend fruit instead of 15%, and pushes a reload for store S001."
curl -fsS -X POST -d '{"service": "PromoEngineReload", "stores": ["S001"], "randomDelay": 0}' "$ADMIN/push" >/dev/null
wait_for 20 "the reloaded catalogue to be swapped in" swapped
echo "Reloaded in the background and swapped in; no RELOAD call. The same basket again:"
echo
evaluate "$BASKET"
exec {SESSION[1]}>&-
wait "$SESSION_PID"
echo "Session log: $LIVE/LogFiles/PromoEngine/"
