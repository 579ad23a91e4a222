#!/bin/sh
# The SDL display on a virtual X server as a person meets it, without a
# window manager and with openbox (skipped with a message when it is not
# installed): keyboard focus follows clicks, a message box is a dialog kept
# above its owner, the drop-down list of a combo box takes clicks and Enter,
# and window positions survive start and stop.
# Usage: desktop_xvfb.sh ROOT WORKDIR [MANAGERS]   (ROOT: the built tree
# with nvx; MANAGERS: "none", "openbox" or both, the default)
root="$1"
work="$2"
managers="${3:-none openbox}"
. "$(dirname "$0")/../../../testing/xvfb_tree.sh"
xvfb_need xvfb-run xdotool xprop xwininfo
rm -rf "$work"
mkdir -p "$work"
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
# Inside the virtual X server: $1 tree, $2 work folder, $3 "openbox" or "none".
tree="$1"; work="$2"; manager="$3"
export NVX_DISPLAY=sdl XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAILED ($manager): $1"; failures=$((failures + 1)); }
# Waits up to 20 seconds for a line matching the pattern in the file.
said() {
  for i in $(seq 1 200); do
    grep -q "$1" "$2" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# A mapped window by its title and program (not the manager's frame that
# may carry the title too), from the tree of windows.
window() {
  for i in $(seq 1 200); do
    found=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\": (\"$2\"" | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' |
      while read -r id; do xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && echo "$id"; done | head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
# Waits until the manager (if one runs) names the window as the active one.
active() {
  [ "$manager" = openbox ] || return 0
  id=$(printf '0x%x' $(($1)))
  for i in $(seq 1 200); do
    xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | grep -q "$id\b" && return 0
    sleep 0.1
  done
  return 1
}
# Waits until a window is no longer shown and, under a manager, no longer
# managed (its frame is gone too): a click meant for the window below would
# otherwise still land on it.
gone() {
  id=$(printf '0x%x' $(($1)))
  for i in $(seq 1 200); do
    shown=$(xwininfo -id "$1" 2>/dev/null | grep -c IsViewable)
    managed=0
    [ "$manager" = openbox ] && xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "$id\b" && managed=1
    [ "$shown" = 0 ] && [ "$managed" = 0 ] && return 0
    sleep 0.1
  done
  return 1
}
# Waits until a new window is where it stays: framed by the manager (if
# one runs) and at the same place twice in a row.
settled() {
  before=""
  for i in $(seq 1 100); do
    now=$(xdotool getwindowgeometry "$1" 2>/dev/null | tr -d '\n')
    framed=yes
    [ "$manager" = openbox ] && ! xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q = && framed=""
    [ -n "$framed" ] && [ -n "$now" ] && [ "$now" = "$before" ] && return 0
    before="$now"
    sleep 0.1
  done
}
# Whether window $1 is stacked above window $2 (their frames, under a manager).
above() {
  order=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | grep '#' | sed 's/.*#//; s/,/ /g')
  # Without a manager: the root's children, listed top first.
  [ -n "$order" ] || order=$(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p' | tac | tr '\n' ' ')
  below="$2"; top="$1"
  echo "$order" | awk -v a="$top" -v b="$below" '{ for (i = 1; i <= NF; i++) { if ($i == b) sb = i; if ($i == a) sa = i } }
    END { exit !(sa > sb && sb > 0) }'
}
if [ "$manager" = openbox ]; then
  openbox > "$work/openbox.log" 2>&1 &
  # Until the manager has taken over the screen, xprop answers "no such atom
  # on any window"; a window mapped while it is still starting may never be
  # mapped at all, and SDL waits for that inside SDL_ShowWindow. People start
  # programs on a desktop whose manager runs already.
  managing() { [ "$(xprop -root _NET_SUPPORTING_WM_CHECK _NET_CLIENT_LIST 2>/dev/null | grep -c "window id #")" = 2 ]; }
  for i in $(seq 1 200); do managing && break; sleep 0.1; done
  managing || { echo "FAILED: openbox did not take over the screen"; exit 1; }
fi

# --- The gallery: message box and combo box.
out="$work/gallery.$manager"
"$tree/bin/nvx-gallery" > "$out" 2>&1 &
gallery=$!
win=$(window 'NVX Gallery' nvx-gallery)
settled "$win"
click "$win" 65 333
box=$(window READY nvx-gallery)
if [ -z "$box" ]; then
  fail "the message box did not appear"
else
  props=$(xprop -id "$box")
  echo "$props" | grep -q "WM_TRANSIENT_FOR(WINDOW): window id # $win" ||
    fail "the message box is not transient for the gallery"
  echo "$props" | grep -q "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG" || fail "no dialog window type"
  echo "$props" | grep -q "_NET_WM_STATE(ATOM) = .*_NET_WM_STATE_MODAL" || fail "the message box is not modal"
  click "$win" 300 20
  # The box must stay above for as long as anyone looks.
  for i in $(seq 1 10); do
    above "$box" "$win" || { fail "a click on the owner brought it over its message box"; break; }
    sleep 0.1
  done
  settled "$box"
  eval "$(xdotool getwindowgeometry --shell "$box")"
  click "$box" $((WIDTH / 2)) $((HEIGHT - 22))
  said "^message box answered OK" "$out" || fail "the message box was not answered"
  # The box lies over the combo box, which is clicked next.
  gone "$box" || fail "the answered message box stayed on the screen"
  # The manager gives the gallery the keyboard back and raises it: a list
  # dropped down before that would be covered by it.
  active "$win" || fail "the gallery did not get the keyboard back"
fi
# The combo box (Blue, Green, Red; Blue chosen): a click on the third item
# of its list, then Down and Enter in the open list.
# Waits for the list of the combo box, a second window of the gallery.
dropped() {
  for i in $(seq 1 200); do
    [ "$(xdotool search --onlyvisible --pid "$gallery" 2>/dev/null | wc -l)" -ge 2 ] && return 0
    sleep 0.1
  done
  fail "the combo box list did not drop down"
}
click "$win" 465 198
dropped
click "$win" 465 245
said "^combo selected Red" "$out" || fail "a click on a combo box item did not choose it"
click "$win" 465 198
dropped
xdotool key Up Return
said "^combo selected Green" "$out" || fail "Enter in the open combo box list did not choose"
grep -q "^clicked OK" "$out" && fail "Enter in the open combo box list pressed the default button"
click "$win" 507 333
for i in $(seq 1 100); do kill -0 "$gallery" 2>/dev/null || break; sleep 0.1; done
kill -0 "$gallery" 2>/dev/null && { fail "the gallery did not end"; kill "$gallery"; }
wait "$gallery" || { fail "the gallery ended with $?"; tail -n 15 "$out"; }

# --- The kernel: the console takes what is typed into it after a click, the
# first click on the program handler presses its button (Server, whose
# program is DrexProtoServer).
cp -R "$tree" "$work/tree.$manager"
kernel="$work/kernel.$manager"
for cycle in 1 2 3 4 5 6; do
  mkfifo "$work/stdin"
  "$work/tree.$manager/nvx" < "$work/stdin" > "$kernel.$cycle" 2>&1 &
  pid=$!
  exec 3> "$work/stdin"
  console=$(window NVX-Console nvx)
  handler=$(window 'NVX Program Handler' nvx)
  settled "$console"
  settled "$handler"
  said "NVX program handler started" "$kernel.$cycle" || fail "the kernel did not start"
  if [ "$cycle" = 1 ]; then
    # The console's top left corner is not covered by the engine's window.
    click "$console" 10 10
    xdotool type --delay 20 "kernel.plist"
    xdotool key Return
    said "End of process list" "$kernel.$cycle" || fail "what was typed into the console did not run"
    grep -q "Program started" "$kernel.$cycle" && fail "typing into the console started a program"
    click "$handler" 60 10
    said "Program started: DrexProtoServer" "$kernel.$cycle" || fail "the first click on the program handler was lost"
    # An Enter that reached the program handler would start Server again
    # before the console ran the next command.
    click "$console" 10 10
    xdotool key Return
    xdotool type --delay 20 "kernel.plist"
    xdotool key Return
    for i in $(seq 1 200); do
      [ "$(grep -c "End of process list" "$kernel.$cycle")" -ge 2 ] && break
      sleep 0.1
    done
    [ "$(grep -c "End of process list" "$kernel.$cycle")" -ge 2 ] || fail "the second command did not run"
    [ "$(grep -c "Program started: DrexProtoServer" "$kernel.$cycle")" -eq 1 ] || fail "Enter in the console pressed a button"
  fi
  echo exit >&3
  exec 3>&-
  wait "$pid" || { fail "the kernel ended with $?"; tail -n 15 "$kernel.$cycle"; }
  rm -f "$work/stdin"
  # After the first run the ini files hold the positions the windows took.
  positions=$(grep -h "^WindowPos\|^WindowWidth\|^WindowHeight" "$work/tree.$manager/NVX.ini" \
    "$work/tree.$manager/System/Config/Programs.ini")
  [ "$cycle" -gt 1 ] && [ "$positions" != "$first" ] && fail "window positions moved: $(echo $first) -> $(echo $positions)"
  [ "$cycle" = 1 ] && first="$positions"
done
exit "$failures"
INSIDE
status=0
ran=""
for manager in $managers; do
  if [ "$manager" = openbox ] && ! command -v openbox >/dev/null 2>&1; then
    echo "skipped with a window manager: openbox is not installed (scripts/install-deps.sh installs it)"
    continue
  fi
  ran=yes
  xvfb_start 200 "$work/inside.sh" "$root" "$work" "$manager" || status=1
done
[ "$status" -eq 0 ] || { echo "FAILED"; exit 1; }
rm -rf "$work"
[ -n "$ran" ] || exit 77
echo "passed"
