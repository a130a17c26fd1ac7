#!/usr/bin/env bash
# windows_executables.sh WINDOWS_DIR
#
# What the cross-built .exe files are made of, read from the files themselves:
# the program is a GUI (windows subsystem) program carrying the SPIRELLEMENU
# menu in US English, the renderer a console program, and neither needs a DLL
# beyond the system's.
set -uo pipefail

dir=$1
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
grep -Eq '^LANGUAGE 9, *1$' <<<"$menu" || fail "the menu is not in US English (LANGUAGE 9, 1)"
# Items show the key that does the same after a tab.
for text in '"&1: Pseudobaseball\t1", 102, CHECKED' '"&Pretty Shading\tShift+O", 117, CHECKED' \
    '"Tumble\tSpace", 300, CHECKED' '"&Light on Top\tu", 109, CHECKED' '"\b&Help"' \
    '"&Contents", 135' '"&Increase\tShift+N", 116' '"&Decrease\tt", 139'; do
  grep -qF "$text" <<<"$menu" || fail "the menu lacks $text"
done

[ $failures -eq 0 ] || exit 1
echo "both executables as expected"
