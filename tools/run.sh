#!/usr/bin/env bash
# Set-up, build, then start the companion (extra arguments go to the program, e.g. --browser).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
exec build/vaelmoor-companion "$@"
