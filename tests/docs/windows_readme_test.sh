#!/usr/bin/env bash
# The Windows package's README-Windows.md lists the Parameters keys of OPEN with the table of the
# project's README: fails with the difference when the two part.
#   windows_readme_test.sh SOURCE_DIRECTORY
set -euo pipefail
SOURCE=$1
keys_table() { sed -n '/^| Key | Needed | Form | Default | Meaning |$/,/^$/p' "$1"; }
readme=$(keys_table "$SOURCE/README.md")
[ -n "$readme" ] || { echo "README.md has no table of the Parameters keys" >&2; exit 1; }
windows=$(keys_table "$SOURCE/docs/README-Windows.md")
if ! diff <(echo "$readme") <(echo "$windows"); then
  echo "the Parameters keys of docs/README-Windows.md differ from README.md's (< README.md, > README-Windows.md)" >&2
  exit 1
fi
echo "docs/README-Windows.md lists the $(($(wc -l <<<"$readme") - 2)) Parameters keys of README.md"
