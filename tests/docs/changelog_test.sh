#!/usr/bin/env bash
# CHANGELOG.md tells the version history the library carries in src/base/VersionHistory.inc (where
# VERSION reads its version and date): one section per $VERSION, newest first, with its release date,
# author and text lines. Fails with the difference when the two part.
#   changelog_test.sh SOURCE_DIRECTORY
set -euo pipefail
SOURCE=$1

sections=() heading= author= texts=
close_section() {
  [ -n "$heading" ] || return 0
  local section=$heading
  [ -z "$author" ] || section+=$'\n\n'"$author"
  [ -z "$texts" ] || section+=$'\n'"$texts"
  sections+=("$section")
  heading= author= texts=
}
while IFS= read -r line; do
  [[ $line =~ ^PROMOE_HISTORY\([0-9]+,\ \"\$([A-Z]+)=(.*)\"\)$ ]] || continue
  key=${BASH_REMATCH[1]} value=${BASH_REMATCH[2]}
  [ "$key" = VERSION ] || [ -n "$heading" ] || continue  # before the first version nothing has an entry
  case $key in
    VERSION) close_section; heading="## $value" ;;
    RELEASEDATE)
      [[ $value =~ ^([0-9]{2})/([0-9]{2})/([0-9]{4})$ ]] || { echo "release date '$value' is not dd/mm/yyyy" >&2; exit 1; }
      heading+=" (${BASH_REMATCH[3]}-${BASH_REMATCH[2]}-${BASH_REMATCH[1]})" ;;
    AUTHOR) author=$value ;;
    TEXT | PTEXT) texts+=$'\n'"- $value" ;;
  esac
done <"$SOURCE/src/base/VersionHistory.inc"
close_section

expected=$(
  echo "# Changelog"
  echo
  echo "The version history the library carries; VERSION answers the first entry's version and date."
  for ((i = ${#sections[@]} - 1; i >= 0; --i)); do
    echo
    echo "${sections[i]}"
  done
)
if ! diff <(echo "$expected") "$SOURCE/CHANGELOG.md"; then
  echo "CHANGELOG.md differs from src/base/VersionHistory.inc (above: < the history, > CHANGELOG.md)" >&2
  exit 1
fi
echo "CHANGELOG.md tells the ${#sections[@]} version(s) of the history"
