#!/bin/sh
# Builds every example out of tree against the installed SDK and runs it in
# the kernel, headless, on a scratch copy of the build's root tree.
#   examples/run-examples.sh BUILD_DIR WORK_DIR
# BUILD_DIR is a configured and built tree; WORK_DIR is emptied and filled:
# sdk/ (the installed SDK, the only thing the examples are built against),
# build-*/ (their build trees), root/ (the system they are installed into).
# The installed nvx-module writes the skeletons and checks what was built.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
work="$2"
rm -rf "$work"
mkdir -p "$work"
work="$(cd "$work" && pwd)"
sdk="$work/sdk"
root="$work/root"
generator="${CMAKE_GENERATOR:-Unix Makefiles}"

fail() {
  echo "run-examples: $*" >&2
  exit 1
}

echo "== installing the SDK into $sdk"
cmake --install "$build" --prefix "$sdk" >"$work/install.log" || fail "the SDK did not install (see $work/install.log)"

echo "== every installed header on its own, as C11 and as C++17"
for header in $(cd "$sdk/include" && find nvx -name '*.h' | sort); do
  printf '#include <%s>\ntypedef int nvx_unit;\n' "$header" >"$work/unit.c"
  case "$header" in
    nvx/ConfigFile.h | nvx/ConfigRecords.h | nvx/SetupValues.h) ;;  # C++ helpers
    *) cc -std=c11 -Wall -Wextra -pedantic -Werror -fsyntax-only -I"$sdk/include" "$work/unit.c" ||
         fail "$header does not compile as C11" ;;
  esac
  c++ -std=c++17 -Wall -Wextra -pedantic -Werror -fsyntax-only -I"$sdk/include" -x c++ "$work/unit.c" ||
    fail "$header does not compile as C++17"
done

echo "== a scratch copy of $build/root"
cp -a "$build/root" "$root"

build_example() {  # folder name
  echo "== building $1 against the SDK only"
  cmake -S "$2" -B "$work/build-$1" -G "$generator" -DCMAKE_PREFIX_PATH="$sdk" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="-Wall -Wextra -pedantic -Werror" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" \
    >"$work/build-$1.log" 2>&1 || { cat "$work/build-$1.log"; fail "$1 did not configure"; }
  cmake --build "$work/build-$1" >>"$work/build-$1.log" 2>&1 || { cat "$work/build-$1.log"; fail "$1 did not build"; }
  cmake --install "$work/build-$1" --prefix "$root" >>"$work/build-$1.log" 2>&1 || fail "$1 did not install"
}
for example in hello-c gui-c counter-device-c device-user-cpp; do
  build_example "$example" "$here/$example"
done
# The skeletons nvx-module writes build the same way.
for kind in program device archiver; do
  "$sdk/bin/nvx-module" new "$kind" "Skeleton_$kind" "$work/skeletons" >/dev/null
  build_example "skeleton-$kind" "$work/skeletons/Skeleton_$kind"
done

# pkg-config gives the same flags to a build without CMake.
if command -v pkg-config >/dev/null 2>&1; then
  echo "== hello-c through pkg-config"
  flags="$(PKG_CONFIG_PATH="$sdk/lib/pkgconfig" pkg-config --cflags --libs nvx-module)" || fail "no nvx-module.pc"
  # shellcheck disable=SC2086
  cc -std=c11 -Wall -Wextra -pedantic -Werror -shared -Wl,--no-undefined -o "$work/HelloPc.so" "$here/hello-c/hello.c" \
    $flags || fail "hello-c does not build with the flags of nvx-module.pc"
  "$sdk/bin/nvx-module" check "$work/HelloPc.so" | grep -qx "  role: program" ||
    fail "the module built through pkg-config is no program"
fi

