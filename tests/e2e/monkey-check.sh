#!/bin/sh
# monkey-check.sh BOT STEPS SEED... [-- BOT OPTIONS…]
# Plays one monkey script (monkey.sh) per seed, each on a fresh storage folder, and fails when a run
# does not end with exit code 0, raises an uncaught error (an "error" event), prints a sanitizer
# report, or takes longer than 120 s of wall time.
bot=$1; steps=$2; shift 2
here=$(dirname "$0")
seeds=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do seeds="$seeds $1"; shift; done
[ "${1:-}" = "--" ] && shift
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
status=0
for seed in $seeds; do
  rm -rf "$work/storage"; mkdir "$work/storage"
  sh "$here/monkey.sh" "$seed" "$steps" > "$work/script.txt"
  timeout 120 "$bot" --storage "$work/storage" --random-seed "$seed" "$@" "$work/script.txt" \
    > "$work/out.txt" 2> "$work/err.txt"
  code=$?
  why=""
  if [ "$code" -eq 124 ]; then why="hung (no end after 120 s)"
  elif [ "$code" -ne 0 ]; then why="exit code $code"
  elif grep -q '"ev":"error"' "$work/out.txt"; then why="uncaught error"
  elif grep -q '"coins":-' "$work/out.txt"; then why="negative coins"
  elif grep -q -e 'ERROR: AddressSanitizer' -e 'ERROR: LeakSanitizer' -e 'runtime error:' "$work/err.txt"; then
    why="sanitizer report"
  fi
  if [ -n "$why" ]; then
    echo "monkey seed $seed ($steps steps): $why"
    echo "--- replay: sh $here/monkey.sh $seed $steps > s.txt && $bot --storage \$(mktemp -d) --random-seed $seed $* s.txt"
    grep '"ev":"error"' "$work/out.txt" | head -n 3
    tail -n 5 "$work/out.txt"
    tail -n 40 "$work/err.txt"
    status=1
  else
    echo "monkey seed $seed ($steps steps): ok, $(grep -c '"ev":"scene"' "$work/out.txt") scene switches"
  fi
done
exit $status
