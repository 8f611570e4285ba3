#!/bin/sh
# check-repeat.sh BOT SCRIPT [BOT OPTIONS…]
# Runs the script twice; apart from the wall-clock milliseconds the two event streams must match.
bot=$1; script=$2; shift 2
a=$(mktemp); b=$(mktemp); trap 'rm -f "$a" "$b"' EXIT
"$bot" "$@" "$script" | sed 's/"wall_ms":[0-9]*,//' > "$a"
"$bot" "$@" "$script" | sed 's/"wall_ms":[0-9]*,//' > "$b"
[ -s "$a" ] || { echo "no events"; exit 1; }
if ! cmp -s "$a" "$b"; then echo "the two runs differ:"; diff "$a" "$b" | head -20; exit 1; fi
