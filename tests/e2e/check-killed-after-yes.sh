#!/bin/sh
# check-killed-after-yes.sh BOT SCRIPT [BOT OPTIONS…]
# A purchase cut short: the bot plays SCRIPT on a player's store prepared from its "#store JSON" line,
# one command at a time through its standard input, and is killed (SIGKILL, as a phone kills a game in
# the background) as soon as the script's last command has run. The store file left on disk must then
# hold every "#stored TEXT" of the script, and the output must hold no "#absent TEXT".
bot=$1; script=$2; shift 2
storage=$(mktemp -d); out=$(mktemp); fifo=$(mktemp -u)
pid=
cleanup() { [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; rm -rf "$storage" "$out" "$fifo"; }
trap cleanup EXIT
warmup=$storage/warmup.txt
echo "until scene menu 20" > "$warmup"
"$bot" "$@" --storage "$storage" "$warmup" > /dev/null || { echo "the first start failed"; exit 1; }
store=$(find "$storage" -name '*.store' | head -n 1)
[ -n "$store" ] || { echo "the first start left no store in $storage"; exit 1; }
json=$(sed -n 's/^#store //p' "$script" | head -n 1)
[ -n "$json" ] && printf '%s\n' "$json" > "$store"

mkfifo "$fifo"
"$bot" "$@" --storage "$storage" - < "$fifo" > "$out" 2>&1 &
pid=$!
exec 3> "$fifo"
grep -v '^#' "$script" | grep -v '^[[:space:]]*$' >&3
echo "echo killing-now" >&3
# The bot runs each line as it arrives and then waits for the next: once the echo is out, nothing
# more happens until the kill.
waited=0
until grep -q '"text":"killing-now"' "$out"; do
  if ! kill -0 "$pid" 2>/dev/null; then echo "the bot ended before the kill"; cat "$out"; exit 1; fi
  [ "$waited" -ge 1200 ] && { echo "the script did not finish in 120 s"; cat "$out"; exit 1; }
  sleep 0.1; waited=$((waited + 1))
done
kill -9 "$pid"; wait "$pid" 2>/dev/null; pid=
exec 3>&-

status=0
while IFS= read -r line; do
  case "$line" in
    "#stored "*)
      want=${line#\#stored }
      grep -qF -- "$want" "$store" || { echo "not in the store after the kill: $want"; status=1; } ;;
    "#absent "*)
      bad=${line#\#absent }
      if grep -qF -- "$bad" "$out"; then echo "unexpected: $bad"; status=1; fi ;;
  esac
done < "$script"
if [ "$status" -ne 0 ]; then echo "--- store:"; cat "$store"; echo; echo "--- bot output:"; cat "$out"; fi
exit $status
