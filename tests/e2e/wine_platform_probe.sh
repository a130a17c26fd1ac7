#!/usr/bin/env bash
# wine_platform_probe.sh PREFIX PROBE EXPECTED
#
# Runs the platform probe and compares its answers with EXPECTED, the
# transcript of the real Win32 API. PROBE is either the Windows build's
# platform_probe.exe, run under Wine, or the Linux build's platform_probe on
# the Qt stand-in: the stand-in must answer as Win32 does.
set -uo pipefail

prefix=$1 probe=$2 expected=$3
here=$(cd "$(dirname "$0")" && pwd)

if [ ! -f "$probe" ]; then
  echo "SKIP: $probe not found (make windows builds it; it needs mingw-w64)"
  exit 77
fi
case "$probe" in
  *.exe)
    if [ -z "${SPIRELLE_WINE_SESSION:-}" ]; then
      export SPIRELLE_WINE_SESSION=1
      exec "$here/wine_session.sh" "$prefix" "$0" "$@"
    fi
    answers=$(wine "$probe" </dev/null 2>/dev/null | tr -d '\r')
    ;;
  *)
    answers=$(QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$probe" </dev/null 2>/dev/null)
    ;;
esac

if ! diff -u --label "Win32" --label "$(basename "$probe")" "$expected" - <<<"$answers"; then
  echo "FAIL: $(basename "$probe") answers differently from Win32 (lines marked - and +)"
  exit 1
fi
echo "$(basename "$probe") answers all $(wc -l <"$expected") questions as Win32 does"
