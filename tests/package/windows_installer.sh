#!/usr/bin/env bash
# windows_installer.sh SETUP.exe VERSION PREFIX OUT_DIR
#
# What a Windows user gets from the installer, under Wine in a fresh prefix:
# `setup.exe /S` installs both programs, the help page and the README under
# Program Files, a Start menu shortcut with the program's icon and an entry
# in Apps & features; the program started from the shortcut's target shows
# the ribbon, also at 192 dpi, where the menu and the scroll bars come out
# twice the size, and its manifest declares it aware of the resolution; Help > Contents hands the installed help page to the
# browser (caught here, in place of one); the installed program's
# version resource reads VERSION; and the uninstaller removes every file and
# entry the installer made. Screenshots are kept in OUT_DIR.
# Exit status 77: skipped, and why.
set -uo pipefail
# One order of file names for sort and comm, whatever the locale.
export LC_ALL=C

setup=$1 version=$2 prefix=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
windres=x86_64-w64-mingw32-windres

if [ -z "${SPIRELLE_WINE_SESSION:-}" ]; then
  if [ ! -f "$setup" ]; then
    echo "SKIP: $setup not made (make package makes it; it needs mingw-w64 and nsis)"
    exit 77
  fi
  for tool in xdotool import convert python3 unzip $windres; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (scripts/install-deps installs it)"
      exit 77
    fi
  done
  # A fresh prefix every time: nothing of an earlier installation helps.
  rm -rf "$prefix"
  export SPIRELLE_WINE_SESSION=1
  exec "$here/../e2e/wine_session.sh" "$prefix" "$0" "$@"
fi

rm -rf "$out"
mkdir -p "$out"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
stop() {
  echo "FAIL: $*"
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}
poll() {  # SECONDS COMMAND...: every 0.1 s until it succeeds
  local tries=$(($1 * 10))
  shift
  while [ $tries -gt 0 ]; do
    "$@" && return 0
    sleep 0.1
    tries=$((tries - 1))
  done
  return 1
}

drive_c=$WINEPREFIX/drive_c
folder="$drive_c/Program Files/Spirelle"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Spirelle.lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Spirelle'
unix_path() { winepath -u "$1" 2>/dev/null; }

# Web pages open in the browser, as on Windows; Wine hands them to the first
# program of its Browsers list, here one that only writes down what it got.
catcher=$out/browser
cat >"$catcher" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >>"$out/browser.log"
EOF
chmod +x "$catcher"
wine reg add 'HKCR\.html' /ve /d htmlfile /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$catcher" /f >/dev/null 2>&1

# --- the silent installation ---
before=$out/files-before.txt
(cd "$drive_c" && find . -type f | sort) >"$before"
wine "$setup" /S </dev/null >"$out/setup.log" 2>&1
status=$?
[ $status -eq 0 ] || stop "setup.exe /S ended with $status"
poll 30 test -f "$shortcut" || stop "no Start menu shortcut after setup.exe /S"
(cd "$drive_c" && find . -type f | sort) >"$out/files-after.txt"
installed=$(comm -13 "$before" "$out/files-after.txt" | grep -v '^\./windows/\|^\./users/')
echo "installed:"
sed 's/^/  /' <<<"$installed"
expected_files="./Program Files/Spirelle/README.txt
./Program Files/Spirelle/spirelle-help.html
./Program Files/Spirelle/spirelle-render.exe
./Program Files/Spirelle/spirelle.exe
./Program Files/Spirelle/uninstall.exe
./ProgramData/Microsoft/Windows/Start Menu/Programs/Spirelle.lnk"
[ "$installed" = "$expected_files" ] || fail "the installer did not put exactly these files: $expected_files"

# The help page stands alone: its pictures are inside it.
grep -q 'src="data:image/png;base64,' "$folder/spirelle-help.html" &&
  ! grep -Eq 'src="[^d"][^"]*"' "$folder/spirelle-help.html" ||
  fail "the installed help page does not carry its pictures inside it"

# The zip holds the same files, for those who want no installer.
zip=$(dirname "$setup")/spirelle-$version-win64.zip
if [ -f "$zip" ]; then
  mkdir -p "$out/zip"
  unzip -q -o "$zip" -d "$out/zip" || fail "cannot unpack $zip"
  for f in spirelle.exe spirelle-render.exe spirelle-help.html README.txt; do
    cmp -s "$out/zip/spirelle-$version/$f" "$folder/$f" ||
      fail "spirelle-$version/$f in the zip is not the installed file"
  done
  [ "$(ls -A "$out/zip/spirelle-$version" | wc -l)" -eq 4 ] ||
    fail "the zip holds more than the four files: $(ls -A "$out/zip/spirelle-$version")"
  grep -q $'\r$' "$out/zip/spirelle-$version/README.txt" || fail "README.txt has no Windows line ends"
  echo "the zip holds the same four files"
