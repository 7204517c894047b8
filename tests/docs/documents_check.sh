#!/usr/bin/env bash
# docs/documents.md names every element the document readers and writers use, and docs/PromoDocument.xsd
# declares exactly the elements the writer of the PromoDocument writes. Argument: the source directory.
set -euo pipefail
SOURCE=$1
DOCS=$SOURCE/docs
cd "$SOURCE/src/document"

# The element names a reader or writer passes to the XML helpers: Add("Lines"), AddText("Id", ...),
# GetNodeValueAsCurrency(aEntry, "Quantity"), child("Header"), ...
element_names() {
  grep -ohE '\b(Add|AddText|AddCurrency|AddDateTimeNode|WriteCustomer|ReadCustomer|GetRequiredNode|GetNodeValueAs[A-Za-z]+|child|children)\([^()"]*"[A-Z][A-Za-z]*"' "$@" |
    sed -E 's/.*"([A-Za-z]+)"$/\1/' | sort -u
}

failed=0
for name in $(element_names PromoDocumentReader.cpp PromoDocumentWriter.cpp CustomerDocumentParts.cpp \
                             CustomerPricesDocument.cpp CustomerPromosDocument.cpp kPromoUtil.cpp); do
  grep -qF "\`$name\`" "$DOCS/documents.md" || { echo "documents.md does not name the element $name" >&2; failed=1; }
done

# Every writer's element in the schema, and nothing else; kPromoUtil writes the Attrs of lines and customers.
written=$(element_names PromoDocumentWriter.cpp kPromoUtil.cpp)
declared=$(grep -oE '<xs:element name="[A-Za-z]+"' "$DOCS/PromoDocument.xsd" | sed -E 's/.*"(.*)"/\1/' | sort -u)
if [ "$written" != "$declared" ]; then
  echo "PromoDocument.xsd and the writer differ (< writer, > schema):" >&2
  diff <(echo "$written") <(echo "$declared") >&2 || true
  failed=1
fi
[ "$failed" = 0 ] && echo "documents.md and PromoDocument.xsd name every element of the readers and writers"
exit "$failed"
