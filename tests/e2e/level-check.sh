#!/bin/sh
# level-check.sh BOT EXPECTED_EXIT SCRIPT [BOT OPTIONS…]
# One run of a level script on a fresh storage folder (a new player), checked as check-bot.sh does.
bot=$1; expected=$2; script=$3; shift 3
here=$(dirname "$0")
storage=$(mktemp -d); trap 'rm -rf "$storage"' EXIT
sh "$here/../bot/check-bot.sh" "$bot" "$expected" "$script" --storage "$storage" "$@"
