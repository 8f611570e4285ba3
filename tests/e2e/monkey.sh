#!/bin/sh
# monkey.sh SEED [STEPS]
# Prints a random bot script for a player who pokes at everything: taps anywhere on (and just off) the
# screen, drags, pinches, wheel notches, the back key and the other keys, going to the background and
# back, jumps to every scene, in-range and out-of-range levels, hard mode on and off, and waits of
# random length. The same SEED always gives the same script on every machine (our own generator, shell
# arithmetic only).
seed=${1:?usage: monkey.sh SEED [STEPS]}
steps=${2:-200}
state=$(( (seed * 2654435761 + 1013904223) % 2147483648 ))
[ "$state" -lt 0 ] && state=$(( -state ))

# next N: sets r to a number in [0, N)
next() {
  state=$(( (state * 1103515245 + 12345) % 2147483648 ))
  r=$(( (state / 65536) % $1 ))
}
# coordinates a little beyond the 1280 x 800 design screen on every side
px() { next 1340; x=$(( r - 30 )); }
py() { next 860; y=$(( r - 30 )); }
# a wait: mostly a few frames, sometimes long enough for transitions, spins and timers to finish
wait_s() {
  next 20
  if [ "$r" -lt 12 ]; then next 30; w="0.$(printf %02d $(( r + 1 )))"
  elif [ "$r" -lt 18 ]; then next 30; w="$(( r / 10 )).$(( r % 10 ))"
  else next 12; w=$(( r + 3 )); fi
}

echo "# monkey seed $seed, $steps steps"
echo "until scene menu 20"
i=0
while [ "$i" -lt "$steps" ]; do
  i=$(( i + 1 ))
  next 100
  c=$r
  if [ "$c" -lt 28 ]; then px; py; echo "tap $x $y"
  elif [ "$c" -lt 42 ]; then
    # a button the player can see (nothing happens when it is not on the stage)
    next 24
    case $r in
      0) echo "tap-text PLAY" ;; 1) echo "tap-text YES" ;; 2) echo "tap-text NO" ;; 3) echo "tap-text CLAIM" ;;
      4) echo "tap-text START" ;; 5) echo "tap-text CLOSE" ;; 6) echo "tap-text RESUME" ;; 7) echo "tap-text EXIT" ;;
      8) echo "tap-text PLAY HARD MODE" ;; 9) echo "tap-named threedee/close" ;; 10) echo "tap-named cauldronButton" ;;
      11) echo "tap-named pumpkinIcon" ;; 12) echo "tap-named home" ;; 13) echo "tap-named lantern" ;;
      14) echo "tap-named menu/heartbutton" ;; 15) next 10; echo "tap-named gift$r" ;;
      16|17|18) next 9; echo "tap-texture thumb$(( r + 1 ))" ;;
      19) echo "tap-text CHEAT MODE ON" ;; 20) echo "tap-text GET THE NEWSLETTER" ;;
      *) next 3; echo "tap-text PLAY" ;;
    esac
  elif [ "$c" -lt 47 ]; then px; x1=$x; py; y1=$y; px; py; next 10; echo "drag $x1 $y1 $x $y 0.$r"
  elif [ "$c" -lt 51 ]; then px; py; next 500; d0=$(( r + 1 )); next 500; echo "pinch $x $y $d0 $(( r + 1 )) 0.$(( d0 % 10 ))"
  elif [ "$c" -lt 54 ]; then next 7; echo "wheel $(( r - 3 ))"
  elif [ "$c" -lt 60 ]; then echo "key back"
  elif [ "$c" -lt 62 ]; then
    next 6
    case $r in 0) echo "key menu" ;; 1) echo "key search" ;; 2) echo "key left" ;; 3) echo "key right" ;;
      4) echo "key escape" ;; *) echo "key backspace" ;; esac
  elif [ "$c" -lt 65 ]; then
    echo "deactivate"
    wait_s; echo "advance $w"
    echo "activate"
  elif [ "$c" -lt 70 ]; then
    next 6
    case $r in 0) s=menu ;; 1) s=game ;; 2) s=roundselect ;; 3) s=progress ;; 4) s=pachinko ;; *) s=prizes ;; esac
    next 3
    if [ "$r" -eq 0 ]; then next 40; echo "goto $s $(( r - 10 ))"; else echo "goto $s"; fi
  elif [ "$c" -lt 74 ]; then
    next 10
    if [ "$r" -lt 7 ]; then next 100; echo "set-level $r"
    else next 4; case $r in 0) echo "set-level -1" ;; 1) echo "set-level 100" ;; 2) echo "set-level 99999" ;; *) echo "set-level -77" ;; esac; fi
  elif [ "$c" -lt 76 ]; then next 2; if [ "$r" -eq 0 ]; then echo "hard on"; else echo "hard off"; fi
  elif [ "$c" -lt 77 ]; then echo "dump"
  elif [ "$c" -lt 78 ]; then next 100; echo "win-level $r"
  else wait_s; echo "advance $w"
  fi
done
echo "advance 3"
echo "dump"
