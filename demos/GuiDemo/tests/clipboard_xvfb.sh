#!/bin/sh
# The desktop's clipboard in a GUI edit on a virtual X server: a text put on
# the X clipboard by xclip is pasted with Ctrl+A and Ctrl+V over the demo's
# "Name" edit (its first line only, a byte above 127 included), and the
# edit's text, copied with Ctrl+A and Ctrl+C, is what xclip reads back
# while the demo runs on, and what Ctrl+V pastes again.
# Usage: clipboard_xvfb.sh ROOT WORKDIR
root="$1"
work="$2"
. "$(dirname "$0")/../../../testing/xvfb_tree.sh"
xvfb_tree "$root" "$work"
xvfb_need xclip
xvfb_wait_script "$work"
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
# Inside the virtual X server: $1 work folder.
work="$1"
. "$work/helpers.sh"
start_nvx GuiDemo
win=$(x_window Drex-Engine) || fail "the Drex-Engine window did not appear"
for i in $(seq 1 300); do
  grep -qF "GuiDemo: Desktop front to back:" "$work/stdout" 2>/dev/null && break
  sleep 0.1
done
pasted=$(printf 'from X \351')
printf '%s\nsecond line\n' "$pasted" | xclip -selection clipboard
xdotool mousemove --window "$win" 150 294 click 1   # the "Name" edit
xdotool windowfocus --sync "$win" 2>/dev/null
xdotool key --window "$win" ctrl+a ctrl+v
for i in $(seq 1 200); do
  grep -qF "GuiDemo: Edit \"Name\" holds \"$pasted\"." "$work/stdout" 2>/dev/null && break
  sleep 0.1
done
grep -qF "GuiDemo: Edit \"Name\" holds \"$pasted\"." "$work/stdout" || fail "the edit did not take the pasted line"
# The clipboard now changes hands: xclip reads what the edit copied.
printf 'not yet copied' | xclip -selection clipboard
xdotool key --window "$win" ctrl+a ctrl+c
copied=""
for i in $(seq 1 100); do
  copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
  [ "$copied" = "$pasted" ] && break
  sleep 0.1
done
[ "$copied" = "$pasted" ] || fail "xclip read \"$copied\" from the clipboard, not the edit's text"
# What nvx owns it pastes again itself.
xdotool key --window "$win" End ctrl+v
for i in $(seq 1 200); do
  grep -qF "GuiDemo: Edit \"Name\" holds \"$pasted$pasted\"." "$work/stdout" 2>/dev/null && break
  sleep 0.1
done
grep -qF "GuiDemo: Edit \"Name\" holds \"$pasted$pasted\"." "$work/stdout" || fail "the edit did not paste its own copy"
xdotool key --window "$win" Escape
ended "nvx did not end after ESC"
INSIDE
xvfb_start 750 "$work/inside.sh" "$work"
xvfb_outcome "$work" $?
grep -q "GuiDemo: Ended by ESC." "$work/stdout" || { echo "FAILED: ESC did not end the demo"; exit 1; }
rm -rf "$work"
echo "passed"
