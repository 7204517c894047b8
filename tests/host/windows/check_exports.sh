#!/usr/bin/env bash
# Checks the Windows DLL as a host finds it: exactly the eight exports of the host contract, by name at
# their ordinals, and imports from the system's own DLLs only (the runtimes are linked in).
#   check_exports.sh OBJDUMP DLL
set -euo pipefail
objdump=$1 library=$2
expected="3 LOADEDDATA
4 GETCUSTOMERPRICES
5 GETCUSTOMERPROMO
6 VERSION
7 CLOSE
8 RELOAD
9 APPLYPROMO
10 OPEN"
dump=$("$objdump" -p "$library")
# Lines of the name table read "[   i] NAME": the ordinal is i plus the table's ordinal base.
base=$(sed -n 's/^Export Address Table -- Ordinal Base \([0-9]*\)$/\1/p' <<<"$dump")
actual=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" |
  sed -n 's/^[[:space:]]*\[ *\([0-9]*\)\] \(.*\)$/\1 \2/p' | while read -r index name; do
    echo "$((index + base)) $name"
  done | sort -n)
if [ "$actual" != "$expected" ]; then
  echo "exports differ from the host contract:" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
system_dlls='^(KERNEL32|msvcrt|OLEAUT32|WINHTTP|bcrypt|CRYPT32|SHELL32|ADVAPI32|USER32|ole32|WS2_32|api-ms-win-crt-[a-z0-9-]+)\.dll$'
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump")
foreign=$(grep -Eiv "$system_dlls" <<<"$imports" || true)
if [ -n "$foreign" ]; then
  echo "imports from DLLs that are not the system's:" >&2
  echo "$foreign" >&2
  exit 1
fi
echo "exports ok: 8 names at their ordinals; imports: $(echo $imports)"
