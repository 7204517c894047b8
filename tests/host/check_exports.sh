#!/usr/bin/env bash
# Checks that the shared library exports exactly the eleven symbols of the host contract.
set -euo pipefail
library=$1
expected="APPLYPROMO
CLOSE
GETCUSTOMERPRICES
GETCUSTOMERPROMO
LOADEDDATA
OPEN
RELOAD
VERSION
ZR_SysAllocStringLen
ZR_SysFreeString
ZR_SysStringLen"
# Defined dynamic symbols, less the version node the version script adds.
actual=$(nm -D --defined-only "$library" | awk '$2 != "A" { print $3 }' | sort)
if [ "$actual" != "$expected" ]; then
  echo "exported symbols differ from the host contract:" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
echo "exports ok: $(echo "$actual" | wc -l) symbols"
