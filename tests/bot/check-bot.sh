#!/bin/sh
# check-bot.sh BOT EXPECTED_EXIT SCRIPT [BOT OPTIONS…]
# Runs the script through the bot (on standard input when the script's first line is "#stdin"),
# checks the exit code, and checks that every "#expect TEXT" line of the script appears, in order,
# in the bot's output; "#absent TEXT" must not appear at all; "#count N TEXT" must appear exactly N
# times in the whole output.
bot=$1; expected=$2; script=$3; shift 3
out=$(mktemp); trap 'rm -f "$out"' EXIT
if head -n 1 "$script" | grep -q '^#stdin'; then
  "$bot" "$@" - < "$script" > "$out"; code=$?
else
  "$bot" "$@" "$script" > "$out"; code=$?
fi
status=0
if [ "$code" -ne "$expected" ]; then
  echo "exit code $code, expected $expected"; status=1
fi
rest=$(cat "$out")
while IFS= read -r line; do
  case "$line" in
    "#expect "*)
      want=${line#\#expect }
      case "$rest" in
        *"$want"*) rest=${rest#*"$want"} ;;
        *) echo "missing (in order): $want"; status=1 ;;
      esac ;;
    "#count "*)
      spec=${line#\#count }; n=${spec%% *}; what=${spec#* }
      seen=$(grep -oF -- "$what" "$out" | wc -l)
      if [ "$seen" -ne "$n" ]; then echo "seen $seen times, expected $n: $what"; status=1; fi ;;
    "#absent "*)
      bad=${line#\#absent }
      if grep -qF -- "$bad" "$out"; then echo "unexpected: $bad"; status=1; fi ;;
  esac
done < "$script"
if [ "$status" -ne 0 ]; then echo "--- bot output:"; cat "$out"; fi
exit $status
