#!/usr/bin/env bash
# Builds the Windows executable, then tests it under Wine in a fresh prefix: the Windows unit
# tests and the smoke test of VaelmoorCompanion.exe (CTest in build-windows/). Skips, saying
# so, where the mingw-w64 compiler or Wine is missing.
# The tests run in a private network namespace where unshare allows it: the companion probes
# port 32145, which other copies on this machine may be serving.
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$0")/.."

only_loopback() { [ "$(tail -n +3 /proc/net/dev | cut -d: -f1 | tr -d ' ' | tr '\n' ' ')" = "lo " ]; }

if [ "${1:-}" != "--tests-only" ]; then
  for tool in x86_64-w64-mingw32-g++-posix wine; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "test-windows: $tool not found; Windows tests skipped (tools/setup.sh installs it)"
      exit 0
    fi
  done
  tools/build-windows.sh
  if ! only_loopback && unshare -n true 2>/dev/null; then
    exec unshare -n sh -c 'ip link set lo up && exec "$0" --tests-only' "$self"
  fi
  exec "$self" --tests-only
fi

only_loopback && ip link set lo up 2>/dev/null || true
wine_root="$PWD/build-windows/wine"
stop_wine() { WINEPREFIX="$wine_root/prefix" wineserver -k 2>/dev/null || true; }
stop_wine
rm -rf "$wine_root"
echo "test-windows: new Wine prefix in $wine_root"
if ! tests/windows/wine-run.sh "$wine_root" wineboot -i >"build-windows/wineboot.log" 2>&1; then
  cat build-windows/wineboot.log
  exit 1
fi
status=0
ctest --test-dir build-windows --output-on-failure -j "$(nproc)" || status=$?
stop_wine
# The prefix takes some 700 MB; kept after a failure, for a look inside.
[ "$status" -eq 0 ] && rm -rf "$wine_root"
exit "$status"
