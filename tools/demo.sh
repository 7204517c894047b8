#!/usr/bin/env bash
# Evaluates the sample baskets through the command line, as a point-of-sale server would through
# the library, in a scratch working directory under build/demo. Called by `./run demo` after the
# build; PROMOE_BUILD names another build directory (default build/release).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${PROMOE_BUILD:-$ROOT/build/release}
PROMOE=$BUILD/apps/promoe/promoe
PARAMS=$ROOT/examples/params.xml
DEMO=$ROOT/build/demo

[ -x "$PROMOE" ] || { echo "demo: $PROMOE not built; run ./run build first" >&2; exit 1; }

# The library keeps its cache and log directories under the current directory.
rm -rf "$DEMO"
mkdir -p "$DEMO/answers"
cd "$DEMO"

"$PROMOE" version
echo "The catalogue is empty in this version: every basket comes back with its own prices and the"
echo "host's own discounts, recomputed, and no promotion."
echo

baskets=("$ROOT"/examples/baskets/*.xml)
for basket in "${baskets[@]}"; do
  "$PROMOE" apply --params "$PARAMS" "$basket" >"answers/$(basename "$basket" .xml).answer.xml"
done
"$PROMOE" apply --params "$PARAMS" --summary "${baskets[@]}"

echo
echo "Answers (evaluated PromoDocuments): $DEMO/answers/"
echo "Instance logs:                      $DEMO/LogFiles/PromoEngine/"
