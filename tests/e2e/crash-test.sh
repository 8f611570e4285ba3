#!/usr/bin/env bash
# crash-test.sh BOT KILLS SEED [BOT OPTIONS…]
# Kills the real game again and again and checks after every kill that the store it left reads back
# with every value the game had confirmed. Each run starts the game on the same storage folder,
# checks what it loaded, then finishes levels one by one through the bot (each finished level is
# written to the store before the bot answers), and is killed with SIGKILL:
#   - on even runs while a level's write is in flight (its command sent, its answer not yet seen,
#     killed after a random 0 to 3 ms), the moment where a torn store would show;
#   - on odd runs at a random moment (0 to 300 ms) while the game plays frames between writes.
# A level counts as confirmed once the bot's answer to its command has been read. Fails when a start
# reads back fewer finished levels than were confirmed, reports an unreadable store, or never comes up.
set -u
bot=$1; kills=$2; seed=$3; shift 3
storage=$(mktemp -d); trap 'rm -rf "$storage"; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null' EXIT
RANDOM=$seed
confirmed=()            # finished levels the game has confirmed
declare -A done_level   # the same as a set
inflight=0 between=0 runs=0 fresh=0

fail() { echo "crash-test: $*"; [ -f "$storage/out" ] && tail -n 5 "$storage/out" | cut -c1-300; exit 1; }

# Reads the bot's output until a line holding $1 appears; the line is left in $reply.
expect() {
  local want=$1 line
  while IFS= read -r -t 60 line <&"${game[0]}"; do
    printf '%s\n' "$line" >> "$storage/out"
    case "$line" in *"$want"*) reply=$line; return 0 ;; esac
  done
  return 1
}

start_game() {
  : > "$storage/out"
  coproc game { exec "$bot" --storage "$storage/folder" "$@" - 2>/dev/null; }
  pid=$game_PID
}

for ((run = 0; run < kills; run++)); do
  start_game "$@"
  echo "until state menu 60" >&"${game[1]}"
  echo "dump" >&"${game[1]}"
  expect '"ev":"dump"' || fail "run $run: the game did not come up"
  if grep -q 'could not be read' "$storage/out"; then fail "run $run: the store left by the last kill was unreadable"; fi
  loaded=$(printf '%s' "$reply" | grep -o '"completed_levels":\[[0-9,]*\]' | grep -o '[0-9][0-9,]*' | tr ',' ' ')
  declare -A have=()
  for l in $loaded; do have[$l]=1; done
  for l in "${confirmed[@]}"; do
    [ -n "${have[$l]:-}" ] || fail "run $run: level $l was confirmed before the kill but is not in the store"
  done
  # Every level finished: begin again on a fresh folder.
  if [ "${#confirmed[@]}" -ge 95 ]; then
    kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    rm -rf "$storage/folder"; confirmed=(); done_level=(); fresh=$((fresh + 1))
    run=$((run - 1)); continue
  fi
  # A few confirmed writes first.
  for ((w = 0; w < 1 + RANDOM % 3; w++)); do
    level=$((RANDOM % 100)); while [ -n "${done_level[$level]:-}" ]; do level=$(((level + 1) % 100)); done
    echo "win-level $level" >&"${game[1]}"; echo "echo w$level" >&"${game[1]}"
    expect "\"text\":\"w$level\"" || fail "run $run: no answer to win-level $level"
    confirmed+=("$level"); done_level[$level]=1
  done
  if ((run % 2 == 0)); then
    # Killed while the next write is in flight.
    level=$((RANDOM % 100)); while [ -n "${done_level[$level]:-}" ]; do level=$(((level + 1) % 100)); done
    echo "win-level $level" >&"${game[1]}"
    sleep "0.00$((RANDOM % 4))"
    inflight=$((inflight + 1))
  else
    echo "advance 30" >&"${game[1]}"
    sleep "0.$(printf '%03d' $((RANDOM % 300)))"
    between=$((between + 1))
  fi
  kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  runs=$((runs + 1))
done
# The last kill's store is checked by one more start.
start_game "$@"
echo "until state menu 60" >&"${game[1]}"; echo "dump" >&"${game[1]}"
expect '"ev":"dump"' || fail "the last start did not come up"
if grep -q 'could not be read' "$storage/out"; then fail "the store left by the last kill was unreadable"; fi
loaded=$(printf '%s' "$reply" | grep -o '"completed_levels":\[[0-9,]*\]' | grep -o '[0-9][0-9,]*' | tr ',' ' ')
declare -A have=(); for l in $loaded; do have[$l]=1; done
for l in "${confirmed[@]}"; do [ -n "${have[$l]:-}" ] || fail "level $l was confirmed before the last kill but is not in the store"; done
echo "quit" >&"${game[1]}"; kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
echo "crash-test: seed $seed, $runs kills ($inflight with a store write in flight, $between between writes), $fresh fresh folders; every confirmed level read back"
