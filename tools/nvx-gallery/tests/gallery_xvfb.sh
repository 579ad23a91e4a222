#!/bin/sh
# Runs nvx-gallery with the SDL display on a virtual X server and clicks,
# through the X server with xdotool, its "OK" button, the OK button of the
# message box that "Message box" opens, and "Quit"; the first click while the
# program stands still.
# Usage: gallery_xvfb.sh GALLERY WORKDIR
gallery="$1"
work="$2"
. "$(dirname "$0")/../../../testing/xvfb_tree.sh"
xvfb_need xvfb-run xdotool xwininfo
rm -rf "$work"
mkdir -p "$work"
xvfb_helpers "$work"
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
# Inside the virtual X server: $1 gallery, $2 work folder.
NVX_DISPLAY=sdl "$1" > "$2/stdout" 2> "$2/stderr" &
pid=$!
. "$2/helpers.sh"
# Waits up to 20 seconds for the gallery to write the line.
said() {
  for i in $(seq 1 200); do
    grep -qx "$1" "$2/stdout" && return 0
    sleep 0.1
  done
  return 1
}
# Clicks at client coordinates of a window.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
win=$(x_window "NVX Gallery") || fail "the gallery window did not appear"
# The program lags behind the user: while it stands still, the keyboard
# focus leaves its window and comes back and "OK" is clicked. The click
# is handled once the program runs again.
root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
kill -STOP "$pid"
xdotool windowfocus --sync "$root"
xdotool windowfocus --sync "$win"
click "$win" 55 40
kill -CONT "$pid"
said "clicked OK" "$2" || fail "no click on OK arrived"
# "Message box" opens a second native window; its OK button sits centred,
# 22 pixels above its bottom edge.
click "$win" 65 333
box=$(x_window READY) || fail "the message box did not appear"
eval "$(xdotool getwindowgeometry --shell "$box")"
click "$box" $((WIDTH / 2)) $((HEIGHT - 22))
said "message box answered OK" "$2" || fail "the message box was not answered"
click "$win" 507 333
ended "the gallery did not end after Quit"
INSIDE
xvfb_start 0 "$work/inside.sh" "$gallery" "$work"
xvfb_outcome "$work" $?
grep -qx "clicked OK" "$work/stdout" || { echo "FAILED: no click on OK arrived"; exit 1; }
grep -qx "message box answered OK" "$work/stdout" || { echo "FAILED: the message box was not answered"; exit 1; }
grep -qx "clicked Quit" "$work/stdout" || { echo "FAILED: no click on Quit arrived"; exit 1; }
echo "passed"
