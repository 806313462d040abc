#!/usr/bin/env bash
# Puts cpp-httplib's single-file header into <dir>/include/httplib.h for the Windows build.
#   tools/fetch-httplib-header.sh <dir> [version]
# Debian's libcpp-httplib-dev ships a Linux library with a split header, useless to the cross
# compiler; the full header-only httplib.h comes from Debian's cpp-httplib source package.
# The machine's apt sources have no deb-src lines, so a private apt configuration in <dir>/apt
# derives them from the existing deb lines; the system's apt state is never touched.
# [version] is the Debian source version; by default the one of the installed
# libcpp-httplib-dev, so that both builds serve with the same code.
set -euo pipefail

dir="${1:?usage: tools/fetch-httplib-header.sh <dir> [version]}"
want="${2:-$(dpkg-query -W -f='${Version}' libcpp-httplib-dev 2>/dev/null || true)}"
expected_upstream="0.11.4"

mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
header="$dir/include/httplib.h"
if [ -f "$header" ]; then exit 0; fi

apt_dir="$dir/apt"
rm -rf "$apt_dir"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" \
         "$apt_dir/source"

. /etc/os-release
codename="${VERSION_CODENAME:?no VERSION_CODENAME in /etc/os-release}"

# deb-src entries for every Debian suite of this release that the machine already uses:
# one-line lists ("deb [opts] uri suite comps") and deb822 stanzas ("Types: deb ...").
derive_sources() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v c="$codename" '
      $1 == "deb" {
        i = 2
        if ($2 ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        suite = $(i + 1)
        if (suite == c || index(suite, c "-") == 1) { sub(/^deb/, "deb-src"); print }
      }' "$f"
  done > "$apt_dir/sources.list"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v c="$codename" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && keep) { print "Types: deb-src"; printf "%s", body; print "" }
        types = ""; body = ""; keep = 0
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { types = $0; sub(/^Types:[ \t]*/, "", types); next }
      /^Suites:/ {
        n = split($0, s, /[ \t]+/)
        for (k = 2; k <= n; k++) if (s[k] == c || index(s[k], c "-") == 1) keep = 1
      }
      { body = body $0 "\n" }
      END { flush() }' "$f"
  done > "$apt_dir/parts/debian-src.sources"
}
derive_sources
if ! grep -q . "$apt_dir/sources.list" "$apt_dir/parts/debian-src.sources"; then
  echo "fetch-httplib-header: no Debian $codename entries in the apt sources" >&2
  exit 1
fi

apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/parts"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Dir::Cache::pkgcache="
  -o "Dir::Cache::srcpkgcache="
  -o "Debug::NoLocking=1"
)
# As root apt would hand the downloads to its _apt user, who may not reach this folder.
[ "$(id -u)" -eq 0 ] && apt_opts+=(-o "APT::Sandbox::User=root")

echo "fetch-httplib-header: reading the Debian source lists"
apt-get "${apt_opts[@]}" -qq update

fetch_source() {
  echo "fetch-httplib-header: apt-get source $1"
  (cd "$apt_dir/source" && apt-get "${apt_opts[@]}" -qq source "$1" >/dev/null)
}
# The archive may have moved on from the installed version; any 0.11.4 will do then.
if ! { [ -n "$want" ] && fetch_source "cpp-httplib=$want"; }; then
  rm -rf "$apt_dir/source" && mkdir -p "$apt_dir/source"
  fetch_source cpp-httplib
fi

found="$(find "$apt_dir/source" -mindepth 2 -maxdepth 2 -name httplib.h -print -quit)"
if [ -z "$found" ]; then
  echo "fetch-httplib-header: the source package has no httplib.h" >&2
  exit 1
fi
version="$(sed -n 's/^#define CPPHTTPLIB_VERSION "\(.*\)"$/\1/p' "$found")"
if [ "$version" != "$expected_upstream" ]; then
  echo "fetch-httplib-header: got httplib $version, the host is written for $expected_upstream" >&2
  exit 1
fi
# The full header defines its functions inline; the split one only declares them.
if ! grep -q "^inline bool is_socket_alive(socket_t sock) {" "$found"; then
  echo "fetch-httplib-header: $found is not the single-file header" >&2
  exit 1
fi
mkdir -p "$dir/include"
cp "$found" "$header.part"
mv "$header.part" "$header"
rm -rf "$apt_dir"
echo "fetch-httplib-header: $header (httplib $version)"
