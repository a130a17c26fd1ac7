#!/usr/bin/env bash
# wine_console_text.sh PREFIX WINDOWS_DIR
#
# spirelle-render's messages on a real console. Run from a terminal, Wine
# gives the program a console whose output code page is 437, as a Windows
# console often has: the UTF-8 bytes of a typed option would show there as
# other characters, so the message must reach it as the characters it
# holds. Through a pipe the same message stays its UTF-8 bytes.
set -uo pipefail

prefix=$1 dir=$2
here=$(cd "$(dirname "$0")" && pwd)
exe=$dir/spirelle-render.exe

if [ ! -f "$exe" ]; then
  echo "SKIP: $exe not found (make windows builds it; it needs mingw-w64)"
  exit 77
fi
if ! command -v script >/dev/null 2>&1; then
  echo "SKIP: script (util-linux) is not installed: no terminal to give Wine"
  exit 77
fi
if [ -z "${SPIRELLE_WINE_SESSION:-}" ]; then
  export SPIRELLE_WINE_SESSION=1
  exec "$here/wine_session.sh" "$prefix" "$0" "$@"
fi

kappa=$(printf '\xce\xba')
expected="spirelle-render: unknown option --$kappa"
failures=0

# A terminal of its own (script's pseudo-terminal); what the console drew
# there: a step right is a space, other escapes and carriage returns go.
shown=$(script -qec "wine '$exe' --$kappa" /dev/null </dev/null 2>&1 |
        sed 's/\x1b\[1\?C/ /g; s/\x1b\[[0-9;?]*[A-Za-z]//g' | tr -d '\r')
if ! grep -qxF -- "$expected" <<<"$shown"; then
  echo "FAIL: the console did not show \"$expected\"; it showed:"
  printf '%s\n' "$shown" | od -c | head -n 20
  failures=$((failures + 1))
fi

piped=$(wine "$exe" "--$kappa" </dev/null 2>&1 >/dev/null | tr -d '\r')
if ! grep -qxF -- "$expected" <<<"$piped"; then
  echo "FAIL: through a pipe the message was not its UTF-8 bytes:"
  printf '%s\n' "$piped" | od -c | head -n 20
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "the console shows the typed option as typed; a pipe gets its UTF-8 bytes"
