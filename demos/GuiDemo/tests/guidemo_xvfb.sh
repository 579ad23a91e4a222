#!/bin/sh
# Runs "nvx GuiDemo" with the SDL display on a virtual X server and drives
# it through X with xdotool: the outer window is dragged by its client area
# and must move by the pointer's offset and come to the front, a click on
# the inner window must bring both to the front; the push button is clicked,
# letters typed into the first edit, and a Yes / No message box opened and
# answered; ESC must end the demo and the kernel with 0. The demo's console
# lines tell where its windows are and what the widgets reported.
# Usage: guidemo_xvfb.sh ROOT WORKDIR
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
start_nvx GuiDemo
# Waits until the demo has printed lines starting with $1 at least $2 times.
wait_for() {
  for i in $(seq 1 300); do
    [ "$(grep -cF "GuiDemo: $1" "$work/stdout" 2>/dev/null)" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "the demo did not print \"$1\" $2 times"
}
wait_lines() { wait_for "Desktop front to back:" "$1"; }
win=$(x_window Drex-Engine) || fail "the Drex-Engine window did not appear"
wait_lines 1
# 300, 240 is on the outer window's client area; the pointer moves by 40, 30.
xdotool mousemove --window "$win" 300 240
xdotool mousedown 1
xdotool mousemove --window "$win" 320 250
xdotool mousemove --window "$win" 340 270
xdotool mouseup 1
wait_lines 2
# The inner window moved with the outer one: 190, 245 is on its client area.
# First the labels window is brought to the front (760, 138 is on its client area, clear of its labels).
xdotool mousemove --window "$win" 760 138 click 1
wait_lines 3
xdotool mousemove --window "$win" 190 245 click 1
wait_lines 4
xdotool mousemove --window "$win" 479 185 click 1
wait_for 'Button "Push me (Alt+P)" clicked.' 1
xdotool mousemove --window "$win" 150 294 click 1
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key --window "$win" x y
wait_for 'Edit "Name" holds "Type herexy".' 1
# The Yes / No box button, then Yes in the box in the middle of the screen.
xdotool mousemove --window "$win" 685 435 click 1
wait_for 'Message box "QUESTION" shown.' 1
xdotool mousemove --window "$win" 351 328 click 1
wait_for 'Message box "QUESTION" answered Yes.' 1
xdotool key --window "$win" Escape
ended "nvx did not end after ESC"
INSIDE
xvfb_start 700 "$work/inside.sh" "$work"
xvfb_outcome "$work" $?
lines=$(grep "GuiDemo: Desktop front to back:" "$work/stdout")
first=$(echo "$lines" | sed -n 1p)
echo "$first" | grep -q "Outer at 20, 20\.$" || { echo "FAILED: the outer window did not start at the back at 20, 20"; exit 1; }
echo "$lines" | sed -n 2p | grep -q "front to back: Outer at 60, 50;" ||
  { echo "FAILED: the dragged window did not move by 40, 30 to the front"; exit 1; }
echo "$lines" | sed -n 3p | grep -q "front to back: Labels at" ||
  { echo "FAILED: the click did not bring the labels window to the front"; exit 1; }
echo "$lines" | sed -n 4p | grep -q "front to back: Outer at 60, 50;" ||
  { echo "FAILED: a click on the inner window did not bring the outer one to the front"; exit 1; }
grep "GuiDemo: Outer front to back:" "$work/stdout" | tail -n 1 | grep -q "front to back: Inner at 24, 84" ||
  { echo "FAILED: a click on the inner window did not bring it to the front"; exit 1; }
grep -q "GuiDemo: Ended by ESC." "$work/stdout" || { echo "FAILED: ESC did not end the demo"; exit 1; }
echo "passed"
