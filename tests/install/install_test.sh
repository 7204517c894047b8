#!/usr/bin/env bash
# Installs the build tree into a scratch prefix and builds the C host of examples/c against the installed
# tree twice, with pkg-config and with find_package; each runs VERSION, OPEN on cache files of the sample
# chain, APPLYPROMO on a sample basket and CLOSE. A header compiled after a host's own #define VERSION
# must still compile. Arguments: build directory, source directory, platform-sim program.
set -euo pipefail
BUILD=$1 SOURCE=$2 SIM=$3
SCRATCH=$(mktemp -d)
trap 'kill "${SIM_PID:-0}" 2>/dev/null || true; rm -rf "$SCRATCH"' EXIT
PREFIX=$SCRATCH/prefix

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null
LIBDIR=$(dirname "$(find "$PREFIX" -name 'libZRIN_PROMOE_10.so.1' | head -1)")
[ -n "$LIBDIR" ] || { echo "libZRIN_PROMOE_10.so.1 not installed" >&2; exit 1; }
soname=$(objdump -p "$LIBDIR/libZRIN_PROMOE_10.so.1" | awk '$1 == "SONAME" { print $2 }')
[ "$soname" = libZRIN_PROMOE_10.so.1 ] || { echo "SONAME is '$soname'" >&2; exit 1; }
for file in include/ZRIN_PROMOE_10.h bin/promoe; do
  [ -e "$PREFIX/$file" ] || { echo "$file not installed" >&2; exit 1; }
done

# Cache files of the sample chain: one load from the simulator, then the platform is gone.
"$SIM" --data "$SOURCE/examples/platform" >"$SCRATCH/sim.out" 2>/dev/null &
SIM_PID=$!
for _ in $(seq 100); do grep -q listening "$SCRATCH/sim.out" && break; sleep 0.1; done
PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$SCRATCH/sim.out")
sed -e "s|https://platform.invalid|http://127.0.0.1:$PORT|" -e 's|demo-bearer-token|sim-token|' \
  "$SOURCE/examples/params.xml" >"$SCRATCH/params.xml"
"$PREFIX/bin/promoe" apply --params "$SCRATCH/params.xml" --workdir "$SCRATCH/run" --create \
  "$SOURCE/examples/baskets/grocery.xml" >/dev/null 2>"$SCRATCH/promoe.err"
kill "$SIM_PID"
wait "$SIM_PID" 2>/dev/null || true
# Without the platform, the push channel's address the load cached would only be tried until its connect
# timeout (10 s a host): the hosts here check the exports, not the push channel.
rm -f "$SCRATCH/run/PEFilesCacheStaticInfo/kWSSManager_Url.txt"
echo "<ApplyPromo>$(cat "$SOURCE/examples/baskets/grocery.xml" | sed '1d')</ApplyPromo>" >"$SCRATCH/basket.xml"

export PKG_CONFIG_PATH=$LIBDIR/pkgconfig
# shellcheck disable=SC2046
cc -std=c11 -Wall -Werror "$SOURCE/examples/c/host.c" $(pkg-config --cflags --libs ZRIN_PROMOE_10) \
  -Wl,-rpath,"$LIBDIR" -o "$SCRATCH/host_pkgconfig"
cc -std=c11 -Wall -Werror $(pkg-config --cflags ZRIN_PROMOE_10) -c "$SOURCE/examples/c/version_macro.c" \
  -o "$SCRATCH/version_macro.o"
cmake -S "$SOURCE/examples/c" -B "$SCRATCH/cmake" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$SCRATCH/cmake" >/dev/null

for host in "$SCRATCH/host_pkgconfig" "$SCRATCH/cmake/host"; do
  out=$(cd "$SCRATCH/run" && "$host" "$SCRATCH/params.xml" "$SCRATCH/basket.xml") || {
    echo "$host failed:" >&2; echo "$out" >&2; exit 1; }
  for expected in "header version 1.0.0" "VERSION returned 0" "  Result: Version 1.0.0" "OPEN returned 0" \
                  "<Handle>1</Handle><Error>False</Error>" "APPLYPROMO returned 0" "<PromoDocument>" "CLOSE returned 0"; do
    grep -qF -- "$expected" <<<"$out" || { echo "$host: '$expected' missing in:" >&2; echo "$out" >&2; exit 1; }
  done
done
echo "installed tree: header, libZRIN_PROMOE_10.so.1, promoe, pkg-config and CMake package work"
