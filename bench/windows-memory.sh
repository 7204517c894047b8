#!/usr/bin/env bash
# The 32-bit DLL's memory under 32-bit wine with a synthetic catalogue of one store that sees N
# definitions (default 20,000), served by the Linux platform-sim: the working set (at its peak and
# now) and the committed memory of a host process (exit_host) after it has loaded the library, after
# an OPEN from the cache files, after a second OPEN from them that loads beside the instance serving
# before it takes its place, and after the reload that follows the start has loaded the catalogue
# from the platform beside the instance serving and swapped it in (two catalogues at once, the
# platform's answers besides; as long as the first load from the platform). Called by
# `./run bench-windows [N]`, which builds what it needs; its own wine prefix lets the Windows tests
# run meanwhile.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
N=${1:-20000}
LINUX=$ROOT/build/release
BUILD=$ROOT/build/windows-i686
WORK=$ROOT/build/windows-memory
WINE=/usr/lib/wine/wine
WINESERVER=/usr/lib/wine/wineserver

rm -rf "$WORK"
mkdir -p "$WORK"
cd "$WORK"
STORE=$("$LINUX/bench/promoe_bench" dataset "$WORK/dataset" "$N")

export WINEPREFIX=$ROOT/build/wine-memory WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
mkdir -p "$WINEPREFIX"
"$WINESERVER" -k >/dev/null 2>&1 || true
"$WINESERVER" -p >/dev/null 2>&1 || { echo "wineserver did not start" >&2; exit 1; }
trap '"$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
/usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1

"$LINUX/tools/platform-sim/platform-sim" --data "$WORK/dataset" --token sim-token >sim.out 2>sim.err &
SIM_PID=$!
trap 'kill "$SIM_PID" 2>/dev/null || true; "$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
PORT=
for _ in $(seq 300); do
  if read -r line <sim.out && [[ $line =~ ^listening\ on\ 127\.0\.0\.1:([0-9]+)$ ]]; then PORT=${BASH_REMATCH[1]}; break; fi
  sleep 0.1
done
[ -n "$PORT" ] || { echo "platform-sim did not start" >&2; cat sim.err >&2; exit 1; }

parameters() { # StartReloadDelaySec
  echo "<Driver><Parameters><MorbelinHost>http://127.0.0.1:$PORT</MorbelinHost>
<MorbelinEnvironment>bench</MorbelinEnvironment><MorbelinBearer>sim-token</MorbelinBearer><Store>$STORE</Store>
<NrPastDaysLoaded>30</NrPastDaysLoaded><NrRetry>0</NrRetry><StartReloadDelaySec>$1</StartReloadDelaySec>
<LoadConfigTimeoutSec>3600</LoadConfigTimeoutSec><InstanceName>BENCH</InstanceName><EngineTrace>off</EngineTrace>
</Parameters></Driver>"
}

run_host() { # directory, steps...: prints the host's memory lines
  local dir=$1; shift
  prepare_host "$dir"
  (cd "$dir" && "$WINE" exit_host.exe ZRIN_PROMOE_10.dll "$@" >host.out 2>host.err) ||
    { echo "exit_host failed in $dir" >&2; tail -n 5 "$dir/host.out" "$dir/host.err" >&2; exit 1; }
  tr -d '\r' <"$dir/host.out" | grep -E '^== (memory|OPEN)'
}
prepare_host() { # directory
  mkdir -p "$1"
  cp "$BUILD/src/ZRIN_PROMOE_10.dll" "$BUILD/src/exit_host.exe" "$1/"
  parameters 86400 >"$1/params.xml"
  parameters 1 >"$1/params-reload.xml"
}

echo "== $N definitions: OPEN from the platform (makes the cache files)"
start=$SECONDS
run_host "$WORK/platform" memory open=params.xml memory
load_seconds=$((SECONDS - start))
echo "   ($load_seconds s)"

echo "== OPEN from the cache files"
mkdir -p "$WORK/cache"
cp -r "$WORK/platform"/PEFilesCache* "$WORK/cache/"
run_host "$WORK/cache" memory open=params.xml memory

echo "== OPEN from the cache files twice: the second loads beside the first"
mkdir -p "$WORK/twice"
cp -r "$WORK/platform"/PEFilesCache* "$WORK/twice/"
run_host "$WORK/twice" open=params.xml memory open=params.xml memory

echo "== OPEN from the cache files, then the reload after the start beside it (swapped in)"
dir=$WORK/reload
prepare_host "$dir"
cp -r "$WORK/platform"/PEFilesCache* "$dir/"
(cd "$dir" && exec "$WINE" exit_host.exe ZRIN_PROMOE_10.dll open=params-reload.xml memory await=swapped memory \
  >host.out 2>host.err) &
HOST_PID=$!
swapped() { grep -q -F "Replaced PE Instance" "$dir/LogFiles/PromoEngine"/kIN_PROMOE_*.log 2>/dev/null; }
for _ in $(seq $((load_seconds * 30 + 600))); do swapped && break; sleep 0.1; done
swapped || { echo "the reload did not swap its catalogue in" >&2; kill "$HOST_PID"; exit 1; }
touch "$dir/swapped"
wait "$HOST_PID" || { echo "exit_host failed in $dir" >&2; tail -n 5 "$dir/host.out" "$dir/host.err" >&2; exit 1; }
tr -d '\r' <"$dir/host.out" | grep -E '^== (memory|OPEN)'
