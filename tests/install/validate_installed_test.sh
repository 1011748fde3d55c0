#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo, as installed, pass the
# desktop's own validators; the icon is there at every hicolor size.
#   validate_installed_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

desktop-file-validate "$prefix/share/applications/velvaro.desktop"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml
for size in 16 22 24 32 48 64 128 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/velvaro.png" | grep -q "PNG image data, $size x $size" ||
    { echo "no ${size}x${size} icon" >&2; exit 1; }
done
test -s "$prefix/share/icons/hicolor/scalable/apps/velvaro.svg"
gzip -t "$prefix/share/man/man6/velvaro.6.gz"
