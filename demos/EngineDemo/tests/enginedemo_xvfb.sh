#!/bin/sh
# Runs "nvx EngineDemo" with the SDL display on a virtual X server: the
# mouse is moved over the engine's window and ESC pressed through the X
# server with xdotool; the demo must end, the kernel with 0, and the demo's
# last line must name where the mouse was.
# Usage: enginedemo_xvfb.sh ROOT WORKDIR
root="$1"
work="$2"
. "$(dirname "$0")/../../../testing/xvfb_tree.sh"
xvfb_tree "$root" "$work"
xvfb_wait_script "$work"
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
# Inside the virtual X server: $1 work folder.
work="$1"
XDG_RUNTIME_DIR="$work/run" NVX_DISPLAY=sdl NVX_AUDIO=none NVX_AUTOMATION="$work/script.txt" \
  NVX_AUTOMATION_LOG="$work/log.txt" "$work/tree/nvx" EngineDemo > "$work/stdout" 2> "$work/stderr" &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Drex-Engine$' | head -n 1)
if [ -z "$win" ]; then
  echo "the Drex-Engine window did not appear" >&2
  kill "$pid"
  exit 1
fi
for i in $(seq 1 300); do
  grep -qF "step 2: wait-frames" "$work/log.txt" 2>/dev/null && break
  sleep 0.1
done
# Motion and key reach the demo in this order, so the key's Update holds the motion too.
xdotool mousemove --window "$win" 300 200
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key --window "$win" Escape
for i in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "nvx did not end after ESC" >&2
  kill "$pid"
  exit 1
fi
wait "$pid"
INSIDE
# -noreset: a server that resets when its last client leaves refuses a client
# that connects meanwhile, and the program would run without a display.
xvfb-run -a -n $((100 + ($$ + 600) % 800)) -s "-screen 0 1024x768x24 -noreset" sh "$work/inside.sh" "$work"
status=$?
echo "--- stdout"; cat "$work/stdout"
echo "--- stderr"; cat "$work/stderr"
echo "--- automation log"; cat "$work/log.txt"
[ "$status" -eq 0 ] || { echo "FAILED: run ended with $status"; exit 1; }
if grep -q "running headless" "$work/stderr"; then echo "FAILED: SDL did not start"; exit 1; fi
grep -q "EngineDemo: Ended with the mouse at 300, 200." "$work/stdout" || { echo "FAILED: the mouse did not reach the demo"; exit 1; }
echo "passed"
