#!/usr/bin/env bash
# debian_package.sh DEB VERSION
#
# What a Debian or Ubuntu user gets from the package, unpacked into a
# temporary root (dpkg-deb -x): its files where the system looks for them,
# the desktop entry, the AppStream data and the manual pages passing their
# validators, dependencies computed from the programs, spirelle-render working
# from there, and lintian finding no error and no warning. The program's
# window is tried by debian_program.sh. Exit status 77: skipped, and why.
set -uo pipefail

deb=$1 version=$2
skip() {
  echo "SKIP: $*"
  exit 77
}
[ -f "$deb" ] || skip "$deb not made (make package makes it; make test does where its tools are)"
for tool in dpkg-deb desktop-file-validate appstreamcli man lintian identify; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/install-deps)"
done

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
work=$(mktemp -d "${TMPDIR:-/tmp}/spirelle-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg-deb -x "$deb" "$root" || { echo "FAIL: dpkg-deb cannot unpack $deb"; exit 1; }

# --- control data ---
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = spirelle ] || fail "the package is called '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "the package's version is '$(field Version)', not $version"
[ "$(field Architecture)" = amd64 ] || fail "the architecture is '$(field Architecture)'"
depends=$(field Depends)
echo "Depends: $depends"
# From dpkg-shlibdeps: versioned, and the Qt libraries the program loads.
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -Eq "(^|, )${lib//+/\\+} \(>= [^)]+\)" <<<"$depends" || fail "Depends names no version of $lib"
done

# --- files ---
share=$root/usr/share
files=(
  usr/bin/spirelle usr/bin/spirelle-render
  usr/share/spirelle/spirelle-help.html
  usr/share/applications/org.spirelle.Spirelle.desktop
  usr/share/metainfo/org.spirelle.Spirelle.metainfo.xml
  usr/share/icons/hicolor/scalable/apps/spirelle.svg
  usr/share/man/man1/spirelle.1.gz usr/share/man/man1/spirelle-render.1.gz
  usr/share/doc/spirelle/copyright usr/share/doc/spirelle/changelog.gz
)
for f in "${files[@]}"; do
  [ -f "$root/$f" ] || fail "the package lacks /$f"
done
# The page stands alone: every picture inside it, none fetched from beside it.
grep -Eq 'src="[^d"][^"]*"' "$share/spirelle/spirelle-help.html" &&
  fail "the installed help page fetches a picture from beside it"
grep -q 'src="data:image/png;base64,' "$share/spirelle/spirelle-help.html" ||
  fail "the installed help page carries no pictures"
for f in usr/bin/spirelle usr/bin/spirelle-render; do
  [ -x "$root/$f" ] || fail "/$f is not executable"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x${size}/apps/spirelle.png
  if [ ! -f "$png" ]; then
    fail "no ${size}x${size} icon"
  elif [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" != "${size}x${size}" ]; then
    fail "the ${size}x${size} icon is $(identify -format '%wx%h' "$png" 2>&1)"
  fi
done

# --- validators ---
desktop=$share/applications/org.spirelle.Spirelle.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || echo "desktop-file-validate: $out"
# The entry starts the installed program and names the installed icon.
grep -qx 'Exec=spirelle' "$desktop" || fail "the desktop entry does not start spirelle"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "the desktop entry's icon '$icon' is not installed"
out=$(appstreamcli validate --no-net --explain "$share/metainfo/org.spirelle.Spirelle.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $out"
echo "appstreamcli: $(tail -n1 <<<"$out")"
for page in spirelle spirelle-render; do
  file=$share/man/man1/$page.1.gz
  [ -f "$file" ] || continue
  # man's own check, as lintian makes it: groff's warnings, none allowed.
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null)
  grep -q "^NAME" <<<"$text" && grep -q "^ *$page - " <<<"$text" || fail "$page.1 has no NAME line"
  grep -q -- "--help" <<<"$text" && grep -q -- "--version" <<<"$text" ||
    fail "$page.1 does not list --help and --version"
done

# --- the renderer, run from the unpacked root ---
render=$root/usr/bin/spirelle-render
[ "$("$render" --version)" = "spirelle-render $version" ] ||
  fail "spirelle-render --version says '$("$render" --version 2>&1)'"
if "$render" --type=helix --size 120x90 --output "$work/helix.png" >"$work/render.log" 2>&1; then
  [ "$(identify -format '%wx%h' "$work/helix.png" 2>/dev/null)" = 120x90 ] ||
    fail "spirelle-render wrote no 120x90 picture"
else
  fail "spirelle-render failed: $(cat "$work/render.log")"
fi

# --- lintian ---
report=$(lintian --fail-on none "$deb" 2>&1 | grep -v 'root privileges')
[ -z "$report" ] || echo "$report"
grep -q '^[EW]: ' <<<"$report" && fail "lintian reports errors or warnings"

[ $failures -eq 0 ] || exit 1
echo "the package installs and validates: $(dpkg-deb -c "$deb" | wc -l) entries"
