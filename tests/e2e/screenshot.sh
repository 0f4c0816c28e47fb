#!/bin/bash
# screenshot.sh <e2e_driver.exe> <vibconv.exe> <out.png> [--full]
#
# Starts vibconv under wine on a virtual screen, fills in a conversion through the UI
# driver and saves the window (or, with --full, the whole 1024x768 screen) as a PNG.
set -euo pipefail

here=$(dirname "$(readlink -f "$0")")
tools=$(readlink -f "$here/../../tools")
if [ -z "${VIBCONV_WINE_SESSION:-}" ]; then
    exec "$tools/with-wine" "$(readlink -f "$0")" "$@"
fi
[ $# -ge 3 ] || { echo "usage: $0 <e2e_driver.exe> <vibconv.exe> <out.png> [--full]" >&2; exit 2; }
driver=$1 app=$2 out=$3 full=${4:-}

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
if [ "$full" = --full ]; then
    import -display "$DISPLAY" -window root "$out"
else
    import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$out"
fi
wait "$driver_pid"
echo "screenshot: $out"
