#!/bin/sh
# Runs nvx-gallery with the SDL display on a virtual X server and clicks,
# through the X server with xdotool, its "OK" button, the OK button of the
# message box that "Message box" opens, and "Quit".
# Usage: gallery_xvfb.sh GALLERY WORKDIR
gallery="$1"
work="$2"
for tool in xvfb-run xdotool; do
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
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^NVX Gallery$' | head -n 1)
if [ -z "$win" ]; then
  echo "the gallery window did not appear" >&2
  kill "$pid"
  exit 1
fi
# Clicks at client coordinates of a window. The pointer rests a moment
# first, so the window knows it has the mouse before the button goes down.
click() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.3
  xdotool click 1
  sleep 0.3
}
click "$win" 55 40
# "Message box" opens a second native window; its OK button sits centred,
# 22 pixels above its bottom edge.
click "$win" 65 333
box=$(timeout 10 xdotool search --sync --onlyvisible --name '^READY$' | head -n 1)
if [ -n "$box" ]; then
  eval "$(xdotool getwindowgeometry --shell "$box")"
  click "$box" $((WIDTH / 2)) $((HEIGHT - 22))
else
  echo "the message box did not appear" >&2
fi
# The gallery takes clicks again once the box is gone.
for i in $(seq 1 100); do
  [ -z "$(xdotool search --onlyvisible --name '^READY$' 2>/dev/null)" ] && break
  sleep 0.1
done
click "$win" 507 333
for i in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "the gallery did not end after Quit" >&2
  kill "$pid"
  exit 1
fi
wait "$pid"
INSIDE
# Two runs at once (plain and sanitizer trees) must not race for one
# display number, so the search starts at a number of its own.
xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 1024x768x24" sh "$work/inside.sh" "$gallery" "$work"
status=$?
echo "--- gallery stdout"; cat "$work/stdout"
echo "--- gallery stderr"; cat "$work/stderr"
[ "$status" -eq 0 ] || { echo "FAILED: run ended with $status"; exit 1; }
grep -qx "clicked OK" "$work/stdout" || { echo "FAILED: no click on OK arrived"; exit 1; }
grep -qx "message box answered OK" "$work/stdout" || { echo "FAILED: the message box was not answered"; exit 1; }
grep -qx "clicked Quit" "$work/stdout" || { echo "FAILED: no click on Quit arrived"; exit 1; }
if grep -q "running headless" "$work/stderr"; then echo "FAILED: SDL did not start"; exit 1; fi
echo "passed"
