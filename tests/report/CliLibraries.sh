#!/bin/sh
# The command-line programs draw reports with Qt Gui alone: none of them may need Qt's
# widgets or print support at run time. Each program must name Qt Gui among its needed
# libraries, so a program that could not be read fails too.
status=0
for program in "$@"; do
  needed="$(readelf -d "$program" 2>/dev/null | grep NEEDED)"
  if ! printf '%s\n' "$needed" | grep -q 'libQt6Gui'; then
    echo "$program: cannot read its libraries, or it does not use Qt Gui"
    status=1
  fi
  if printf '%s\n' "$needed" | grep -E 'libQt6(Widgets|PrintSupport)'; then
    echo "$program: needs Qt widgets or print support"
    status=1
  fi
done
exit $status
