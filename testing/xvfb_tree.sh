# Sourced by the tests that run nvx with the SDL display on a virtual X
# server. xvfb_tree ROOT WORK ends the script with 77 (skipped) when
# xvfb-run or xdotool is missing; otherwise WORK is made afresh with a copy
# of the installation tree in WORK/tree and a private runtime folder in
# WORK/run.
xvfb_tree() {
  for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
  rm -rf "$2"
  mkdir -p "$2/tree" "$2/run"
  chmod 700 "$2/run"
  for entry in nvx lib NVX.ini System Programs Data; do cp -r "$1/$entry" "$2/tree/$entry"; done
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
