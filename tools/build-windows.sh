#!/usr/bin/env bash
# Builds the Windows executable build-windows/VaelmoorCompanion.exe on this Debian machine with
# the mingw-w64 cross compiler (installs what is missing first). The web tree is staged and
# embedded as in the Linux build; the Boost and JSON headers are linked into build-windows/_deps.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --windows
cmake --preset windows
cmake --build --preset windows
echo "build-windows/VaelmoorCompanion.exe"
