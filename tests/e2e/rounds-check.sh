#!/bin/sh
# rounds-check.sh BOT EXPECTED_EXIT SCRIPT [BOT OPTIONS…]
# Runs a round-screen script on a player's store prepared from the script's "#store JSON" line (the
# game's own store file, written over after a first start has made it), checked as check-bot.sh does.
bot=$1; expected=$2; script=$3; shift 3
here=$(dirname "$0")
storage=$(mktemp -d); trap 'rm -rf "$storage"' EXIT
warmup=$(mktemp); trap 'rm -rf "$storage" "$warmup"' EXIT
echo "until scene menu 20" > "$warmup"
"$bot" "$@" --storage "$storage" "$warmup" > /dev/null || { echo "the first start failed"; exit 1; }
store=$(find "$storage" -name '*.store' | head -n 1)
[ -n "$store" ] || { echo "the first start left no store in $storage"; exit 1; }
json=$(sed -n 's/^#store //p' "$script" | head -n 1)
[ -n "$json" ] && printf '%s\n' "$json" > "$store"
sh "$here/../bot/check-bot.sh" "$bot" "$expected" "$script" --storage "$storage" "$@"
