#!/bin/sh
# check-broken-package.sh BOT EXPECTED_EXIT SCRIPT PACKAGE DAMAGE [BOT OPTIONS…]
# Runs the script on a copy of the package with one thing wrong, on a fresh storage folder, checking
# the run as tests/bot/check-bot.sh does. DAMAGE is one of
#   no-package          the package folder does not exist at all
#   remove:PATH         the file PATH is taken out of the package
#   drop-texture:NAME   the picture NAME is taken out of the interface sheet's description
bot=$1; expected=$2; script=$3; package=$4; damage=$5; shift 5
here=$(dirname "$0")
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
copy="$work/package"
case "$damage" in
  no-package) ;;
  remove:*|drop-texture:*)
    # A tree of links to the real files: cheap, and a damaged file is replaced by a real copy.
    mkdir -p "$copy" && cp -rs "$package/." "$copy/" || exit 1
    case "$damage" in
      remove:*)
        rm "$copy/${damage#remove:}" || exit 1 ;;
      drop-texture:*)
        name=${damage#drop-texture:}
        rm "$copy/gui/gui.xml"
        grep -v "<SubTexture name=\"$name\" " "$package/gui/gui.xml" > "$copy/gui/gui.xml"
        if cmp -s "$package/gui/gui.xml" "$copy/gui/gui.xml"; then
          echo "the interface sheet has no picture $name"; exit 1
        fi ;;
    esac ;;
  *) echo "unknown damage $damage"; exit 2 ;;
esac
mkdir -p "$work/storage"
sh "$here/../bot/check-bot.sh" "$bot" "$expected" "$script" --package "$copy" --storage "$work/storage" "$@"
