#!/usr/bin/env bash
# windows_executables.sh WINDOWS_DIR VERSION
#
# What the cross-built .exe files are made of, read from the files themselves:
# the program is a GUI (windows subsystem) program carrying the SPIRELLEMENU
# menu in US English and the program's icon, the renderer a console program,
# both carry a version resource of VERSION and a manifest naming the Windows
# versions they support, and neither needs a DLL beyond the system's.
set -uo pipefail

dir=$1
version=$2
objdump=x86_64-w64-mingw32-objdump
windres=x86_64-w64-mingw32-windres
for f in spirelle.exe spirelle-render.exe; do
  if [ ! -f "$dir/$f" ]; then
    echo "SKIP: $dir/$f not found (make windows builds it; it needs mingw-w64)"
    exit 77
  fi
done
for tool in $objdump $windres; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool not installed (mingw-w64)"; exit 77; }
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Windows' own DLLs, always present; anything else would have to ship beside.
system_dlls='^(KERNEL32|USER32|GDI32|msvcrt|SHELL32|ADVAPI32|COMDLG32|ole32)\.dll$'
check() {
  local exe=$1 subsystem=$2 headers
  headers=$($objdump -p "$dir/$exe")
  grep -Eq "^Subsystem[[:space:]]+0*$subsystem[[:space:]]" <<<"$headers" ||
    fail "$exe: subsystem is not $subsystem: $(grep '^Subsystem' <<<"$headers")"
  local dlls
  dlls=$(sed -nE 's/^[[:space:]]*DLL Name: (.*)$/\1/p' <<<"$headers")
  echo "$exe imports: $(tr '\n' ' ' <<<"$dlls")"
  while read -r dll; do
    [ -z "$dll" ] && continue
    grep -Eiq "$system_dlls" <<<"$dll" || fail "$exe needs $dll, which Windows does not ship"
  done <<<"$dlls"
}
check spirelle.exe 2         # IMAGE_SUBSYSTEM_WINDOWS_GUI
check spirelle-render.exe 3  # IMAGE_SUBSYSTEM_WINDOWS_CUI

# The menu resource, read back out of the program.
resources=$($windres -i "$dir/spirelle.exe" -O rc 2>&1)
menu=$(sed -n '/Name: "SPIRELLEMENU"/,/^END/p' <<<"$resources")
[ -n "$menu" ] || fail "spirelle.exe has no SPIRELLEMENU menu"
# windres writes a LANGUAGE line only where the language changes: the one in
# force for the menu is the last one up to the menu itself.
menu_language=$(sed -n '/^"SPIRELLEMENU" MENU/q; /^LANGUAGE /p' <<<"$resources" | tail -n1)
grep -Eq '^LANGUAGE 9, *1$' <<<"$menu_language" ||
  fail "the menu is not in US English (LANGUAGE 9, 1): ${menu_language:-no LANGUAGE}"
# Items show the key that does the same after a tab.
for text in '"&1: Pseudobaseball\t1", 102, CHECKED' '"&Pretty Shading\tShift+O", 117, CHECKED' \
    '"Tumble\tSpace", 300, CHECKED' '"&Light on Top\tu", 109, CHECKED' '"\b&Help"' \
    '"&Contents", 135' '"&Increase\tShift+N", 116' '"&Decrease\tt", 139'; do
  grep -qF "$text" <<<"$menu" || fail "the menu lacks $text"
done

# Version resource and manifest, in both.
win10='{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}'
for exe in spirelle.exe spirelle-render.exe; do
  rc=$($windres -i "$dir/$exe" -O rc 2>&1)
  for value in "\"FileVersion\", \"$version\"" "\"ProductVersion\", \"$version\"" \
      '"ProductName", "Spirelle"' "\"OriginalFilename\", \"$exe\"" '"LegalCopyright", "Copyright'; do
    grep -qF "VALUE $value" <<<"$rc" || fail "$exe: the version resource lacks $value"
  done
  grep -Eq "^ FILEVERSION ${version//./, }, 0$" <<<"$rc" || fail "$exe: FILEVERSION is not $version"
  grep -q '^1 24 ' <<<"$rc" || fail "$exe: no application manifest (resource 1 of type 24)"
  grep -qF "$win10" <<<"$rc" || fail "$exe: the manifest does not name Windows 10 and 11"
  grep -qF 'requestedExecutionLevel level=""asInvoker""' <<<"$rc" ||
    fail "$exe: the manifest does not ask to run as the user"
done

# The program's icon: one group with the small sizes and 256 x 256.
icons=$($windres -i "$dir/spirelle.exe" -O rc 2>&1 | sed -n '/RT_GROUP_ICON/,/^END/p')
[ -n "$icons" ] || fail "spirelle.exe has no icon"
for size in 16 24 32 48 256; do
  code=$(printf '\\%03o\\%03o' $((size % 256)) $((size % 256)))
  grep -qF "\"$code\\000\\000\"" <<<"$icons" || fail "spirelle.exe's icon has no ${size}x${size} image"
done

[ $failures -eq 0 ] || exit 1
echo "both executables as expected"
