#!/bin/sh
# The engine's window destroyed from outside ("xdotool windowclose") while
# GuiDemo draws, on a virtual X server: the demo is asked to end, the kernel
# stays, and the next program that takes the screen (EngineDemo) has the
# window back on the screen and takes input through it.
# Usage: enginewindow_again_xvfb.sh ROOT WORKDIR
root="$1"
work="$2"
. "$(dirname "$0")/../../../testing/xvfb_tree.sh"
xvfb_tree "$root" "$work"
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
# Inside the virtual X server: $1 work folder.
work="$1"
. "$work/helpers.sh"
mkfifo "$work/console"
XDG_RUNTIME_DIR="$work/run" NVX_DISPLAY=sdl NVX_AUDIO=none "$work/tree/nvx" < "$work/console" \
  > "$work/stdout" 2> "$work/stderr" &
pid=$!
exec 3> "$work/console"
# Waits up to 30 seconds for the kernel to have printed $1.
wait_for() {
  for i in $(seq 1 300); do
    grep -qF "$1" "$work/stdout" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the kernel did not print \"$1\""
}
wait_for "NVX program handler started!"
echo "RUN GuiDemo" >&3
wait_for "GuiDemo: Desktop front to back:"
win=$(x_window Drex-Engine) || fail "the Drex-Engine window did not appear"
xdotool windowclose "$win"
wait_for "GuiDemo: Ended because it was asked to."
for i in $(seq 1 100); do
  xdotool search --onlyvisible --name '^Drex-Engine$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Drex-Engine$' >/dev/null 2>&1 && fail "the engine window was not taken away"
echo "RUN EngineDemo" >&3
again=$(x_window Drex-Engine) || fail "the Drex-Engine window did not come back for EngineDemo"
wait_for "Program started: EngineDemo"
# The demo follows the mouse through the window that came back.
xdotool mousemove --window "$again" 300 200
xdotool windowfocus --sync "$again" 2>/dev/null
xdotool key --window "$again" Escape
wait_for "EngineDemo: Ended"
echo "shutdown" >&3
ended "nvx did not end after shutdown"
status=$?
exec 3>&-
exit $status
INSIDE
xvfb_start 640 "$work/inside.sh" "$work"
status=$?
xvfb_outcome "$work" "$status"
grep -q "EngineDemo: Ended with the mouse at 300, 200." "$work/stdout" || { echo "FAILED: the mouse did not reach EngineDemo"; exit 1; }
grep -q "Ended because the system stops" "$work/stdout" && { echo "FAILED: the close was taken as the system's stop"; exit 1; }
rm -rf "$work"
echo "passed"
