#!/bin/sh
# check-game.sh BOT EXPECTED_EXIT SCRIPT [BOT OPTIONS…]
# Runs the script on a fresh storage folder (the first start merges the atlas) and again on the same
# folder (the second start finds it cached), checking both runs as tests/bot/check-bot.sh does.
bot=$1; expected=$2; script=$3; shift 3
here=$(dirname "$0")
storage=$(mktemp -d); trap 'rm -rf "$storage"' EXIT
sh "$here/../bot/check-bot.sh" "$bot" "$expected" "$script" --storage "$storage" "$@" || { echo "(first start)"; exit 1; }
[ -s "$storage/atlas.png" ] || { echo "the first start left no atlas cache in $storage"; ls -la "$storage"; exit 1; }
sh "$here/../bot/check-bot.sh" "$bot" "$expected" "$script" --storage "$storage" "$@" || { echo "(second start)"; exit 1; }
