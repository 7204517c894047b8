#!/usr/bin/env bash
# The Windows library under test, after `./run build --windows`: both export tables, then for each
# architecture (the 32-bit DLL under 32-bit wine, the product; its 64-bit twin under wine64) the
# document, engine and benefits programs, a C host that loads the DLL by ordinal (BSTR in and out,
# FreeLibrary at the end), promoe.exe whose APPLYPROMO answers on the sample baskets must equal the
# Linux library's, both loading the catalogue from the Linux platform-sim, a push notification from
# the simulator that reloads the library inside a running promoe.exe session, a platform that accepts
# every request and never answers holding OPEN no longer than its load deadline, and hosts that return
# from main after each kind of call and must end within seconds. Called by `./run test-windows
# [i686|x86_64]`, which names one architecture or none for both.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
LINUX=$ROOT/build/release
WORK=$ROOT/build/windows-test
ARCHES=("$@")
[ ${#ARCHES[@]} -gt 0 ] || ARCHES=(i686 x86_64)
WINESERVER=/usr/lib/wine/wineserver

build_of() { echo "$ROOT/build/windows-$1"; }
# Debian's loaders: wine for 32-bit programs (wine32:i386), wine64 for 64-bit ones.
wine_of() { if [ "$1" = i686 ]; then echo /usr/lib/wine/wine; else echo /usr/lib/wine/wine64; fi; }

for arch in "${ARCHES[@]}"; do
  "$ROOT/tests/host/windows/check_exports.sh" "$arch-w64-mingw32-objdump" "$(build_of "$arch")/src/ZRIN_PROMOE_10.dll"
done
if [[ " ${ARCHES[*]} " == *" i686 "* ]]; then
  grep -q 'large address aware' <<<"$(i686-w64-mingw32-objdump -p "$(build_of i686)/src/ZRIN_PROMOE_10.dll")" ||
    { echo "the 32-bit DLL is not marked large-address-aware" >&2; exit 1; }
fi

rm -rf "$WORK"
mkdir -p "$WORK/linux"
# One 64-bit prefix runs the programs of both architectures (its syswow64 holds the 32-bit system
# DLLs), and one wineserver serves them all: each would otherwise start and stop its own. Its output
# goes to /dev/null: a wineserver started implicitly keeps the caller's pipe open.
export WINEPREFIX=$ROOT/build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
mkdir -p "$WINEPREFIX"  # the wineserver starts in the prefix, which wineboot makes only later
"$WINESERVER" -k >/dev/null 2>&1 || true  # one left by an interrupted run would refuse to make room
"$WINESERVER" -p >/dev/null 2>&1 || { echo "wineserver did not start" >&2; exit 1; }
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
[ -d "$WINEPREFIX/drive_c/windows/syswow64" ] || { echo "the wine prefix cannot run 32-bit programs" >&2; exit 1; }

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
ADMIN=http://127.0.0.1:$PORT/_admin

sim_params() { # output file: the sample Parameters pointed at the simulator
  sed -e "s|https://platform.invalid|http://127.0.0.1:$PORT|" -e "s|demo-bearer-token|sim-token|" \
    "$ROOT/examples/params.xml" >"$1"
}
sim_params linux/params.xml
grep -q "127.0.0.1:$PORT" linux/params.xml || { echo "examples/params.xml names no loopback platform" >&2; exit 1; }
cp "$ROOT"/examples/baskets/*.xml linux/
baskets=$(cd linux && ls *.xml | grep -v '^params.xml$')
(cd linux && "$LINUX/apps/promoe/promoe" apply --params params.xml $baskets >answers.xml)

# The suites that need no Linux-only helper. The C runtime of Windows knows no daylight-saving rules in
# TZ: the two tests that set such rules run on Linux only. The many-triggers test bounds its time in
# seconds, a figure of the native build that emulation on a shared machine does not keep.
linux_only_tests=PromoDocumentReader.DatesWithOffsetAreTakenToUtc:PromoDocumentWriter.DatesCarryTheLocalOffsetOfTheirMoment
linux_only_tests+=:ApplyPromoManyTriggers.CostAndTraceGrowLinearlyWithTheTriggers
test_programs() { # arch
  local suite
  for suite in document engine benefits; do
    echo "== test_$suite ($1)"
    (cd "$(build_of "$1")/tests" &&
      timeout 600 "$(wine_of "$1")" "test_$suite.exe" --gtest_brief=1 "--gtest_filter=-$linux_only_tests")
  done
}

c_host() { # arch, directory
  echo "== C host ($1)"
  cp "$(build_of "$1")/src/ZRIN_PROMOE_10.dll" "$(build_of "$1")/src/c_host.exe" "$2/"
  (cd "$2" && timeout 120 "$(wine_of "$1")" c_host.exe ZRIN_PROMOE_10.dll params.xml $baskets >c_host.out) ||
    { echo "the C host failed" >&2; tail -20 "$2/c_host.out" >&2; return 1; }
  grep -q -E $'^== unloaded\r?$' "$2/c_host.out" || { echo "the C host did not unload the library" >&2; return 1; }
}

# A basket without a delivery date gets the moment of its evaluation: those stamps are left out.
comparable() { tr -d '\r' <"$1" | sed "s|<DeliveryDateTime>$(date +%Y-%m-%d)T[^<]*<|<DeliveryDateTime>now<|g"; }
same_answers() { # arch, directory
  echo "== APPLYPROMO answers of the Linux and Windows libraries ($1)"
  cp "$(build_of "$1")/apps/promoe/promoe.exe" "$2/"
  (cd "$2" && rm -rf PEFilesCache* && timeout 120 "$(wine_of "$1")" promoe.exe apply --params params.xml $baskets >answers.xml)
  if ! diff <(comparable linux/answers.xml) <(comparable "$2/answers.xml") >"$2/answers.diff"; then
    echo "the answers differ:" >&2
    head -40 "$2/answers.diff" >&2
    return 1
  fi
  echo "same answers on $(echo $baskets | wc -w) baskets"
}

hung_platform() { # arch, directory
  echo "== a platform that accepts every request and never answers holds OPEN no longer than its load deadline ($1)"
  mkdir -p "$2/hung"
  sed -e "s|<LoadConfigTimeoutSec>[0-9]*<|<LoadConfigTimeoutSec>4<|" "$2/params.xml" >"$2/hung/params.xml"
  cp "$(build_of "$1")/apps/promoe/promoe.exe" "$(build_of "$1")/src/ZRIN_PROMOE_10.dll" "$2/hung/"
  curl -fsS -X POST -d '{"kind": "delay", "ms": 600000}' "$ADMIN/fault" >/dev/null
  local start elapsed_ms
  start=$(date +%s%N)
  (cd "$2/hung" && timeout 120 "$(wine_of "$1")" promoe.exe loaded-data --params params.xml >loaded.out 2>loaded.err) || true
  elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
  curl -fsS -X POST "$ADMIN/reset" >/dev/null
  grep -q "Load Config DEADLINE of LoadConfigTimeoutSec \[4\] sec PASSED" "$2"/hung/LogFiles/PromoEngine/kIN_PROMOE_*.log ||
    { echo "the load did not end at its deadline" >&2; return 1; }
  # The deadline and the end of the process; the rest is the margin of emulation on a shared machine.
  [ "$elapsed_ms" -lt 9000 ] || { echo "OPEN and the end took $elapsed_ms ms with a load deadline of 4 s" >&2; return 1; }
  echo "OPEN and the end of the process took $elapsed_ms ms with a load deadline of 4 s"
}

source "$ROOT/tools/push-wait.sh"
unsubscribed() { ! subscribed; }
push_reload() { # arch, directory
  echo "== a push notification reloads the Windows library without a RELOAD call ($1)"
  curl -fsS -X POST -d "{\"dir\": \"$ROOT/examples/platform\"}" "$ADMIN/data" >/dev/null
  mkdir -p "$2/live"
  cp "$2/params.xml" "$2/grocery.xml" "$(build_of "$1")/apps/promoe/promoe.exe" "$(build_of "$1")/src/ZRIN_PROMOE_10.dll" "$2/live/"
  (
    cd "$2/live"
    evaluate() { # the session's answer to one basket, up to its empty line
      echo grocery.xml >&"${SESSION[1]}"
      local line
      while IFS= read -r -t 60 -u "${SESSION[0]}" line && [ "${line%$'\r'}" != "" ]; do echo "$line"; done
    }
    # The subscriptions of earlier sessions and hosts are gone first, so that this one's is the one seen.
    wait_for 30 "earlier subscriptions to end" unsubscribed
    coproc SESSION { "$(wine_of "$1")" promoe.exe session --params params.xml 2>session.err; }
    before=$(evaluate)
    wait_for 30 "the reload subscription" subscribed
    curl -fsS -X POST -d "{\"dir\": \"$WORK/platform-changed\"}" "$ADMIN/data" >/dev/null
    curl -fsS -X POST -d '{"service": "PromoEngineReload", "stores": ["S001"], "randomDelay": 0}' "$ADMIN/push" >/dev/null
    wait_for 30 "the reloaded catalogue to be swapped in" swapped
    after=$(evaluate)
    exec {SESSION[1]}>&-
    wait "$SESSION_PID" || true
    [ "$before" != "$after" ] || { echo "the answer did not change after the push" >&2; exit 1; }
  )
  curl -fsS -X POST -d "{\"dir\": \"$ROOT/examples/platform\"}" "$ADMIN/data" >/dev/null
  echo "the answer changed after the push reload"
}
cp -r "$ROOT/examples/platform" "$WORK/platform-changed"
sed -i -e '/"code": "WEEKEND-FRUIT-15"/,/"percentage": 15/{s/"percentage": 15/"percentage": 30/}' \
  "$WORK/platform-changed/kPromoDefinition.json"

source "$ROOT/tools/windows-exit-tests.sh"

part_times=
timed() { # label, command...: runs the command and notes its seconds
  local label=$1 start=$SECONDS; shift
  "$@"
  part_times+=" $label $((SECONDS - start))"
}
for arch in "${ARCHES[@]}"; do
  dir=$WORK/windows-$arch
  mkdir -p "$dir"
  sim_params "$dir/params.xml"
  cp "$ROOT"/examples/baskets/*.xml "$dir/"
  start=$SECONDS part_times=
  timed programs test_programs "$arch"
  timed c-host c_host "$arch" "$dir"
  timed answers same_answers "$arch" "$dir"
  timed hung hung_platform "$arch" "$dir"
  timed push push_reload "$arch" "$dir"
  timed exit exit_tests "$(build_of "$arch")" "$(wine_of "$arch")" "$arch"
  echo "== $arch: $((SECONDS - start)) s (seconds of each part:$part_times)"
done
