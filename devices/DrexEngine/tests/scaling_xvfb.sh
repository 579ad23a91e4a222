#!/bin/sh
# The engine window shown scaled on a virtual X server of 2600 x 1600
# (room for twice the screen beside the console), without a window manager or with openbox, pictured from the X server by
# xwd and driven by xdotool with GuiDemo:
#   - "fit" (the installed setting) opens at twice the screen, 1600 x 1200;
#     the window shows the frame at exactly twice its size, which is the
#     screenshot F12 writes; a click at twice the place of the push button
#     presses it; sized by the user it shows the same screen and keeps
#     the size;
#   - "integer" in a window of 1700 x 1300 shows it twice as large in the
#     middle with black bars around; Alt+Enter goes to full screen, still
#     twice as large, and the state is kept for the next start, which opens
#     in full screen; Alt+Enter there gives the window back;
#   - "resize" opens at the screen size.
# Usage: scaling_xvfb.sh ROOT WORKDIR CHECK [MANAGER]   (CHECK:
# shown_picture_check; MANAGER: "none", the default, or "openbox", skipped
# when it is not installed)
root="$1"
work="$2"
check="$3"
manager="${4:-none}"
. "$(dirname "$0")/../../../testing/xvfb_tree.sh"
xvfb_tree "$root" "$work"
xvfb_need xwd xwininfo
[ "$manager" = none ] || xvfb_need "$manager" xprop
xvfb_wait_script "$work"
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
# Inside the virtual X server: $1 work folder, $2 the picture check, $3 the manager.
work="$1"; check="$2"; manager="$3"
. "$work/helpers.sh"
if [ "$manager" = openbox ]; then
  openbox > "$work/openbox.log" 2>&1 &
  # Programs start on a desktop whose manager runs already.
  managing() { [ "$(xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST 2>/dev/null | grep -c "window id #")" = 2 ]; }
  for i in $(seq 1 200); do managing && break; sleep 0.1; done
  managing || fail "openbox did not take over the screen"
fi
ini="$work/tree/System/Config/DrexEngine.ini"
shots="$work/tree/Screenshots"
size() { xwininfo -id "$1" | awk '/^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print w "x" h}'; }
# left top right bottom of a window on the screen
box() {
  xwininfo -id "$1" | awk '/Absolute upper-left X:/ {x=$NF} /Absolute upper-left Y:/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, x + w, y + h}'
}
apart() {
  set -- $(box "$1") $(box "$2")
  [ "$3" -le "$5" ] || [ "$7" -le "$1" ] || [ "$4" -le "$6" ] || [ "$8" -le "$2" ]
}
wait_size() {
  for i in $(seq 1 200); do
    [ "$(size "$1")" = "$2" ] && return 0
    sleep 0.1
  done
  fail "the engine window is $(size "$1"), not $2"
}
wait_for() {
  for i in $(seq 1 300); do
    [ "$(grep -cF "$1" "$work/stdout" 2>/dev/null)" -ge "$2" ] && return 0
    sleep 0.1
  done
  fail "nvx did not print \"$1\" $2 times"
}
# compare WINDOW NAME SCALE LEFT TOP: dumps the window, presses F12 and
# dumps it again; the screenshot, taken between the two, must be one of
# them scaled (the GUI's arrow is animated, so the frame may change
# meanwhile).
compare() {
  for try in 1 2 3 4 5 6 7 8 9 10; do
    count=$(grep -cF "Screenshot saved as" "$work/stdout")
    xwd -silent -id "$1" -out "$work/$2.before.xwd"
    xdotool windowfocus --sync "$1" 2>/dev/null
    xdotool key F12
    wait_for "Drex-Engine: Screenshot saved as Screenshots/" $((count + 1))
    xwd -silent -id "$1" -out "$work/$2.after.xwd"
    png="$shots/$(grep -F "Screenshot saved as" "$work/stdout" | tail -n 1 | sed 's|.*Screenshots/||; s|!$||')"
    for dump in before after; do
      "$check" "$work/$2.$dump.xwd" "$png" "$3" "$4" "$5" > "$work/$2.check" && return 0
    done
  done
  fail "$2: $(cat "$work/$2.check")"
}
engine_ini() {
  printf '[Screen]\nWidth = "800"\nHeight = "600"\n\n[Frame]\nRate = "60"\n\n[Window]\n%s\n' "$1" > "$ini"
}
quit() {
  xdotool windowfocus --sync "$1" 2>/dev/null
  xdotool key Escape
  ended "nvx did not end after ESC"
}

# fit: twice the screen on this desktop, the push button at 479, 185.
start_nvx GuiDemo
win=$(x_window Drex-Engine) || fail "the Drex-Engine window did not appear"
wait_size "$win" 1600x1200
console=$(x_window NVX-Console) || fail "the console window did not appear"
apart "$win" "$console" || fail "the engine window $(box "$win") covers the console $(box "$console")"
wait_for "GuiDemo: Desktop front to back:" 1
compare "$win" fit 2 0 0
xdotool mousemove --window "$win" 959 371 click 1
wait_for 'GuiDemo: Button "Push me (Alt+P)" clicked.' 1
# A window sized by the user shows the same screen: the screenshot stays
# 800 x 600, and the size is kept.
xdotool windowsize "$win" 1000 750
wait_size "$win" 1000x750
count=$(grep -cF "Screenshot saved as" "$work/stdout")
xdotool key F12
wait_for "Drex-Engine: Screenshot saved as Screenshots/" $((count + 1))
png="$shots/$(grep -F "Screenshot saved as" "$work/stdout" | tail -n 1 | sed 's|.*Screenshots/||; s|!$||')"
[ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')" = " 0 0 3 32 0 0 2 88" ] || fail "the screen changed with the window"
quit "$win"
grep -q 'Width = "1000"' "$ini" && grep -q 'Height = "750"' "$ini" || fail "the size was not kept: $(cat "$ini")"
echo "fit: $(cat "$work/fit.check")"

# integer: twice in a larger window, bars around; full screen is twice too.
engine_ini 'Scaling = "integer"
Width = "1700"
Height = "1300"'
start_nvx GuiDemo
win=$(x_window Drex-Engine) || fail "the Drex-Engine window did not appear"
wait_size "$win" 1700x1300
wait_for "GuiDemo: Desktop front to back:" 1
compare "$win" integer 2 50 50
xdotool mousemove --window "$win" 1009 421 click 1
wait_for 'GuiDemo: Button "Push me (Alt+P)" clicked.' 1
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key alt+Return
wait_size "$win" 2600x1600
compare "$win" fullscreen 2 500 200
quit "$win"
grep -q 'FullScreen = "1"' "$ini" || fail "full screen was not kept: $(cat "$ini")"
echo "integer: $(cat "$work/integer.check")"
echo "full screen: $(cat "$work/fullscreen.check")"

# The next start is in full screen; Alt+Enter gives the window back.
start_nvx GuiDemo
win=$(x_window Drex-Engine) || fail "the Drex-Engine window did not appear"
wait_size "$win" 2600x1600
wait_for "GuiDemo: Desktop front to back:" 1
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key alt+Return
wait_size "$win" 1700x1300
quit "$win"
grep -q 'FullScreen = "0"' "$ini" || fail "the window state was not kept: $(cat "$ini")"
grep -q 'Width = "1700"' "$ini" || fail "the window size was lost: $(cat "$ini")"

# resize: the window is the screen.
engine_ini 'Scaling = "resize"'
start_nvx GuiDemo
win=$(x_window Drex-Engine) || fail "the Drex-Engine window did not appear"
wait_size "$win" 800x600
wait_for "GuiDemo: Desktop front to back:" 1
quit "$win"
INSIDE
xvfb-run -a -n $((100 + ($$ + 750) % 800)) -s "-screen 0 2600x1600x24 -noreset" sh "$work/inside.sh" "$work" "$check" \
  "$manager" > "$work/result" 2>&1
status=$?
cat "$work/result"
xvfb_outcome "$work" $status
echo "passed"
