#!/bin/sh
# shoot-screens.sh BOT PACKAGE OUT [WxH]
# Plays the real game through the bot with the offscreen GL painter and photographs what a player
# sees: the menu, the round carousel, a round's level grid, the pumpkin table with its reels turning,
# the prize screen and its cards, the hint cauldron and the spend-coins question, and for every scene
# its first and its last level (both panels, as the game draws them, differences and all). Writes the
# pictures into OUT and a list OUT/shots.txt of "sheet|file|label|detail" lines for the contact sheets.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bot=$1; package=$2; out=$3; screen=${4:-1280x800}
mkdir -p "$out"
out=$(cd "$out" && pwd)
bot=$(cd "$(dirname "$bot")" && pwd)/$(basename "$bot")
package=$(cd "$package" && pwd)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

run() {  # run SCRIPT: a fresh player, a fixed seed, the pictures land in OUT
    storage=$(mktemp -d "$work/store.XXXXXX")
    (cd "$out" && "$bot" --gl --package "$package" --storage "$storage" --screen "$screen" --random-seed 7 "$1") \
        >"$1.log" 2>&1 || { echo "shoot-screens: $1 failed:" >&2; tail -20 "$1.log" >&2; exit 1; }
}

# Which levels show which scene: the first and the last level of each of the twenty scenes.
printf 'until scene menu 30\nlevels\n' >"$work/levels.txt"
run "$work/levels.txt"
sed -n 's/.*"black_and_white":\([a-z]*\),"level":\([0-9]*\),"mirrored":\([a-z]*\),"round":\([0-9]*\),"scene":\([0-9]*\),"snow":\([a-z]*\),"timed":\([a-z]*\).*/\5 \2 \4 \1 \3 \6 \7/p' \
    "$work/levels.txt.log" >"$work/levels"
[ -s "$work/levels" ] || { echo "shoot-screens: the bot listed no levels" >&2; exit 1; }

manifest="$out/shots.txt"
: >"$manifest"
script="$work/screens.txt"
{
    echo "until scene menu 30"
    echo "advance 2"
    echo "shot menu.png"
    # The new player's one cauldron, then the offer of a pack (before the prizes hand out more).
    echo "set-level 0"
    echo "goto game"
    echo "until event level_started 60"
    echo "tap-named cauldronButton"
    echo "advance 2.8"
    echo "shot hint-cauldron.png"
    echo "advance 4"
    echo "shot hint-sweep.png"
    echo "advance 8"
    echo "tap-named cauldronButton"
    echo "advance 1"
    echo "shot buy-cauldron.png"
    echo "tap-text CLOSE"
    echo "advance 1"
    echo "goto roundselect"
    echo "advance 2"
    echo "shot carousel.png"
    echo "goto progress 0"
    echo "advance 2"
    echo "shot grid.png"
    echo "goto pachinko"
    echo "until state open_ptut 10"
    echo "advance 3.2"
    echo "shot table-scroll.png"
    echo "tap-text START"
    # START leaves the scroll in place; a touch on the scroll rolls it up (and, as any touch in a
    # running game, launches a ball), which is how a player gets to see the board.
    echo "advance 0.5"
    echo "tap 640 450"
    echo "advance 2"
    echo "shot table.png"
    echo "prizes-left 9"
    echo "goto prizes"
    echo "advance 2"
    echo "shot prizes.png"
    for gift in 0 4 8 2 6 1 5 7; do
        echo "tap-named gift$gift"
        echo "advance 6.5"
        echo "shot prize-card-$gift.png"
        echo "tap-text CLAIM"
        echo "advance 1.5"
    done
} >"$script"
{
    echo "screens|menu.png|menu|main menu"
    echo "screens|carousel.png|carousel|round carousel"
    echo "screens|grid.png|grid|round 1 level grid"
    echo "screens|table-scroll.png|table|pumpkin table, opening scroll"
    echo "screens|table.png|table|pumpkin table in play"
    echo "screens|table-roll.png|table|the house open, the reels stopped"
    echo "screens|prizes.png|prizes|prize picking"
    for gift in 0 4 8 2 6 1 5 7; do echo "screens|prize-card-$gift.png|prize card|gift $gift"; done
    echo "screens|hint-cauldron.png|hint|cauldron of wisdom rising"
    echo "screens|hint-sweep.png|hint|beam sweep"
    echo "screens|buy-cauldron.png|spend coins|cauldron pack offer"
} >>"$manifest"
run "$script"

# The pumpkin table played until its house opens and the reels have turned (the taps of the first-roll
# check, which a fresh player's table follows ball for ball).
script="$work/roll.txt"
# Its first launch touches the scroll instead of the board's corner: any touch launches the same ball,
# and this one also rolls the scroll up, so the picture shows the house and its reels.
grep -v '^#\|^dump' "$here/../../../tests/e2e/scripts/pachinko-first-roll.txt" | awk '
    /^tap 1200 700$/ && !done { print "tap 640 450"; done = 1; next } { print }' >"$script"
printf 'advance 4\nshot table-roll.png\n' >>"$script"
run "$script"

# Each scene's first and last level: one picture per level shows both panels.
script="$work/levels-shots.txt"
echo "until scene menu 30" >"$script"
for scene in $(seq 0 19); do
    for which in first last; do
        if [ $which = first ]; then line=$(awk -v s=$scene '$1 == s' "$work/levels" | sort -k2,2n | head -1)
        else line=$(awk -v s=$scene '$1 == s' "$work/levels" | sort -k2,2n | tail -1); fi
        [ -n "$line" ] || continue
        set -- $line
        level=$2; round=$(($3 + 1))
        modes=""
        [ "$4" = true ] && modes="$modes black and white"
        [ "$5" = true ] && modes="$modes mirrored"
        [ "$6" = true ] && modes="$modes snow"
        [ "$7" = true ] && modes="$modes timed"
        file=$(printf 'level-s%02d-%s.png' "$scene" "$which")
        {
            echo "set-level $level"
            echo "goto game"
            echo "until event level_started 60"
            echo "advance 0.5"
            echo "shot $file"
        } >>"$script"
        echo "levels-$which|$file|scene $scene, level $((level + 1))|round $round${modes:+ ·$modes}" >>"$manifest"
    done
done
run "$script"

# Close-ups of the interface details, where they stand on the default 1280 × 800 screen.
if [ "$screen" = 1280x800 ]; then
    {
        echo "close-ups|level-s00-first.png|level bar|the whole bar|1200,0,80,800,0.75"
        echo "close-ups|level-s00-first.png|level bar|cauldron, sound and pause tiles|1200,560,80,240,2.5"
        echo "close-ups|table-roll.png|slot reels|the house's slot window after a roll|520,380,230,70,2.6"
        echo "close-ups|buy-cauldron.png|spend coins|picture and price|400,80,480,360,1.25"
        for gift in 0 4 8 2 6 1 5 7; do echo "close-ups|prize-card-$gift.png|prize card|gift $gift|330,240,620,320,0.97"; done
    } >>"$manifest"
fi
echo "shoot-screens: $(wc -l <"$manifest") pictures in $out" >&2
