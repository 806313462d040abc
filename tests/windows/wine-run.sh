#!/usr/bin/env bash
# Runs a Windows program under Wine as the tests need it:
#   tests/windows/wine-run.sh <wine root> <program.exe> [arguments...]
# The prefix and a home folder live in <wine root> (VAELMOOR_WINE_ROOT wins when set), so
# nothing reaches the real home. Headless (no display), quiet (VAELMOOR_WINEDEBUG=+relay
# traces the calls the prefix's RelayInclude names), no Mono or Gecko installers, no menu
# entries, and no Linux browser started for a Windows program; the Windows user is "Zoë", so
# that every per-user path is non-ASCII.
set -euo pipefail
root="${VAELMOOR_WINE_ROOT:-${1:?usage: wine-run.sh <wine root> <program> [args...]}}"
shift
mkdir -p "$root/home"
export WINEPREFIX="$root/prefix" HOME="$root/home" USER="Zoë" LOGNAME="Zoë"
# Wine reads Linux file names in the locale's encoding: UTF-8, as the tests write them.
export LC_ALL=C.UTF-8
export WINEDEBUG="${VAELMOOR_WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winebrowser.exe=d"
unset DISPLAY WAYLAND_DISPLAY XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
exec wine "$@"
