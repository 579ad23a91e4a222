#!/bin/sh
# Runs nvx with the ArcBrowser entry and the SDL display on a virtual X
# server. The buttons of the browser and of its "READY" box are clicked
# through the X server with xdotool; the file and folder dialogs get their
# answers from an automation script, which also waits for each stage.
# Usage: arcbrowser_xvfb.sh ROOT WORKDIR
root="$1"
work="$2"
for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
rm -rf "$work"
mkdir -p "$work/in" "$work/out" "$work/run"
chmod 700 "$work/run"
for entry in nvx lib NVX.ini System Programs; do cp -r "$root/$entry" "$work/tree-$entry" 2>/dev/null; done
mkdir -p "$work/tree"
for entry in nvx lib NVX.ini System Programs; do mv "$work/tree-$entry" "$work/tree/$entry"; done
head -c 50000 /dev/urandom > "$work/in/big.bin"
printf 'a small file\n' > "$work/in/small.txt"
cat > "$work/script.txt" <<SCRIPT
wait-window "ArcBrowser 1.0" 20000
answer open-file $work/a.wad
wait-text "ArcBrowser 1.0" $work/a.wad 30000
answer open-file $work/in/big.bin $work/in/small.txt
wait-text "ArcBrowser 1.0" small.txt 30000
answer folder $work/out
wait-window READY 30000
# Runs on until nvx ends, so the box is answered by the click, not by the end of the script.
sleep 60000
SCRIPT
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
# Inside the virtual X server: $1 work folder.
work="$1"
XDG_RUNTIME_DIR="$work/run" NVX_DISPLAY=sdl NVX_AUTOMATION="$work/script.txt" NVX_AUTOMATION_LOG="$work/log.txt" \
  "$work/tree/nvx" ArcBrowser > "$work/stdout" 2> "$work/stderr" &
pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^ArcBrowser 1.0$' | head -n 1)
if [ -z "$win" ]; then
  echo "the ArcBrowser window did not appear" >&2
  kill "$pid"
  exit 1
fi
# Waits until the automation log holds a line with the text.
logged() {
  for i in $(seq 1 300); do
    grep -qF "$1" "$work/log.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "not logged: $1" >&2
  return 1
}
# Clicks at client coordinates of a window, after the pointer rested there.
click() {
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.3
  xdotool click 1
  sleep 0.3
}
logged 'step 2: answer open-file' || exit 1
click "$win" 435 185   # Create Archive
logged "step 3: wait-text" || exit 1
click "$win" 435 235   # Add Files
logged "step 5: wait-text" || exit 1
click "$win" 435 385   # Select all
click "$win" 435 135   # Extract
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^READY$' | head -n 1)
if [ -n "$box" ]; then
  eval "$(xdotool getwindowgeometry --shell "$box")"
  click "$box" $((WIDTH / 2)) $((HEIGHT - 22))
else
  echo "the READY box did not appear" >&2
fi
for i in $(seq 1 100); do
  [ -z "$(xdotool search --onlyvisible --name '^READY$' 2>/dev/null)" ] && break
  sleep 0.1
done
click "$win" 435 445   # Quit
for i in $(seq 1 200); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "nvx did not end after Quit" >&2
  kill "$pid"
  exit 1
fi
wait "$pid"
INSIDE
# -noreset: a server that resets when its last client leaves refuses a client
# that connects meanwhile, and the program would run without a display.
xvfb-run -a -n $((100 + ($$ + 400) % 800)) -s "-screen 0 1024x768x24 -noreset" sh "$work/inside.sh" "$work"
status=$?
echo "--- stdout"; cat "$work/stdout"
echo "--- stderr"; cat "$work/stderr"
echo "--- automation log"; cat "$work/log.txt"
[ "$status" -eq 0 ] || { echo "FAILED: run ended with $status"; exit 1; }
if grep -q "running headless" "$work/stderr"; then echo "FAILED: SDL did not start"; exit 1; fi
grep -q 'caption="READY" text="Files successfully extracted!" answer=OK' "$work/log.txt" ||
  { echo "FAILED: the READY box was not answered by a click"; exit 1; }
cmp "$work/in/big.bin" "$work/out/big.bin" || { echo "FAILED: big.bin differs"; exit 1; }
cmp "$work/in/small.txt" "$work/out/small.txt" || { echo "FAILED: small.txt differs"; exit 1; }
rm -rf "$work"
echo "passed"
