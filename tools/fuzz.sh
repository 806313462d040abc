#!/usr/bin/env bash
# Builds the libFuzzer targets of the host (clang++ with address and undefined-behaviour
# sanitizers) and runs each for a bounded time. Not part of CI.
#   tools/fuzz.sh [seconds per target, default 60]
# Findings (crash-*, leak-*, timeout-*) are written to build-fuzz/findings/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
out=build-fuzz
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -Ihost/src)
common=(host/src/json_scan.cpp host/src/save_check.cpp host/src/export_request.cpp
        host/src/safe_name.cpp)

status=0
for target in save_body export_request; do
  echo "== building ${target}_fuzz"
  clang++ "${flags[@]}" "host/fuzz/${target}_fuzz.cpp" "${common[@]}" -o "$out/${target}_fuzz"
  corpus="$out/corpus/$target"
  findings="$out/findings/$target"
  mkdir -p "$corpus" "$findings"
  cp -n host/fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
  echo "== running ${target}_fuzz for ${seconds}s"
  if ! "$out/${target}_fuzz" "$corpus" -max_total_time="$seconds" -max_len=16384 \
       -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/" 2>"$out/${target}.log"; then
    status=1
    echo "!! ${target}_fuzz found a problem; see $findings and $out/${target}.log"
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb|Done [0-9]+ runs" "$out/${target}.log" || true
done
exit "$status"
