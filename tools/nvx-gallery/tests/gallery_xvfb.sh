#!/bin/sh
# Runs nvx-gallery with the SDL display on a virtual X server and clicks,
# through the X server with xdotool, its "OK" button, the OK button of the
# message box that "Message box" opens, and "Quit"; the first click while the
# program stands still.
# Usage: gallery_xvfb.sh GALLERY WORKDIR
gallery="$1"
work="$2"
for tool in xvfb-run xdotool xwininfo; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
rm -rf "$work"
mkdir -p "$work"
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
# Inside the virtual X server: $1 gallery, $2 work folder.
NVX_DISPLAY=sdl "$1" > "$2/stdout" 2> "$2/stderr" &
pid=$!
fail() {
  echo "$1" >&2
  kill -CONT "$pid" 2>/dev/null
  kill "$pid" 2>/dev/null
  exit 1
}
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
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^NVX Gallery$' | head -n 1)
[ -n "$win" ] || fail "the gallery window did not appear"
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
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^READY$' | head -n 1)
[ -n "$box" ] || fail "the message box did not appear"
eval "$(xdotool getwindowgeometry --shell "$box")"
click "$box" $((WIDTH / 2)) $((HEIGHT - 22))
said "message box answered OK" "$2" || fail "the message box was not answered"
click "$win" 507 333
for i in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the gallery did not end after Quit"
wait "$pid"
INSIDE
# Two runs at once (plain and sanitizer trees) must not race for one
# display number, so the search starts at a number of its own.
# -noreset: a server that resets when its last client leaves refuses a client
# that connects meanwhile, and the program would run without a display.
xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1024x768x24 -noreset" sh "$work/inside.sh" "$gallery" "$work"
status=$?
echo "--- gallery stdout"; cat "$work/stdout"
echo "--- gallery stderr"; cat "$work/stderr"
[ "$status" -eq 0 ] || { echo "FAILED: run ended with $status"; exit 1; }
grep -qx "clicked OK" "$work/stdout" || { echo "FAILED: no click on OK arrived"; exit 1; }
grep -qx "message box answered OK" "$work/stdout" || { echo "FAILED: the message box was not answered"; exit 1; }
grep -qx "clicked Quit" "$work/stdout" || { echo "FAILED: no click on Quit arrived"; exit 1; }
if grep -q "running headless" "$work/stderr"; then echo "FAILED: SDL did not start"; exit 1; fi
echo "passed"
