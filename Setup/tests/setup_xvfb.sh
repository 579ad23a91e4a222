#!/bin/sh
# Runs "nvx Setup" with the SDL display on a virtual X server and drives it
# through X with xdotool: the "Graphic" group, the engine's frame-rate
# slider dragged (its page writes DrexEngine.ini at once, which tells that
# the dialog takes the input), then "KV Windows" and its "Cursor from
# Engine" box cleared, and ESC, which must end the setup and the kernel
# with 0 and leave FromEngine "No" in KVWindows.ini.
# Usage: setup_xvfb.sh ROOT WORKDIR
root="$1"
work="$2"
. "$(dirname "$0")/../../testing/xvfb_tree.sh"
xvfb_tree "$root" "$work"
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
# Inside the virtual X server: $1 work folder.
work="$1"
engineIni="$work/tree/System/Config/DrexEngine.ini"
XDG_RUNTIME_DIR="$work/run" NVX_DISPLAY=sdl NVX_AUDIO=none "$work/tree/nvx" Setup > "$work/stdout" 2> "$work/stderr" &
pid=$!
fail() {
  echo "$1" >&2
  kill "$pid" 2>/dev/null
  exit 1
}
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Drex-Engine$' | head -n 1)
[ -n "$win" ] || fail "the Drex-Engine window did not appear"
# The second group button of the left column: "Graphic"; its first
# component, the engine, shows its page.
xdotool mousemove --window "$win" 65 52 click 1
# Drags the frame-rate thumb to the right until the engine's ini holds a new rate.
for i in $(seq 1 100); do
  grep -q 'Rate = "60"' "$engineIni" || break
  xdotool mousemove --window "$win" 308 266 mousedown 1
  xdotool mousemove --window "$win" 360 266
  xdotool mousemove --window "$win" 400 266 mouseup 1
  sleep 0.1
done
grep -q 'Rate = "60"' "$engineIni" && fail "the frame-rate slider did not reach the engine's ini"
# "KV Windows", the list's second title, and its fourth row's check box.
xdotool mousemove --window "$win" 172 44 click 1
xdotool mousemove --window "$win" 144 302 click 1
xdotool key --window "$win" Escape
for i in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "nvx did not end after ESC"
wait "$pid"
INSIDE
# -noreset: a server that resets when its last client leaves refuses a client
# that connects meanwhile, and the program would run without a display.
xvfb-run -a -n $((100 + ($$ + 300) % 800)) -s "-screen 0 1024x768x24 -noreset" sh "$work/inside.sh" "$work"
status=$?
echo "--- stdout"; cat "$work/stdout"
echo "--- stderr"; cat "$work/stderr"
[ "$status" -eq 0 ] || { echo "FAILED: run ended with $status"; exit 1; }
if grep -q "running headless" "$work/stderr"; then echo "FAILED: SDL did not start"; exit 1; fi
grep -q 'FromEngine = "No"' "$work/tree/System/Config/KVWindows.ini" ||
  { echo "FAILED: KVWindows.ini does not hold FromEngine \"No\""; cat "$work/tree/System/Config/KVWindows.ini"; exit 1; }
echo "passed"
