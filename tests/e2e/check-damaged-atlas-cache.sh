#!/bin/sh
# check-damaged-atlas-cache.sh BOT SCRIPT [BOT OPTIONS…]
# The merged atlas kept in the storage folder gets damaged between two starts (a cut-off file on a full
# disk): that very start merges the atlas again and reaches the menu, and so does the next one.
bot=$1; script=$2; shift 2
here=$(dirname "$0")
storage=$(mktemp -d); trap 'rm -rf "$storage"' EXIT
sh "$here/../bot/check-bot.sh" "$bot" 0 "$script" --storage "$storage" "$@" || { echo "(first start)"; exit 1; }
head -c 200 "$storage/atlas.xml" > "$storage/atlas.cut" && mv "$storage/atlas.cut" "$storage/atlas.xml"
# That start logs what it found and mends (the script's "nothing is logged" does not hold for it),
# but it must reach the menu with no error.
out="$storage/damaged-start.log"
"$bot" --storage "$storage" "$@" "$script" > "$out" 2>&1 || { echo "(start with the damaged atlas: exit $?)"; cat "$out"; exit 1; }
grep -q '"ev":"scene","name":"menu"' "$out" || { echo "(start with the damaged atlas: no menu)"; cat "$out"; exit 1; }
grep -q 'is damaged; merging it again' "$out" || { echo "(start with the damaged atlas: not merged again)"; cat "$out"; exit 1; }
if grep -q '"ev":"error"' "$out"; then echo "(start with the damaged atlas: error)"; cat "$out"; exit 1; fi
rm -f "$out"
sh "$here/../bot/check-bot.sh" "$bot" 0 "$script" --storage "$storage" "$@" || { echo "(start after the damaged one)"; exit 1; }
