#!/bin/sh
# The desktop window modes, for real under a private X server: F11 and Alt+Enter switch between full
# screen and a window, and the next start comes back in the mode the player left.
# Usage: window-modes.sh GAME PACKAGE
game=$1
package=$2
work=$(mktemp -d)
xpid=""
gpid=""
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null
  [ -n "${wmpid:-}" ] && kill "$wmpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "window-modes: $*"; [ -f "$work/game.log" ] && tail -n 20 "$work/game.log"; exit 1; }
command -v Xvfb >/dev/null || fail "Xvfb is not installed"
command -v xdotool >/dev/null || fail "xdotool is not installed"
command -v openbox >/dev/null || fail "openbox is not installed (full screen is the window manager's to grant)"

# A display number nobody else uses: the server picks a free one and tells us.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
wmpid=$!
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data"

# waitfor LINE SECONDS: until the running game's log holds that exact line.
waitfor() {
  for _ in $(seq $(( $2 * 10 ))); do
    grep -qxF "$1" "$work/game.log" 2>/dev/null && return 0
    kill -0 "$gpid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
start() {
  : >"$work/game.log"
  "$game" --package "$package" "$@" 2>"$work/game.log" &
  gpid=$!
  waitfor "scene menu" 120 || fail "the game never reached the menu ($*)"
}
# press KEYS: focus the game's window and type the keys through the X server, as a player would.
press() {
  win=$(xdotool search --sync --pid "$gpid" --onlyvisible 2>/dev/null | head -n 1)
  [ -n "$win" ] || win=$(xdotool search --name '^Brindlewicks$' | head -n 1)
  [ -n "$win" ] || fail "no window to press $1 in"
  xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
  xdotool key --clearmodifiers "$1"
}
# geometry WxH: until the game's window has that size on the X server.
geometry() {
  for _ in $(seq 100); do
    xdotool getwindowgeometry "$win" 2>/dev/null | grep -q "Geometry: $1\$" && return 0
    sleep 0.1
  done
  xdotool getwindowgeometry "$win"
  return 1
}
stop() {
  kill -TERM "$gpid" # SDL turns it into the window's quit, so the game ends as a player closing it
  wait "$gpid"
  status=$?
  gpid=""
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
}
settings="$work/data/Marrowby/Brindlewicks/window.json"

# 1. A window by request; F11 makes it full screen, and that is remembered with the window's size.
start --windowed 800x600
grep -qxF "Window: a window of 800x600" "$work/game.log" || fail "--windowed 800x600 did not open that window"
press F11
waitfor "Window: full screen" 20 || fail "F11 did not switch to full screen"
geometry 1280x800 || fail "after F11 the window does not cover the screen"
stop
grep -q '"mode": "fullscreen"' "$settings" || fail "full screen was not remembered: $(cat "$settings")"
grep -q '"width": 800' "$settings" || fail "the window's size was not remembered: $(cat "$settings")"

# 2. The next start is full screen by itself; Alt+Enter brings back the 800 x 600 window.
start
grep -qxF "Window: full screen" "$work/game.log" || fail "the second start was not full screen"
press alt+Return
waitfor "Window: a window of 800x600" 20 || fail "Alt+Enter did not switch back to the window"
geometry 800x600 || fail "after Alt+Enter the window is not 800 x 600"
stop
grep -q '"mode": "window"' "$settings" || fail "the window was not remembered: $(cat "$settings")"

# 3. And the third start opens that window; --fullscreen still wins over what was remembered.
start
grep -qxF "Window: a window of 800x600" "$work/game.log" || fail "the third start did not open the remembered window"
stop
start --fullscreen
grep -qxF "Window: full screen" "$work/game.log" || fail "--fullscreen did not start full screen"
stop
echo "window-modes: ok"
