#!/bin/sh
# Starts and stops the kernel with the SDL display 20 times ("exit" typed
# once its windows show) and the gallery 20 times (closed by an automation
# script), on a virtual X server: each run must end with exit code 0.
# Usage: sdl_exit_xvfb.sh ROOT WORKDIR   (ROOT: the built tree with nvx)
root="$1"
work="$2"
. "$(dirname "$0")/../../../testing/xvfb_tree.sh"
xvfb_need xvfb-run xdotool
rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
cp -R "$root" "$work/tree"
cat > "$work/gallery.script" <<'SCRIPT'
wait-window "NVX Gallery"
click "NVX Gallery" "&Quit"
SCRIPT
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
# Inside the virtual X server: $1 work folder. Prints one exit code a line.
work="$1"
export NVX_DISPLAY=sdl XDG_RUNTIME_DIR="$work/runtime"
for i in $(seq 1 20); do
  (timeout 30 xdotool search --sync --onlyvisible --name '^NVX-Console$' >/dev/null; echo exit) |
    timeout 60 "$work/tree/nvx" >> "$work/nvx.out" 2>&1
  echo "nvx $?"
done
for i in $(seq 1 20); do
  NVX_AUTOMATION="$work/gallery.script" timeout 60 "$work/tree/bin/nvx-gallery" >> "$work/gallery.out" 2>&1
  echo "gallery $?"
done
INSIDE
xvfb_start 400 "$work/inside.sh" "$work" > "$work/codes"
status=$?
[ "$status" -eq 0 ] || { echo "FAILED: the X server run ended with $status"; exit 1; }
summary=$(sort "$work/codes" | uniq -c | sed 's/^ *//')
echo "$summary"
if grep -qv ' 0$' "$work/codes"; then
  echo "--- last kernel output"; tail -n 20 "$work/nvx.out"
  echo "--- last gallery output"; tail -n 20 "$work/gallery.out"
  echo "FAILED: not every run ended with 0"
  exit 1
fi
[ "$(grep -c '^nvx 0$' "$work/codes")" -eq 20 ] && [ "$(grep -c '^gallery 0$' "$work/codes")" -eq 20 ] ||
  { echo "FAILED: runs are missing"; exit 1; }
rm -rf "$work"
echo "passed"
