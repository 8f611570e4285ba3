#!/bin/sh
# check-damaged-atlas-cache.sh BOT SCRIPT [BOT OPTIONS…]
# The merged atlas kept in the storage folder gets damaged between two starts (a cut-off file on a full
# disk): that start may end on the crash page, but the next one must merge the atlas again and reach
# the menu, rather than failing on every start from then on.
bot=$1; script=$2; shift 2
here=$(dirname "$0")
storage=$(mktemp -d); trap 'rm -rf "$storage"' EXIT
sh "$here/../bot/check-bot.sh" "$bot" 0 "$script" --storage "$storage" "$@" || { echo "(first start)"; exit 1; }
head -c 200 "$storage/atlas.xml" > "$storage/atlas.cut" && mv "$storage/atlas.cut" "$storage/atlas.xml"
"$bot" --storage "$storage" "$@" "$script" > /dev/null 2>&1
sh "$here/../bot/check-bot.sh" "$bot" 0 "$script" --storage "$storage" "$@" || { echo "(start after the damaged one)"; exit 1; }
