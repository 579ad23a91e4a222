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
. "$work/helpers.sh"
engineIni="$work/tree/System/Config/DrexEngine.ini"
start_nvx Setup
win=$(x_window Drex-Engine) || fail "the Drex-Engine window did not appear"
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
ended "nvx did not end after ESC"
INSIDE
xvfb_start 300 "$work/inside.sh" "$work"
xvfb_outcome "$work" $?
grep -q 'FromEngine = "No"' "$work/tree/System/Config/KVWindows.ini" ||
  { echo "FAILED: KVWindows.ini does not hold FromEngine \"No\""; cat "$work/tree/System/Config/KVWindows.ini"; exit 1; }
echo "passed"