echo "== nvx-module check on each built module"
check() {  # file, role
  "$sdk/bin/nvx-module" check "$root/$1" >"$work/check.txt" || { cat "$work/check.txt"; fail "$1 was refused"; }
  grep -qx "  role: $2" "$work/check.txt" || { cat "$work/check.txt"; fail "$1 is not reported as $2"; }
}
check Programs/HelloC.so program
check Programs/GuiHelloC.so program
check Programs/DeviceUserCpp.so program
check System/Devices/Counter.so device
check Programs/Skeleton_program.so program
check System/Devices/Skeleton_device.so device
check System/Archivers/Skeleton_archiver.so archiver

echo "== registering them"
programs="$root/System/Config/Programs.ini"
sed -i '/^\[Programs\]/a HelloC = "HelloC"\nGuiHelloC = "GuiHelloC"\nDeviceUserCpp = "DeviceUserCpp"' "$programs"
printf '\n[Counter]\nPath = "System\\Devices\\Counter.so"\nLoad = "OnDemand"\n' >>"$root/System/Config/Devices.ini"

mkdir -p "$work/run" "$work/tmp"
chmod 700 "$work/run"
# run NAME [ENV...]: the kernel started with the program's name ends when
# the program has ended; its output goes to $work/NAME.out.
run() {
  name="$1"
  shift
  env NVX_DISPLAY=headless NVX_AUDIO=none XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp" "$@" \
    timeout 120 "$root/nvx" "$name" </dev/null >"$work/$name.out" 2>"$work/$name.err" ||
    { cat "$work/$name.out" "$work/$name.err"; fail "the kernel running $name did not end with 0"; }
}
expect() {  # NAME, the text of a whole line
  grep -qxF "$2" "$work/$1.out" || { cat "$work/$1.out" "$work/$1.err"; fail "$1: missing line: $2"; }
}

echo "== HelloC"
run HelloC
expect HelloC "HelloC: Hello from a program written in C."

echo "== DeviceUserCpp with the Counter device"
run DeviceUserCpp
expect DeviceUserCpp "Counter: started."
expect DeviceUserCpp "DeviceUserCpp: Counter (kind 100) counted 1 2 3 ticks."
expect DeviceUserCpp "Counter: stopped after 3 ticks."
grep -q '^DeviceUserCpp: Running devices: .*Counter' "$work/DeviceUserCpp.out" ||
  { cat "$work/DeviceUserCpp.out"; fail "Counter is not among the running devices"; }
grep -q 'Calls = "3"' "$root/System/Config/DeviceUserCpp.ini" || fail "DeviceUserCpp.ini was not written back"
sed -i 's/Calls = "3"/Calls = "5"/' "$root/System/Config/DeviceUserCpp.ini"
run DeviceUserCpp
expect DeviceUserCpp "DeviceUserCpp: Counter (kind 100) counted 1 2 3 4 5 ticks."

echo "== GuiHelloC, clicked through the engine window's raw input"
cat >"$work/gui.script" <<'SCRIPT'
wait-window Drex-Engine 20000
wait-frames Drex-Engine 4 20000
snapshot Drex-Engine before.png
click-at Drex-Engine 400 218
wait-frames Drex-Engine 3 20000
click-at Drex-Engine 400 218
wait-frames Drex-Engine 3 20000
snapshot Drex-Engine after.png
key-down Drex-Engine ESC
wait-frames Drex-Engine 2 20000
key-up Drex-Engine ESC
SCRIPT
run GuiHelloC NVX_AUTOMATION="$work/gui.script" NVX_AUTOMATION_LOG="$work/gui.log"
if grep -q failed "$work/gui.log"; then cat "$work/gui.log"; fail "a step of the GUI script failed"; fi
expect GuiHelloC "GuiHelloC: The window is shown."
expect GuiHelloC "GuiHelloC: The label reads \"Clicked 1 time\"."
expect GuiHelloC "GuiHelloC: The label reads \"Clicked 2 times\"."
expect GuiHelloC "GuiHelloC: Ended by ESC."
cmp -s "$root/before.png" "$root/after.png" && fail "the snapshot after the clicks shows the same picture"

echo "run-examples: every example built out of tree and ran"
