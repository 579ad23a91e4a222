#!/bin/sh
# Runs nvx with the ArcBrowser entry and the SDL display on a virtual X
# server. The buttons of the browser and of its "READY" box are clicked
# through the X server with xdotool; the file and folder dialogs get their
# answers from an automation script, which also waits for each stage.
# Usage: arcbrowser_xvfb.sh ROOT WORKDIR
root="$1"
work="$2"
. "$(dirname "$0")/../../testing/xvfb_tree.sh"
xvfb_tree "$root" "$work"
mkdir -p "$work/in" "$work/out"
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
. "$work/helpers.sh"
start_nvx ArcBrowser
win=$(x_window "ArcBrowser 1.0") || fail "the ArcBrowser window did not appear"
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
if box=$(x_window READY); then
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
ended "nvx did not end after Quit"
INSIDE
xvfb_start 400 "$work/inside.sh" "$work"
xvfb_outcome "$work" $?
grep -q 'caption="READY" text="Files successfully extracted!" answer=OK' "$work/log.txt" ||
  { echo "FAILED: the READY box was not answered by a click"; exit 1; }
cmp "$work/in/big.bin" "$work/out/big.bin" || { echo "FAILED: big.bin differs"; exit 1; }
cmp "$work/in/small.txt" "$work/out/small.txt" || { echo "FAILED: small.txt differs"; exit 1; }
rm -rf "$work"
echo "passed"
