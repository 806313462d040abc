#!/usr/bin/env bash
# Brings a fresh Debian machine up to what the build and the tests need: the Debian packages
# first (only the missing ones), then the npm packages from the lock file. With --windows it
# also brings what the Windows executable's cross build and its tests under Wine need.
set -euo pipefail
cd "$(dirname "$0")/.."

# libboost1.81-dev: Beast and Asio, the host's HTTP server (header-only); libcpp-httplib-dev:
# the HTTP client of the host's C++ tests.
packages=(g++ cmake ninja-build pkg-config libboost1.81-dev libcpp-httplib-dev nlohmann-json3-dev
          libgtest-dev chromium)
# The printed sheet: its font (copied in by the web build) and the PDF checks of its tests.
packages+=(fonts-dejavu-core poppler-utils)
# The program's own window on Linux (optional for the build, found through pkg-config).
packages+=(libwebkit2gtk-4.1-dev)
# The window's tests: a private X display, keys typed into it, the X client library.
packages+=(xvfb xdotool libx11-dev)
# With --windows, also what the Windows executable needs: the cross compiler and tools,
# Wine (64-bit) and ip for its tests.
if [ "${1:-}" = "--windows" ]; then
  packages+=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 iproute2)
fi
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  # Another install may hold the package lock for a while: wait for it.
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}"
fi

# npm ci only when the lock file changed since the last install.
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
