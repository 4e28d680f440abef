#!/bin/sh
# What a program loads before its window shows is part of its start-up: Qt's SVG support
# is loaded only when an icon is wanted at a size not drawn at build time, its print
# support with the printing module when a report is first printed. Each program must name
# Qt Widgets among its needed libraries, so a program that could not be read fails too.
status=0
for program in "$@"; do
  needed="$(readelf -d "$program" 2>/dev/null | grep NEEDED)"
  if ! printf '%s\n' "$needed" | grep -q 'libQt6Widgets'; then
    echo "$program: cannot read its libraries, or it does not use Qt Widgets"
    status=1
  fi
  if printf '%s\n' "$needed" | grep -E 'libQt6(Svg|PrintSupport)'; then
    echo "$program: needs Qt's SVG or print support at start"
    status=1
  fi
done
exit $status
