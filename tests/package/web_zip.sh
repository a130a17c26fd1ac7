#!/usr/bin/env bash
# web_zip.sh ZIP VERSION
#
# The browser build's site as a web host gets it: one folder
# spirelle-VERSION-web/ holding the page and exactly what it loads (style,
# scripts, the program's WebAssembly) and the help page, nothing else; served
# by a plain static server, its page draws the ribbon in headless Chromium.
# Exit status 77: skipped, and why.
set -uo pipefail

zip=$1 version=$2
if [ ! -f "$zip" ]; then
  echo "SKIP: $zip not made (make package makes it where emscripten is there to build the browser site)"
  exit 77
fi
command -v unzip >/dev/null 2>&1 || { echo "SKIP: unzip is not installed"; exit 77; }
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
work=$(mktemp -d "${TMPDIR:-/tmp}/spirelle-web-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work" || { echo "FAIL: cannot unpack $zip"; exit 1; }
site=$work/spirelle-$version-web
[ -d "$site" ] || { echo "FAIL: no folder spirelle-$version-web/ in the zip"; exit 1; }
[ "$(ls -A "$work")" = "spirelle-$version-web" ] || fail "the zip holds more than its folder"

expected="index.html spirelle-help.html spirelle-icon.svg spirelle-ui.js spirelle.css spirelle.js spirelle.wasm"
got=$(cd "$site" && ls -A | sort | tr '\n' ' ')
[ "$got" = "$expected " ] || fail "the site holds '$got', not '$expected'"
# Everything the page names is there.
for ref in $(grep -oE '(src|href)="[^"#:]+"' "$site/index.html" | sed -E 's/^(src|href)="(.*)"$/\2/'); do
  [ -f "$site/$ref" ] || fail "index.html loads $ref, which the site lacks"
done
grep -q 'spirelle.wasm' "$site/spirelle.js" || fail "spirelle.js does not load spirelle.wasm"
head -c 4 "$site/spirelle.wasm" | od -An -c | grep -q '\\0   a   s   m' || fail "spirelle.wasm is not WebAssembly"

[ $failures -eq 0 ] || exit 1
echo "the site: $got"

# Served by a plain static server and opened in a browser, it draws.
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 "$here/web_site_check.py" "$site"
case $? in
  0) ;;
  77) echo "(the site was not opened in a browser)" ;;
  *) exit 1 ;;
esac
