#!/usr/bin/env bash
# The installed game: installed into a temporary prefix that is then made
# read-only, run offscreen with its XDG folders in a temporary place, an
# option changed through the menu lands in the config folder byte for byte,
# the deal in the data folder, and nothing in the prefix changes.
#
# Root (who runs CI) writes through a chmod, so the prefix's listing with
# sizes and times is compared before and after: a write anywhere in it
# shows, whoever runs the test.
#   installed_game_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null
chmod -R a-w "$prefix"
listing() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort); }
before=$(listing)

export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANGUAGE=en
export VELVARO_MENU_SCRIPT="Options/Play rate/High;Sounds/Card_rustle/YES;Quit"
(cd "$work" && timeout 60 "$prefix/bin/velvaro")

fail=0
expected=$work/expected-velset.osl
printf ' 3 \r\n 1 \r\n 0 \r\n' >"$expected"
if ! cmp "$expected" "$XDG_CONFIG_HOME/velvaro/velset.osl"; then
  echo "velset.osl in the config folder is not the options chosen:" >&2
  od -c "$XDG_CONFIG_HOME/velvaro/velset.osl" >&2 || true
  fail=1
fi
if [[ $(grep -c . "$XDG_DATA_HOME/velvaro/dati" 2>/dev/null) != 40 ]]; then
  echo "no deal of 40 cards in the data folder" >&2
  fail=1
fi
if [[ "$(listing)" != "$before" ]]; then
  echo "the game changed its installed files:" >&2
  diff <(echo "$before") <(listing) >&2 || true
  fail=1
fi
exit $fail
