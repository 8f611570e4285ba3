#!/bin/sh
# check-broken-package.sh BOT EXPECTED_EXIT SCRIPT PACKAGE DAMAGE [BOT OPTIONS…]
# Runs the script on a copy of the package with one thing wrong, on a fresh storage folder, checking
# the run as tests/bot/check-bot.sh does. DAMAGE is one of
#   no-package          the package folder does not exist at all
#   remove:PATH         the file PATH is taken out of the package
#   drop-texture:NAME   the picture NAME is taken out of the interface sheet's description
#   app-id:ID           the packaging descriptor names the application ID (may be empty)
# A run whose descriptor was damaged or removed must also leave nothing behind: no file in the storage
# folder and none beside it (an id such as "../x" would otherwise reach out of the folder).
bot=$1; expected=$2; script=$3; package=$4; damage=$5; shift 5
here=$(dirname "$0")
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
copy="$work/package"
case "$damage" in
  no-package) ;;
  remove:*|drop-texture:*|app-id:*)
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
      app-id:*)
        id=${damage#app-id:}
        rm "$copy/application.xml"
        sed "s|<id>[^<]*</id>|<id>$id</id>|" "$package/application.xml" > "$copy/application.xml"
        grep -qF "<id>$id</id>" "$copy/application.xml" || { echo "the descriptor has no id to replace"; exit 1; } ;;
    esac ;;
  *) echo "unknown damage $damage"; exit 2 ;;
esac
mkdir -p "$work/box/storage"
sh "$here/../bot/check-bot.sh" "$bot" "$expected" "$script" --package "$copy" --storage "$work/box/storage" "$@"
status=$?
case "$damage" in
  app-id:*|remove:application.xml)
    written=$(find "$work/box" -mindepth 1 -not -path "$work/box/storage")
    if [ -n "$written" ]; then
      echo "the game wrote files although it had no safe store name:"; echo "$written"; status=1
    fi ;;
esac
exit $status
