#!/bin/sh
# The desktop's clipboard in ArcBrowser on a virtual X server: a path put on
# the X clipboard by xclip is pasted with Ctrl+V into the name field of the
# "Create Archive" dialog, which creates the archive there; the path shown
# in the browser's archive field, copied with Ctrl+A and Ctrl+C, is what
# xclip then reads back while nvx idles.
# Usage: clipboard_xvfb.sh ROOT WORKDIR
root="$1"
work="$2"
. "$(dirname "$0")/../../testing/xvfb_tree.sh"
xvfb_tree "$root" "$work"
xvfb_need xclip
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
# Inside the virtual X server: $1 work folder.
work="$1"
. "$work/helpers.sh"
archive="$work/pasted.wad"
start_nvx ArcBrowser
win=$(x_window "ArcBrowser 1.0") || fail "the ArcBrowser window did not appear"
# A second line is left behind by the one-line field.
printf '%s\nnot part of the name\n' "$archive" | xclip -selection clipboard
xdotool mousemove --window "$win" 435 185 click 1   # Create Archive
dialog=$(x_window "Create Archive") || fail "the Create Archive dialog did not appear"
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key --window "$dialog" ctrl+v Return
for i in $(seq 1 200); do
  [ -f "$archive" ] && break
  sleep 0.1
done
[ -f "$archive" ] || fail "no archive was made at the pasted path"
# The path shows in the archive field once the browser took the archive into use.
copied=""
for i in $(seq 1 100); do
  xdotool mousemove --window "$win" 100 92 click 1
  xdotool key --window "$win" ctrl+a ctrl+c
  copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
  [ "$copied" = "$archive" ] && break
  sleep 0.2
done
[ "$copied" = "$archive" ] || fail "xclip read \"$copied\" from the clipboard, not the archive's path"
echo "clipboard: read back $copied"
xdotool mousemove --window "$win" 435 445 click 1   # Quit
ended "nvx did not end after Quit"
INSIDE
xvfb_start 450 "$work/inside.sh" "$work"
xvfb_outcome "$work" $?
rm -rf "$work"
echo "passed"
