#!/bin/bash
# screenshot.sh <e2e_driver.exe> <vibconv.exe> <out.png> [--full] [--lang LOCALE] [--dpi N]
#
# Starts vibconv under wine on a virtual screen, fills in a conversion through the UI
# driver and saves the window (or, with --full, the whole virtual screen) as a PNG.
# --lang picks the session's locale (tools/with-wine, VIBCONV_WINE_LANG): ru_RU.UTF-8 (the
# default, ANSI code page 1251) or C.UTF-8 (code page 1252); the window must read the same.
# --dpi gives the session's screen N pixels per inch (VIBCONV_WINE_DPI; default wine's 96) and a
# virtual screen that holds the window at that scale (1920x1080 from 168 on).
set -euo pipefail

here=$(dirname "$(readlink -f "$0")")
tools=$(readlink -f "$here/../../tools")
usage() { echo "usage: $0 <e2e_driver.exe> <vibconv.exe> <out.png> [--full] [--lang LOCALE] [--dpi N]" >&2; exit 2; }
[ $# -ge 3 ] || usage
driver=$1 app=$2 out=$3
shift 3
full=
while [ $# -gt 0 ]; do
    case $1 in
    --full) full=1 ;;
    --lang)
        [ $# -ge 2 ] || usage
        export VIBCONV_WINE_LANG=$2
        shift
        ;;
    --dpi)
        [ $# -ge 2 ] || usage
        export VIBCONV_WINE_DPI=$2
        if [ "$2" -ge 168 ]; then export VIBCONV_WINE_SCREEN=1920x1080; fi
        shift
        ;;
    *) usage ;;
    esac
    shift
done
if [ -z "${VIBCONV_WINE_SESSION:-}" ] ||
    [ "${VIBCONV_WINE_DPI:-${VIBCONV_WINE_SESSION_DPI:-}}" != "${VIBCONV_WINE_SESSION_DPI:-}" ]; then
    exec "$tools/with-wine" "$(readlink -f "$0")" "$driver" "$app" "$out" ${full:+--full}
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$tools/wine-run" "$driver" screenshot "$app" --hold 10 >"$log" 2>&1 &
driver_pid=$!
for _ in $(seq 1200); do
    grep -q '^READY' "$log" && break
    kill -0 "$driver_pid" 2>/dev/null || break
    sleep 0.1
done
read -r _ x y w h < <(grep '^READY' "$log" | tr -d '\r') || { cat "$log" >&2; echo "screenshot: window not ready" >&2; exit 1; }
if [ -n "$full" ]; then
    import -display "$DISPLAY" -window root "$out"
else
    import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$out"
fi
wait "$driver_pid"
grep '^ANSI code page' "$log" | tr -d '\r' || true
echo "screenshot: $out"
