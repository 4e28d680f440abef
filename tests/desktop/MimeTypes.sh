#!/bin/sh
# The desktop's own MIME tools recognise the suite's documents by content, whatever a file
# is called, and leave the suite's other XML (ship files, libraries) plain XML.
#   MimeTypes.sh SOURCE_DIR
set -u
src="$1"
data="$src/tests/data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/share/mime/packages" "$tmp/files"
cp "$src/desktop/orvanel.xml" "$tmp/share/mime/packages/"
update-mime-database "$tmp/share/mime" || exit 1
export XDG_DATA_DIRS="$tmp/share:/usr/local/share:/usr/share" XDG_DATA_HOME="$tmp/none"
status=0
check() { # file expected
  got=$(xdg-mime query filetype "$1" 2>/dev/null | cut -d';' -f1)
  if [ "$got" != "$2" ]; then echo "$1: $got, expected $2"; status=1; fi
}
while read -r sample mime; do
  check "$data/$sample" "$mime"
  name=$(basename "$sample")
  cp "$data/$sample" "$tmp/files/$name.xml"
  check "$tmp/files/$name.xml" "$mime"
  cp "$data/$sample" "$tmp/files/$name-without-extension"
  check "$tmp/files/$name-without-extension" "$mime"
done <<LIST
kelvara/WorkedExample.kvx application/x-kelvara-survey
marovin/route.mvx application/x-marovin-route
tessaly/new-advanced.tyx application/x-tessaly-lashing
tessaly/good/alternative-complete.tyx application/x-tessaly-lashing
LIST
check "$data/kelvara/WorkedExample.xml" application/xml
check "$data/marovin/library.xml" application/xml
exit $status
