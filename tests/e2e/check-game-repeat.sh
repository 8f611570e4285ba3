#!/bin/sh
# check-game-repeat.sh BOT SCRIPT [BOT OPTIONS…]
# Runs the real game twice under the script, each time on a fresh storage folder; with the same
# options (a --random-seed among them) the two event streams must match apart from the wall clock.
bot=$1; script=$2; shift 2
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
for run in a b; do
  mkdir "$work/storage-$run"
  "$bot" --storage "$work/storage-$run" "$@" "$script" | sed 's/"wall_ms":[0-9]*,//' > "$work/$run.txt"
done
[ -s "$work/a.txt" ] || { echo "no events"; exit 1; }
if ! cmp -s "$work/a.txt" "$work/b.txt"; then echo "the two runs differ:"; diff "$work/a.txt" "$work/b.txt" | head -20; exit 1; fi
