#!/bin/sh
# check-menu.sh BOT EXPECTED_EXIT SCRIPT [BOT OPTIONS…]
# One bot run of a menu script on a fresh storage folder (a new player), checked as check-bot.sh does.
# A script whose first line is "#store JSON" starts from a player's store holding that JSON instead.
bot=$1; expected=$2; script=$3; shift 3
here=$(dirname "$0")
storage=$(mktemp -d); trap 'rm -rf "$storage"' EXIT
if head -n 1 "$script" | grep -q '^#store '; then
  mkdir -p "$storage/quillmoth"
  head -n 1 "$script" | sed 's/^#store //' > "$storage/quillmoth/com.marrowby.brindlewicks.store"
fi
sh "$here/../bot/check-bot.sh" "$bot" "$expected" "$script" --storage "$storage" "$@"
