# Sourced by the tests that run nvx with the SDL display on a virtual X
# server.

# xvfb_need TOOL... ends the script with 77 (skipped) when a tool is missing.
xvfb_need() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
}

# xvfb_tree ROOT WORK ends the script with 77 (skipped) when xvfb-run or
# xdotool is missing; otherwise WORK is made afresh with a copy of the
# installation tree in WORK/tree, a private runtime folder in WORK/run and
# the helpers for the script run inside the X server (xvfb_helpers).
xvfb_tree() {
  xvfb_need xvfb-run xdotool
  rm -rf "$2"
  mkdir -p "$2/tree" "$2/run"
  chmod 700 "$2/run"
  for entry in nvx lib NVX.ini System Programs Data; do cp -r "$1/$entry" "$2/tree/$entry"; done
  xvfb_helpers "$2"
}

# xvfb_helpers WORK writes WORK/helpers.sh, which the script run inside the
# X server sources; the script sets $work to WORK first.
xvfb_helpers() {
  cat > "$1/helpers.sh" <<'HELPERS'
# start_nvx PROGRAM starts the tree's nvx with PROGRAM, the SDL display and
# no sound as $pid, driven by the automation script $work/script.txt where
# there is one.
start_nvx() {
  if [ -f "$work/script.txt" ]; then
    XDG_RUNTIME_DIR="$work/run" NVX_DISPLAY=sdl NVX_AUDIO=none NVX_AUTOMATION="$work/script.txt" \
      NVX_AUTOMATION_LOG="$work/log.txt" "$work/tree/nvx" "$1" > "$work/stdout" 2> "$work/stderr" &
  else
    XDG_RUNTIME_DIR="$work/run" NVX_DISPLAY=sdl NVX_AUDIO=none "$work/tree/nvx" "$1" > "$work/stdout" 2> "$work/stderr" &
  fi
  pid=$!
}
# fail MESSAGE ends the run and the program started as $pid.
fail() {
  echo "$1" >&2
  kill -CONT "$pid" 2>/dev/null
  kill "$pid" 2>/dev/null
  exit 1
}
# x_window TITLE prints the id of the visible window with that title, which
# it waits for up to 20 seconds; fails without one.
x_window() {
  found=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1)
  [ -n "$found" ] && echo "$found"
}
# ended MESSAGE waits up to 20 seconds for the program to end and returns
# its exit code; fails with MESSAGE when it runs on.
ended() {
  for i in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "$1"
  wait "$pid"
}
HELPERS
}

# xvfb_start OFFSET SCRIPT ARGS... runs "sh SCRIPT ARGS..." on a virtual X
# server. Runs at once (plain and sanitizer trees, other tests) must not race
# for one display number, so each test starts its search at OFFSET of its own.
xvfb_start() {
  offset="$1"
  shift
  # -noreset: a server that resets when its last client leaves refuses a client
  # that connects meanwhile, and the program would run without a display.
  xvfb-run -a -n $((100 + ($$ + offset) % 800)) -s "-screen 0 1024x768x24 -noreset" sh "$@"
}

# xvfb_outcome WORK STATUS shows WORK/stdout, WORK/stderr and the
# automation log WORK/log.txt (where there is one) and ends the script as
# failed when the run ended with STATUS other than 0 or without SDL.
xvfb_outcome() {
  echo "--- stdout"; cat "$1/stdout"
  echo "--- stderr"; cat "$1/stderr"
  if [ -f "$1/log.txt" ]; then echo "--- automation log"; cat "$1/log.txt"; fi
  [ "$2" -eq 0 ] || { echo "FAILED: run ended with $2"; exit 1; }
  if grep -q "running headless" "$1/stderr"; then echo "FAILED: SDL did not start"; exit 1; fi
}

# xvfb_wait_script WORK writes WORK/script.txt for a program driven from
# the X server: it waits for the engine's window and five frames, then
# runs on until nvx ends.
xvfb_wait_script() {
  cat > "$1/script.txt" <<SCRIPT
wait-window Drex-Engine 20000
wait-frames Drex-Engine 5 20000
# Runs on until nvx ends: the input comes from the X server.
sleep 60000
SCRIPT
}
