#!/bin/sh
# Makes the pictures of the tool windows and of the setup desktop in docs/:
# arcbrowser.png, kvbfcreator.png, kvbf-params.png, kvscreator.png,
# kvpic-preview.png, setup-graphic.png, setup-kvwindows.png.
# Run from the repository root after a build: sh docs/tools.sh
set -e
root=build/root
work=/tmp/nvx-docs  # a short path: it shows in the archive browser's name field
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run" TMPDIR="$work" NVX_DISPLAY=headless NVX_AUDIO=none

# A few contents for the archive and a letter sheet of framed letters.
for n in ceiling door floor sky wall window; do echo "$n" > "$work/$n.kvp"; done
python3 - "$work/sheet.bmp" <<'PY'
import struct, sys
w, h = 300, 64
rows = []
for y in range(h):
    row = bytearray()
    for x in range(w):
        frame = y in (1, 21, 41, 61) or (x % 12 == 0 and y > 1 and y < 61)
        hatch = (x + y) % 4 == 0 and not frame and y > 3 and y < 59 and x % 12 > 2 and x % 12 < 10
        c = 0 if frame else (0x40 if hatch else 0xFF)
        row += bytes((c if not frame else 0x80, c, c))
    row += b"\0" * ((4 - len(row) % 4) % 4)
    rows.append(bytes(row))
data = b"".join(reversed(rows))
head = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(data), 0, 0, 54, 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
open(sys.argv[1], "wb").write(head + data)
PY

# A wall of blue bricks and an alpha bitmap of a light band, 96 x 64.
python3 - "$work/bricks.bmp" "$work/band.bmp" <<'PY'
import struct, sys
w, h = 96, 64
def write(path, colour):
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            row += bytes(colour(x, y))
        rows.append(bytes(row))
    data = b"".join(reversed(rows))
    head = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + len(data), 0, 0, 54, 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    open(path, "wb").write(head + data)
def brick(x, y):
    joint = y % 8 == 7 or (x + (8 if (y // 8) % 2 else 0)) % 16 == 15
    return (0x90, 0x90, 0x90) if joint else (0xC8 - (x * 7 + y * 13) % 24, 0x50, 0x30)
def band(x, y):
    v = 255 - abs(x - w // 2) * 255 // (w // 2)
    return (v, v, v)
write(sys.argv[1], brick)
write(sys.argv[2], band)
PY

run() {  # entry, script text
  printf '%s' "$2" > "$work/script.txt"
  NVX_AUTOMATION="$work/script.txt" timeout 120 "$root/nvx" "$1" > "$work/out.txt" 2>&1 || { tail -20 "$work/out.txt"; exit 1; }
}

w='"ArcBrowser 1.0"'
run ArcBrowser "wait-window $w 10000
answer open-file $work/textures.wad
click $w \"Create Archive\"
wait-text $w $work/textures.wad
answer open-file $work/ceiling.kvp $work/door.kvp $work/floor.kvp $work/sky.kvp $work/wall.kvp $work/window.kvp
click $w \"Add Files\"
wait-text $w window.kvp
select $w #116 door.kvp
snapshot $w $PWD/docs/arcbrowser.png
close $w
"

w='"KV Bitmap Font Creator 1.0"'
run KVBFCreator "wait-window $w 10000
answer open-file $work/sheet.bmp
click $w \"Load Bitmap\"
click $w \"Create Font\"
wait-window \"Enter Font Params\"
snapshot \"Enter Font Params\" $PWD/docs/kvbf-params.png
click \"Enter Font Params\" Cancel
wait-window $w
snapshot $w $PWD/docs/kvbfcreator.png
close $w
"

w='"KVS Creator 1.0"'
run KVSCreator "wait-window $w 10000
answer save-file $work/sprites
click $w Create
wait-text $w $work/sprites.KVS
click $w \"Add new...\"
click $w #115
key HOME
key SHIFT+END
type wall
click $w #116
key HOME
key SHIFT+END
type bricks
click $w #119
key HOME
key SHIFT+END
type 30
click $w #120
key HOME
key SHIFT+END
type 40
click $w \"Add new...\"
click $w #115
key HOME
key SHIFT+END
type door
click $w #116
key HOME
key SHIFT+END
type wood
click $w #119
key HOME
key SHIFT+END
type 20
click $w #120
key HOME
key SHIFT+END
type 50
wait-text $w WOOD
snapshot $w $PWD/docs/kvscreator.png
answer messagebox NO
click $w Quit
"

w='"KVPIC Creator 1.0"'
run KVPICCreator "wait-window $w 10000
answer messagebox YES
answer open-file $work/band.bmp
drop $w $work/bricks.bmp
wait-window \"Create Mipmaps \"
click \"Create Mipmaps \" #1010
key HOME
key DELETE
type 4
click \"Create Mipmaps \" OK
wait-window \"Created Mipmaps\"
snapshot \"Created Mipmaps\" $PWD/docs/kvpic-preview.png
answer save-file $work/bricks.kvp
click \"Created Mipmaps\" OK
wait-window $w
close $w
"

# The setup: the "Graphic" group with the engine's page, then KV Windows.
run Setup "wait-window Drex-Engine 20000
wait-frames Drex-Engine 6 20000
click-at Drex-Engine 65 52
wait-frames Drex-Engine 3 20000
mouse-move Drex-Engine 790 590
wait-frames Drex-Engine 3 20000
snapshot Drex-Engine $PWD/docs/setup-graphic.png
click-at Drex-Engine 172 52
wait-frames Drex-Engine 3 20000
mouse-move Drex-Engine 790 590
wait-frames Drex-Engine 3 20000
snapshot Drex-Engine $PWD/docs/setup-kvwindows.png
key-down Drex-Engine ESC
key-up Drex-Engine ESC
"
echo "docs pictures written"
