#!/usr/bin/env bash
# Builds the Debian package of the suite with CPack (build-package/orvanel_*.deb), then
# checks it: unpacked into a scratch root (dpkg -x), the layout is the installed one,
# the desktop entries are valid, and each command-line program runs from there.
#   ./scripts/package.sh            build and check
# Install it with: apt-get install ./build-package/orvanel_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=build-package
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DORVANEL_TESTS=OFF -DORVANEL_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel "$(nproc)" >"$build/build.log" 2>&1 || { tail -40 "$build/build.log"; exit 1; }
rm -f "$build"/orvanel_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { tail -40 "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/orvanel_*.deb)
echo "package: $deb"

# ---- the package's own test -------------------------------------------------------------
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "package check failed: $*" >&2; exit 1; }
dpkg-deb --info "$deb" >"$root/info"
grep -q '^ Depends:.*libqt6gui6' "$root/info" || fail "no library dependencies found from the binaries"
grep -q '^ Recommends: xchm | kchmviewer' "$root/info" || fail "no CHM viewer recommended"
mkdir "$root/fs"
dpkg -x "$deb" "$root/fs"
usr="$root/fs/usr"
for p in kelvara marovin tessaly kelvara-cli marovin-cli tessaly-cli; do
  [ -x "$usr/lib/orvanel/$p" ] && [ ! -L "$usr/lib/orvanel/$p" ] || fail "lib/orvanel/$p is not the program"
  [ "$(readlink "$usr/bin/$p")" = "../lib/orvanel/$p" ] || fail "bin/$p does not link to lib/orvanel/$p"
done
# Printing is a module the programs load from their own folder on the first print.
[ -s "$usr/lib/orvanel/liborvanel-printing.so" ] || fail "no printing module beside the programs"
grep -q '^ Depends:.*libqt6printsupport6' "$root/info" || fail "the printing module's libraries are not dependencies"
if command -v chmcmd >/dev/null 2>&1; then
  [ -s "$usr/lib/orvanel/OrvanelSuite.chm" ] || fail "no help file beside the programs"
fi
[ -s "$usr/share/doc/orvanel/html/index.html" ] || fail "no HTML manual"
for p in kelvara marovin tessaly kelvara-cli marovin-cli tessaly-cli; do
  [ -s "$usr/share/man/man1/$p.1" ] || fail "no manual page of $p"
done
for t in RepKelvara RepRoute RepLibrary RepTessalyAdv RepTessalyAlt; do
  [ -s "$usr/share/orvanel/templates/$t.fr3" ] || fail "template $t.fr3 missing"
done
[ -s "$usr/share/mime/packages/orvanel.xml" ] || fail "no MIME types"
for p in kelvara marovin tessaly; do
  desktop-file-validate "$usr/share/applications/orvanel-$p.desktop" || fail "desktop entry of $p"
  [ -s "$usr/share/icons/hicolor/scalable/apps/orvanel-$p.svg" ] || fail "icon of $p"
done
for m in kelvara-survey marovin-route tessaly-lashing; do
  [ -s "$usr/share/icons/hicolor/scalable/mimetypes/application-x-$m.svg" ] || fail "icon of $m"
done
if find "$root/fs" -path '*/home/*' -o -path '*/root/*' | grep -q .; then fail "files for a home folder"; fi

# Each command-line program from the scratch root, in a throw-away home.
home="$root/home"
mkdir -p "$home"
export HOME="$home" XDG_DOCUMENTS_DIR="$home/Documents" XDG_CONFIG_HOME="$home/.config"
export XDG_RUNTIME_DIR="$home"
data=tests/data
for p in kelvara-cli marovin-cli tessaly-cli; do
  "$usr/bin/$p" --version | grep -q "^$p " || fail "$p --version"
  "$usr/bin/$p" --help | grep -q "^usage:" || fail "$p --help"
done
"$usr/bin/tessaly-cli" new advanced "$root/new.tyx" || fail "tessaly-cli new"
"$usr/bin/tessaly-cli" values "$root/new.tyx" >"$root/out" || fail "tessaly-cli values"
grep -q . "$root/out" || fail "tessaly-cli printed nothing"
"$usr/bin/marovin-cli" leg 50-00.0N 001-00.0W 49-00.0N 003-00.0W >"$root/out" || fail "marovin-cli leg"
grep -q . "$root/out" || fail "marovin-cli printed nothing"
"$usr/bin/kelvara-cli" ship "$data/kelvara/WorkedExample.xml" "$root/ship.xml" || fail "kelvara-cli ship"
cmp -s "$data/kelvara/WorkedExample.xml" "$root/ship.xml" || [ -s "$root/ship.xml" ] || fail "kelvara-cli wrote nothing"
# Reports need fonts and Qt Gui from the package's dependencies: a PDF from the shipped template.
mkdir -p "$home/Documents/Orvanel/Templates"
cp "$usr/share/orvanel/templates/"*.fr3 "$home/Documents/Orvanel/Templates/"
"$usr/bin/tessaly-cli" pdf "$root/new.tyx" "$root/new.pdf" || fail "tessaly-cli pdf"
[ -s "$root/new.pdf" ] || fail "tessaly-cli pdf wrote nothing"
echo "package check: passed"
