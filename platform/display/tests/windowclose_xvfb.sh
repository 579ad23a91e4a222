#!/bin/sh
# Windows destroyed from outside on a virtual X server: "xdotool
# windowclose" destroys the engine's window and then the console window of a
# running kernel. The engine's window taken away is a close of it (the kernel
# stays); the console's is a close of the console: the system shuts down in
# order and the kernel ends with 0.
# Usage: windowclose_xvfb.sh ROOT WORKDIR   (ROOT: the built tree with nvx)
root="$1"
work="$2"
. "$(dirname "$0")/../../../testing/xvfb_tree.sh"
xvfb_need xvfb-run xdotool
rm -rf "$work"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
cp -R "$root" "$work/tree"
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
# Inside the virtual X server: $1 work folder. Prints the kernel's exit code.
work="$1"
export NVX_DISPLAY=sdl NVX_AUDIO=none XDG_RUNTIME_DIR="$work/runtime"
(
  engine=$(timeout 30 xdotool search --sync --onlyvisible --name '^Drex-Engine$' | head -n 1)
  console=$(timeout 30 xdotool search --sync --onlyvisible --name '^NVX-Console$' | head -n 1)
  [ -n "$engine" ] && xdotool windowclose "$engine"
  # The engine's window goes first; the kernel must still be up for the console's.
  for i in $(seq 1 300); do
    xdotool search --onlyvisible --name '^Drex-Engine$' >/dev/null 2>&1 || break
    sleep 0.1
  done
  [ -n "$console" ] && xdotool windowclose "$console"
  # Standard input stays open until the kernel has shut down (or gives up).
  for i in $(seq 1 300); do
    grep -q "Level-0-Devices unloaded!" "$work/tree/NVXKernel.log" 2>/dev/null && break
    sleep 0.1
  done
) | timeout 60 "$work/tree/nvx" > "$work/nvx.out" 2>&1
echo "nvx $?"
INSIDE
# -noreset: a server that resets when its last client leaves refuses a client
# that connects meanwhile, and the program would run without a display.
xvfb-run -a -n $((100 + ($$ + 600) % 800)) -s "-screen 0 1024x768x24 -noreset" sh "$work/inside.sh" "$work" > "$work/codes"
cat "$work/codes"
if ! grep -q '^nvx 0$' "$work/codes"; then
  echo "--- kernel output"; tail -n 30 "$work/nvx.out"
  echo "FAILED: the kernel did not end with 0"
  exit 1
fi
for line in "NVX program handler closed!" "Level-0-Devices unloaded!"; do
  grep -q "$line" "$work/tree/NVXKernel.log" || { echo "FAILED: no '$line' in the log"; tail -n 30 "$work/tree/NVXKernel.log"; exit 1; }
done
rm -rf "$work"
echo "passed"
