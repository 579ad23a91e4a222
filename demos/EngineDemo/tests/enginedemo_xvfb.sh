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
. "$work/helpers.sh"
start_nvx EngineDemo
win=$(x_window Drex-Engine) || fail "the Drex-Engine window did not appear"
for i in $(seq 1 300); do
  grep -qF "step 2: wait-frames" "$work/log.txt" 2>/dev/null && break
  sleep 0.1
done
# Motion and key reach the demo in this order, so the key's Update holds the motion too.
xdotool mousemove --window "$win" 300 200
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key --window "$win" Escape
ended "nvx did not end after ESC"
INSIDE
xvfb_start 600 "$work/inside.sh" "$work"
xvfb_outcome "$work" $?
grep -q "EngineDemo: Ended with the mouse at 300, 200." "$work/stdout" || { echo "FAILED: the mouse did not reach the demo"; exit 1; }
echo "passed"
