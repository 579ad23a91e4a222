#!/bin/sh
# Where the engine window opens when the kernel starts without a program, on
# virtual X servers of two sizes with the installed window settings: on
# 1920x1080 clear of the console and of the program handler window (which
# appears after the engine window); on 1280x1024, where no place is clear of
# the console, over as little of it as can be and clear of the handler.
# Usage: placement_xvfb.sh ROOT WORKDIR   (ROOT: the built tree with nvx)
root="$1"
work="$2"
. "$(dirname "$0")/../../../testing/xvfb_tree.sh"
xvfb_tree "$root" "$work"
command -v xwininfo >/dev/null 2>&1 || { echo "skipped: xwininfo is not installed"; exit 77; }
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
# Inside the virtual X server: $1 work folder, $2 the most console pixels
# the engine window may cover. Prints "verdict: ..." lines.
work="$1"; allowed="$2"
# x y w h of a window: its absolute upper-left corner and its size.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}
# Pixels two rectangles "x y w h" have in common.
covered() {
  echo "$1 $2" | awk '{ l = ($1 > $5 ? $1 : $5); r = ($1 + $3 < $5 + $7 ? $1 + $3 : $5 + $7);
    t = ($2 > $6 ? $2 : $6); b = ($2 + $4 < $6 + $8 ? $2 + $4 : $6 + $8);
    print (r > l && b > t) ? (r - l) * (b - t) : 0 }'
}
(
  engine=$(timeout 30 xdotool search --sync --onlyvisible --name '^Drex-Engine$' | head -n 1)
  console=$(timeout 30 xdotool search --sync --onlyvisible --name '^NVX-Console$' | head -n 1)
  handler=$(timeout 30 xdotool search --sync --onlyvisible --name '^NVX Program Handler$' | head -n 1)
  # The engine window moves once the handler window is shown: wait for the
  # place that is right, and say where it stayed when that never came.
  verdict="no window"
  if [ -n "$engine" ] && [ -n "$console" ] && [ -n "$handler" ]; then
    for i in $(seq 1 200); do
      e=$(geometry "$engine"); c=$(geometry "$console"); h=$(geometry "$handler")
      overConsole=$(covered "$e" "$c"); overHandler=$(covered "$e" "$h")
      verdict="engine $e, console $c, handler $h: covers $overConsole console and $overHandler handler pixels"
      [ "$overHandler" -eq 0 ] && [ "$overConsole" -le "$allowed" ] && { verdict="ok $verdict"; break; }
      sleep 0.1
    done
  fi
  echo "verdict: $verdict" > "$work/verdict"
  echo shutdown
  for i in $(seq 1 300); do
    grep -q "Level-0-Devices unloaded!" "$work/tree/NVXKernel.log" 2>/dev/null && break
    sleep 0.1
  done
) | XDG_RUNTIME_DIR="$work/run" NVX_DISPLAY=sdl NVX_AUDIO=none timeout 60 "$work/tree/nvx" > "$work/stdout" 2> "$work/stderr"
echo "nvx $?"
cat "$work/verdict"
INSIDE
failed=0
# The console at 40,40 (500 x 400) and the handler beside it at 560,40, as installed.
for case in "1920x1080 0" "1280x1024 5000"; do
  set -- $case
  rm -f "$work/tree/NVXKernel.log"
  xvfb-run -a -n $((100 + ($$ + 700) % 800)) -s "-screen 0 $1x24 -noreset" sh "$work/inside.sh" "$work" "$2" \
    > "$work/result" 2>&1
  if ! grep -q '^verdict: ok' "$work/result" || ! grep -q '^nvx 0$' "$work/result"; then
    echo "FAILED on $1:"; cat "$work/result"; tail -n 20 "$work/stdout" "$work/stderr"
    failed=1
  else
    echo "$1: $(sed -n 's/^verdict: //p' "$work/result")"
  fi
done
[ "$failed" = 0 ] || exit 1
rm -rf "$work"
echo "passed"
