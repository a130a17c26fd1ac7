# Sourced by the scripts that drive a renderer of any build. Expects `prefix`
# (the Wine prefix), `render` and `here` set, and the script's own arguments
# as "$@". Sets `run` to the command that starts $render: spirelle-render.exe
# under Wine (the script starts again inside a Wine session of its own
# prefix), spirelle-render.js under Node, any other as it is; exits 77
# (skipped) where it cannot run here.
if [ ! -f "$render" ]; then
  echo "SKIP: $render not found (make windows or make web builds it)"
  exit 77
fi
run=()
case "$render" in
  *.exe)
    if [ -z "${SPIRELLE_WINE_SESSION:-}" ]; then
      export SPIRELLE_WINE_SESSION=1
      exec "$here/wine_session.sh" "$prefix" "$0" "$@"
    fi
    run=(wine "$render")
    ;;
  *.js)
    if ! command -v node >/dev/null 2>&1; then
      echo "SKIP: node not found"
      exit 77
    fi
    run=(node "$render")
    ;;
  *) run=("$render") ;;
esac
