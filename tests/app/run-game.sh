#!/bin/sh
# The game executable's command line, for real: --version, --help, a refused option, and a headless
# run that must reach the menu and end by itself with status 0.
# Usage: run-game.sh GAME VERSION PACKAGE
game=$1
version=$2
package=$3
out=$(mktemp)
err=$(mktemp)
data=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$data"' EXIT
fail() { echo "run-game: $*"; echo "--- stdout"; cat "$out"; echo "--- stderr"; tail -n 30 "$err"; exit 1; }

"$game" --version >"$out" 2>"$err" || fail "--version ended with $?"
[ "$(cat "$out")" = "Brindlewicks $version" ] || fail "--version printed the wrong text"

"$game" --help >"$out" 2>"$err" || fail "--help ended with $?"
grep -q -- '--quit-after SECONDS' "$out" || fail "--help does not list --quit-after"

"$game" --quit-after 1 --no-such-option >"$out" 2>"$err"
status=$?
[ "$status" -eq 2 ] || fail "an unknown option ended with $status, not 2"
grep -q -- '"--no-such-option"' "$err" || fail "the error does not name the unknown option"
[ ! -s "$out" ] || fail "an unknown option printed on stdout"

XDG_DATA_HOME="$data" "$game" --package "$package" --quit-after "${QUIT_AFTER:-15}" >"$out" 2>"$err"
status=$?
[ "$status" -eq 0 ] || fail "--quit-after ended with $status"
grep -qx 'scene menu' "$err" || fail "the run never logged the menu"
echo "run-game: ok"