else
  fail "$zip was not made beside the installer"
fi

# The shortcut starts the installed program, in its folder, with its icon.
link=$(python3 "$here/shortcut_target.py" "$shortcut") || stop "cannot read the shortcut"
echo "$link" | sed 's/^/shortcut: /'
target=$(sed -n 's/^target=//p' <<<"$link")
[ "$target" = 'C:\Program Files\Spirelle\spirelle.exe' ] || fail "the shortcut starts '$target'"
grep -qxF 'icon=C:\Program Files\Spirelle\spirelle.exe,0' <<<"$link" ||
  fail "the shortcut's icon is not the program's own"

# Apps & features: the uninstaller, the version, the icon.
entry=$(wine reg query "$uninstall_key" 2>/dev/null | tr -d '\r')
for value in 'DisplayName +REG_SZ +Spirelle$' "DisplayVersion +REG_SZ +$version\$" \
    'UninstallString +REG_SZ +"C:\\Program Files\\Spirelle\\uninstall.exe"$' \
    'DisplayIcon +REG_SZ +C:\\Program Files\\Spirelle\\spirelle.exe,0$'; do
  grep -Eq "^ +$value" <<<"$entry" || fail "Apps & features entry lacks $value"
done

# The version resource of the installed program.
rc=$($windres -i "$folder/spirelle.exe" -O rc 2>&1)
grep -qF "VALUE \"FileVersion\", \"$version\"" <<<"$rc" &&
  grep -qF "VALUE \"ProductVersion\", \"$version\"" <<<"$rc" ||
  fail "the installed spirelle.exe does not carry version $version"
# Its manifest, read out of it, declares it aware of the system's
# resolution: what makes Windows hand it the real resolution at 192 dpi
# (Wine does so for every program, so the run below cannot tell).
why=$("$here/manifest_dpi.py" <<<"$rc" 2>&1) || fail "the installed spirelle.exe: $why"

# Its answers for the command line need no window.
said=$(wine "$folder/spirelle.exe" --version </dev/null 2>/dev/null | tr -d '\r')
[ "$said" = "spirelle $version" ] || fail "spirelle.exe --version says '$said'"
said=$(wine "$folder/spirelle-render.exe" --version </dev/null 2>/dev/null | tr -d '\r')
[ "$said" = "spirelle-render $version" ] || fail "spirelle-render.exe --version says '$said'"
xdotool search --name '^Spirelle' >/dev/null 2>&1 && fail "--version opened a window"

