#!/usr/bin/env bash
# GETCUSTOMERPRICES on the sample chain (examples/platform, store S001) with EngineTrace off: the
# sample request's three products repeated to PRODUCTS (for the member LC-0004711, whose products
# get five discounts each: 100,000 products answer 327 MB), sent CALLS times by a small host
# (prices_host.c), once per library directory given, alternated over ROUNDS rounds so that the
# noise of a shared machine falls on each alike. The first call of a run builds the caches; the
# later ones are the warm figure.
#   bench/sample-chain/prices.sh [-p PRODUCTS] [-c CALLS] [-r ROUNDS] [-a ANSWER_PREFIX] [-g] LIBDIR...
# -g runs each library once under callgrind, counting GETCUSTOMERPRICES alone (instructions per call
# of the caller's thread); -a writes each library's last answer to ANSWER_PREFIX.N.xml; -f PREFIX records
# each library's run with perf into PREFIX.N.data.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
PRODUCTS=100000 CALLS=3 ROUNDS=3 ANSWER="" CALLGRIND=0 PERF=""
while getopts "p:c:r:a:gf:" opt; do
  case $opt in
    p) PRODUCTS=$OPTARG ;; c) CALLS=$OPTARG ;; r) ROUNDS=$OPTARG ;; a) ANSWER=$OPTARG ;; g) CALLGRIND=1 ;;
    f) PERF=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -gt 0 ] || set -- "$ROOT/build/release/src"
LIBS=()
for lib in "$@"; do LIBS+=("$(cd "$lib" && pwd)"); done
set -- "${LIBS[@]}"

WORK=$(mktemp -d /tmp/promoe-sample-prices-XXXXXX)
cleanup() { [ -n "${SIM_PID:-}" ] && kill "$SIM_PID" 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
cd "$WORK"
cc -std=c11 -O2 -D_POSIX_C_SOURCE=200809L -I"$ROOT/include" "$ROOT/bench/sample-chain/prices_host.c" \
  -L"$1" -lZRIN_PROMOE_10 -o prices_host

"$ROOT/build/release/tools/platform-sim/platform-sim" --data "$ROOT/examples/platform" --token sim-token \
  >sim.out 2>sim.err &
SIM_PID=$!
PORT=""
for _ in $(seq 50); do
  PORT=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' sim.out)
  [ -n "$PORT" ] && break
  sleep 0.1
done
[ -n "$PORT" ] || { echo "platform-sim did not start" >&2; cat sim.err >&2; exit 1; }
sed -e "s#<MorbelinHost>[^<]*#<MorbelinHost>http://127.0.0.1:$PORT#" \
    -e "s#<MorbelinBearer>[^<]*#<MorbelinBearer>sim-token#" \
    -e "s#<EngineTrace>[^<]*#<EngineTrace>off#" \
    -e "s#<CumulativeLogicOnBenefit>[^<]*#<CumulativeLogicOnBenefit>0#" "$ROOT/examples/params.xml" >params.xml

python3 - "$ROOT/examples/requests/customer_prices.xml" "$PRODUCTS" >request.xml <<'PY'
import re, sys
text = open(sys.argv[1]).read()
body = text[text.index("<GetCustomerPricesDocument>"):].replace("LC-0001234", "LC-0004711")
products = re.findall(r"<Product>.*?</Product>", body, re.S)
head, tail = body.split("<Products>")[0], body.split("</Products>")[1]
out = []
for i in range(int(sys.argv[2])):
    out.append(re.sub(r"<Id>\d+</Id>", "<Id>%d</Id>" % (i + 1), products[i % len(products)], count=1))
print("<Request>" + head + "<Products>" + "".join(out) + "</Products>" + tail.strip() + "</Request>")
PY

for round in $(seq "$ROUNDS"); do
  n=0
  for lib in "$@"; do
    n=$((n + 1))
    echo "== round $round, library $n ($lib)"
    out=()
    [ -n "$ANSWER" ] && out=("$ANSWER.$n.xml")
    run=(./prices_host params.xml request.xml "$CALLS" "${out[@]}")
    [ -n "$PERF" ] && run=(perf record -q -o "$PERF.$n.data" "${run[@]}")
    LD_LIBRARY_PATH=$lib /usr/bin/time -f "peak %M kB" "${run[@]}"
  done
done
if [ "$CALLGRIND" = 1 ]; then
  n=0
  for lib in "$@"; do
    n=$((n + 1))
    LD_LIBRARY_PATH=$lib valgrind --tool=callgrind --toggle-collect=GETCUSTOMERPRICES \
      --callgrind-out-file="$WORK/cg.$n" ./prices_host params.xml request.xml 1 >/dev/null 2>cg.err
    echo "library $n ($lib): $(callgrind_annotate "$WORK/cg.$n" | sed -n 's/^\([0-9,]*\) (100.0%).*PROGRAM TOTALS/\1/p') instructions"
    [ -n "$ANSWER" ] && cp "$WORK/cg.$n" "$ANSWER.cg.$n"
  done
fi
