#!/usr/bin/env bash
# Set-up, build, then every test suite: C++ (CTest), web unit tests, end-to-end tests in Chromium,
# and the Windows executable under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --windows
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)"
if [ -d tests/web ]; then npm run --silent test:web; fi
if [ -d tests/e2e ]; then npm run --silent test:e2e; fi
tools/test-windows.sh
