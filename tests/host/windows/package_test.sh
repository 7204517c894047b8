#!/usr/bin/env bash
# The Windows package as an integrator links it, after `./run package`: its 32-bit DLL has the exports
# of the host contract; a C host built with its header and GNU import library (not by ordinal) runs
# under 32-bit wine and answers VERSION, OPEN against the Linux platform-sim, and APPLYPROMO on a sample
# basket with the Linux library's answer; a C++ host compiles against the header's BSTR types without a
# cast and runs; a host built for the MSVC ABI links the MSVC-format import library with lld-link and
# runs, on both architectures. Every host must end within seconds after it returns. Called by
# `./run test-windows`.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../../.." && pwd)
PACKAGE_DIR=$ROOT/build/package
LINUX=$ROOT/build/release
WORK=$ROOT/build/windows-package-test
WINE=/usr/lib/wine/wine
WINESERVER=/usr/lib/wine/wineserver
LLVM=/usr/lib/llvm-14/bin
# A host that hangs after main returns fails here rather than holding up the run.
EXIT_LIMIT=20

package=$(ls "$PACKAGE_DIR"/ZRIN_PROMOE_10-*-windows-i686.zip)
rm -rf "$WORK"
mkdir -p "$WORK/run"
cd "$WORK"
cmake -E tar xf "$package"
PKG=$WORK/$(basename "$package" .zip)
for file in bin/ZRIN_PROMOE_10.dll bin/ZRIN_PROMOE_10.dll.debug lib/ZRIN_PROMOE_10.dll.a lib/ZRIN_PROMOE_10.lib \
            lib/ZRIN_PROMOE_10.def include/ZRIN_PROMOE_10.h README-Windows.md CHANGELOG.md Parameters.sample.xml; do
  [ -s "$PKG/$file" ] || { echo "the package lacks $file" >&2; exit 1; }
done
"$ROOT/tests/host/windows/check_exports.sh" i686-w64-mingw32-objdump "$PKG/bin/ZRIN_PROMOE_10.dll"
sections=$(i686-w64-mingw32-objdump -h "$PKG/bin/ZRIN_PROMOE_10.dll")
grep -q '\.gnu_debuglink' <<<"$sections" || { echo "the packaged DLL has no link to its debug file" >&2; exit 1; }
if grep -q '\.debug_' <<<"$sections"; then echo "the packaged DLL is not stripped" >&2; exit 1; fi

echo "== hosts built with the package's header and import libraries"
i686-w64-mingw32-gcc-posix -std=c11 -Wall -Wextra -Werror -municode -I"$PKG/include" \
  "$ROOT/tests/host/windows/ImportHost.c" "$PKG/lib/ZRIN_PROMOE_10.dll.a" -loleaut32 -o run/import_host.exe
i686-w64-mingw32-g++-posix -std=c++20 -Wall -Wextra -Werror -static -I"$PKG/include" \
  "$ROOT/tests/host/windows/CppHost.cpp" -L"$PKG/lib" -lZRIN_PROMOE_10 -loleaut32 -o run/cpp_host.exe
# The MSVC-ABI host, linked against the package's ZRIN_PROMOE_10.lib and import libraries of the two
# system DLLs in the same format, made here from the two functions it calls.
msvc_host() { # clang target, llvm-dlltool machine, stdcall suffix, package directory, output
  local target=$1 machine=$2 suffix=$3 package=$4 output=$5 dir
  dir=$(mktemp -d -p "$WORK")
  printf 'LIBRARY kernel32.dll\nEXPORTS\n  ExitProcess%s\n' "$suffix" >"$dir/kernel32.def"
  printf 'LIBRARY oleaut32.dll\nEXPORTS\n  SysFreeString%s\n' "$suffix" >"$dir/oleaut32.def"
  "$LLVM/llvm-dlltool" -m "$machine" -k -d "$dir/kernel32.def" -l "$dir/kernel32.lib"
  "$LLVM/llvm-dlltool" -m "$machine" -k -d "$dir/oleaut32.def" -l "$dir/oleaut32.lib"
  "$LLVM/clang" --target="$target" -Wall -Werror -O1 -c "$ROOT/tests/host/windows/MsvcHost.c" -o "$dir/msvc_host.obj"
  "$LLVM/lld-link" /nologo /entry:Start /subsystem:console /nodefaultlib "$dir/msvc_host.obj" \
    "$package/lib/ZRIN_PROMOE_10.lib" "$dir/kernel32.lib" "$dir/oleaut32.lib" "/out:$output"
}
msvc_host i686-pc-windows-msvc i386 @4 "$PKG" run/msvc_host.exe
for host in import_host cpp_host msvc_host; do
  imports=$(i686-w64-mingw32-objdump -p "run/$host.exe")
  grep -q 'DLL Name: ZRIN_PROMOE_10.dll' <<<"$imports" || { echo "$host does not import ZRIN_PROMOE_10.dll" >&2; exit 1; }
