#!/bin/sh
# Makes docs/kernel.png: the console, the program handler and the engine
# window of a first start (GuiDemo handed to it), shown through SDL on a
# virtual X server without a window manager. Needs xvfb-run and scrot
# (xdotool, when there, moves the pointer out of the picture).
# Usage: scripts/kernel-picture.sh [build-dir]   (run from anywhere)
set -e
cd "$(dirname "$0")/.."
build="${1:-build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run" && mkdir "$work/tmp"
cp -a "$build/root" "$work/root"
out="$(pwd)/docs/kernel.png"
cat > "$work/shoot.sh" <<SHOOT
#!/bin/sh
export XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" NVX_DISPLAY=sdl NVX_AUDIO=none
"$work/root/nvx" < /dev/null > "$work/kernel.out" 2>&1 &
kernel=\$!
for i in \$(seq 1 150); do grep -q "program handler started" "$work/kernel.out" && break; sleep 0.2; done
"$work/root/nvx" GuiDemo
for i in \$(seq 1 150); do grep -q "GuiDemo: Picture at" "$work/kernel.out" && break; sleep 0.2; done
command -v xdotool > /dev/null && xdotool mousemove 1470 1090
sleep 3
rm -f "$out"
# The desktop part that holds the three windows (their places in the default tree).
scrot -a 20,40,860,1056 "$out"
kill -TERM \$kernel
wait \$kernel
SHOOT
chmod +x "$work/shoot.sh"
# -noreset: a server that resets when its last client leaves refuses a client
# that connects meanwhile, and the program would run without a display.
xvfb-run -a -s "-screen 0 1480x1100x24 -noreset" "$work/shoot.sh"
echo "wrote $out"