# --- the installed program, started from the shortcut's target ---
caption="Spirelle, Ver 1.2, Feb 23, 2001"
program=$(unix_path "$target")
pid=""
find_window() {
  wid=$(xdotool search --name "^$caption\$" 2>/dev/null | head -n1)
  [ -n "$wid" ] && xdotool getwindowgeometry "$wid" >/dev/null 2>&1
}
drawn() {
  import -window "$wid" -gravity center -crop 50%x50%+0+0 +repage "$1" 2>/dev/null || return 1
  local white
  white=$(convert "$1" -fill black +opaque white -format '%[fx:round(1000*mean)]' info: 2>/dev/null)
  [ "${white:-0}" -ge 100 ] && [ "${white:-1000}" -le 990 ]
}
ends_with_zero() {
  poll 15 sh -c "! kill -0 $pid 2>/dev/null" || stop "spirelle.exe did not end after $1"
  wait "$pid"
  local code=$?
  pid=""
  [ $code -eq 0 ] || fail "spirelle.exe ended with $code after $1"
}
start_program() {
  (cd "$folder" && exec wine "$program" </dev/null >>"$out/program.log" 2>&1) &
  pid=$!
  poll 60 find_window || stop "no window titled \"$caption\" appeared"
  poll 30 drawn "$out/$1.png" || stop "no ribbon drawn in the window ($out/$1.png)"
  import -window "$wid" "$out/$1-window.png" 2>/dev/null || stop "no screenshot of the window"
  echo "the installed program shows the ribbon: $out/$1.png"
}
# bars PNG: the width of the vertical scroll bar and the height of the menu
# bar's words in a screenshot of the whole window, in pixels.
bars() {
  local png=$1 w h sb top text
  read -r w h < <(identify -format '%w %h\n' "$png")
  # The scroll bar's track, a third of the way down the window's right edge.
  sb=$(convert "$png" -crop "120x1+$((w - 120))+$((h / 3))" +repage -fill black -opaque white \
         -fill white -opaque '#F5F5F5' -fill black +opaque white -format '%[fx:round(120*mean)]' info:)
  # The first light row under the caption, down the middle of the window.
  top=$(convert "$png" -crop "1x$((h / 4))+$((w / 2))+0" +repage -depth 8 txt:- |
          awk -F'[,:]' 'NR == 1 { next } { light = /#FFFFFF|#F5F5F5|#E3E3E3/ }
                        !light { caption = 1; next } caption && light { print $2; exit }')
  # The menu's words: the dark pixels in the left quarter just under it.
  text=$(convert "$png" -crop "$((w / 4))x$((2 * sb))+0+${top:-0}" +repage -threshold 50% -negate \
           -format '%@' info: | sed 's/^[0-9]*x\([0-9]*\)+.*/\1/')
  echo "${sb:-0} ${text:-0}"
}

start_program ribbon
# Help > Contents: no spirelle.HLP beside the program, so the page goes to
# the browser, by its own path.
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
for attempt in 1 2 3; do
  xdotool key alt+h
  sleep 0.3
  xdotool key c
  poll 10 test -s "$out/browser.log" && break
  xdotool key Escape Escape
done
if [ -s "$out/browser.log" ]; then
  asked=$(head -n1 "$out/browser.log")
  echo "Help > Contents asked the browser for $asked"
  # Wine names the file by a URL through its drive links: the same file?
  asked_file=$(python3 -c 'import os, sys, urllib.parse
u = sys.argv[1]
print(os.path.realpath(urllib.parse.unquote(u[7:] if u.startswith("file://") else u)))' "$asked")
  page=$(realpath "$folder/spirelle-help.html")
  [ "$asked_file" = "$page" ] ||
    fail "Help > Contents asked for '$asked', not the installed page $page"
else
  fail "Help > Contents asked no browser for the help page"
fi
# With a spirelle.HLP beside the program, the help viewer opens it instead
# (Wine has one; this file is empty, so it also says that it cannot read it).
asked_before=$(wc -l <"$out/browser.log" 2>/dev/null || echo 0)
touch "$folder/spirelle.HLP"
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
viewer() { xdotool search --name '^Wine Help$' >/dev/null 2>&1; }
for attempt in 1 2 3; do
  xdotool key alt+h
  sleep 0.3
  xdotool key c
  poll 10 viewer && break
  xdotool key Escape Escape
done
viewer && echo "with spirelle.HLP beside it, Help > Contents opens the help viewer" ||
  fail "with spirelle.HLP beside the program, Help > Contents opened no help viewer"
[ "$(wc -l <"$out/browser.log" 2>/dev/null || echo 0)" = "$asked_before" ] ||
  fail "with spirelle.HLP beside the program, Help > Contents still went to the browser"
wine taskkill /f /im winhlp32.exe >/dev/null 2>&1
rm -f "$folder/spirelle.HLP"

wine taskkill /im spirelle.exe >/dev/null 2>&1
ends_with_zero "the close request"

# At 192 dpi, as Windows' display setting of 200 % sets it.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
wineserver -k
wineserver -w
wineserver -p </dev/null >/dev/null 2>&1
start_program ribbon-192-dpi
# Wine gives every program the real resolution, aware or not (what the
# manifest says is checked above, where the version is): this checks the
# program at 192 dpi, where the ribbon is drawn as at 96 dpi and the menu
# and scroll bars double.
read -r bar96 words96 < <(bars "$out/ribbon-window.png")
read -r bar192 words192 < <(bars "$out/ribbon-192-dpi-window.png")
echo "at 96 dpi: scroll bar $bar96 px, menu words $words96 px high; at 192 dpi: $bar192 px, $words192 px"
twice() { [ "$1" -gt 0 ] && [ $((10 * $2)) -ge $((17 * $1)) ] && [ $((10 * $2)) -le $((23 * $1)) ]; }
twice "$bar96" "$bar192" || fail "at 192 dpi the scroll bar is $bar192 px wide, at 96 dpi $bar96 px"
twice "$words96" "$words192" || fail "at 192 dpi the menu's words are $words192 px high, at 96 dpi $words96 px"
wine taskkill /im spirelle.exe >/dev/null 2>&1
ends_with_zero "the close request at 192 dpi"

# --- the uninstaller ---
# It copies itself away to run, and returns at once: wait for its work.
wine "$folder/uninstall.exe" /S </dev/null >"$out/uninstall.log" 2>&1 ||
  fail "uninstall.exe /S failed"
poll 30 sh -c "[ ! -e \"$folder\" ] && [ ! -e \"$shortcut\" ]" ||
  fail "the uninstaller left $(ls -A "$folder" 2>/dev/null | tr '\n' ' ') behind"
(cd "$drive_c" && find . -type f | sort) >"$out/files-removed.txt"
left=$(comm -12 <(echo "$installed") "$out/files-removed.txt")
[ -z "$left" ] || fail "files still there after uninstalling: $left"
wine reg query "$uninstall_key" >/dev/null 2>&1 && fail "the Apps & features entry is still there"

[ $failures -eq 0 ] || exit 1
echo "installed, started from the Start menu, and removed without a trace"