done
cp "$PKG/bin/ZRIN_PROMOE_10.dll" run/

export WINEPREFIX=$ROOT/build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
"$WINESERVER" -k >/dev/null 2>&1 || true
"$WINESERVER" -p >/dev/null 2>&1 || { echo "wineserver did not start" >&2; exit 1; }
trap 'kill "${SIM_PID:-0}" 2>/dev/null || true; "$WINESERVER" -k >/dev/null 2>&1 || true' EXIT
"$WINE" wineboot --init >/dev/null 2>&1

"$LINUX/tools/platform-sim/platform-sim" --data "$ROOT/examples/platform" --token sim-token >sim.out 2>sim.err &
SIM_PID=$!
PORT=
for _ in $(seq 100); do
  if read -r line <sim.out && [[ $line =~ ^listening\ on\ 127\.0\.0\.1:([0-9]+)$ ]]; then PORT=${BASH_REMATCH[1]}; break; fi
  sleep 0.1
done
[ -n "$PORT" ] || { echo "platform-sim did not start" >&2; cat sim.err >&2; exit 1; }
sed -e "s|https://platform.invalid|http://127.0.0.1:$PORT|" -e "s|demo-bearer-token|sim-token|" \
  "$ROOT/examples/params.xml" >run/params.xml
echo "<ApplyPromo>$(sed 1d "$ROOT/examples/baskets/grocery.xml")</ApplyPromo>" >run/request.xml

echo "== the C host under 32-bit wine, through the import library"
(cd run && timeout "$EXIT_LIMIT" "$WINE" import_host.exe params.xml request.xml >import_host.out) ||
  { echo "the C host failed or did not end within $EXIT_LIMIT s" >&2; tail -20 run/import_host.out >&2; exit 1; }
tr -d '\r' <run/import_host.out >import_host.txt
for expected in "== VERSION 0" "Version 1.0.0 - " "== OPEN 0" "<Handle>1</Handle><Error>False</Error>" \
                "== APPLYPROMO 0" "== CLOSE 0"; do
  grep -qF -- "$expected" import_host.txt || { echo "the C host's answers lack '$expected'" >&2; cat import_host.txt >&2; exit 1; }
done
sed -n '/^== APPLYPROMO 0$/,/^== CLOSE 0$/p' import_host.txt | sed '1d;$d' >windows_answer.xml
(cd run && "$LINUX/apps/promoe/promoe" apply --params params.xml "$ROOT/examples/baskets/grocery.xml" 2>/dev/null) |
  tr -d '\r' >linux_answer.xml
grep -q '<PromoDefinition>' windows_answer.xml || { echo "no promotion applied to the basket" >&2; exit 1; }
if ! diff linux_answer.xml windows_answer.xml >answer.diff; then
  echo "the 32-bit DLL's APPLYPROMO answer differs from the Linux library's:" >&2
  head -20 answer.diff >&2
  exit 1
fi
echo "VERSION, OPEN, APPLYPROMO (the Linux library's answer) and CLOSE"

echo "== the C++ and MSVC-ABI hosts under 32-bit wine"
for host in cpp_host msvc_host; do
  (cd run && timeout "$EXIT_LIMIT" "$WINE" "$host.exe" >"$host.out") ||
    { echo "$host failed or did not end within $EXIT_LIMIT s" >&2; cat "run/$host.out" >&2; exit 1; }
done
tr -d '\r' <run/cpp_host.out | grep -q '^Version 1\.0\.0 - ' || { echo "the C++ host printed no version" >&2; exit 1; }
echo "both answered VERSION"

echo "== the MSVC-ABI host against the x86_64 package's ZRIN_PROMOE_10.lib under wine64"
package64=$(ls "$PACKAGE_DIR"/ZRIN_PROMOE_10-*-windows-x86_64.zip)
cmake -E tar xf "$package64"
PKG64=$WORK/$(basename "$package64" .zip)
mkdir -p run64
cp "$PKG64/bin/ZRIN_PROMOE_10.dll" run64/
msvc_host x86_64-pc-windows-msvc i386:x86-64 "" "$PKG64" run64/msvc_host.exe
(cd run64 && timeout "$EXIT_LIMIT" /usr/lib/wine/wine64 msvc_host.exe) ||
  { echo "the 64-bit MSVC-ABI host failed or did not end within $EXIT_LIMIT s" >&2; exit 1; }
echo "it answered VERSION"
