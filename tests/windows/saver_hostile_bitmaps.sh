# Hostile particle bitmaps under Wine change nothing but the picture: with
# the settings naming a truncated file, absurd sizes, a depth no bitmap has,
# a compressed alpha file, a folder, an empty file or a missing one, the
# real zorvane.scr /s draws its built-in white spot, runs its frames and
# closes with exit code 0 on a key (a fault would end it with 0xc0000005),
# and the paths stay in the file as they were. A valid pair, black and
# opaque, is what the control case draws: nothing lit. A 5 GiB file that
# begins with that black bitmap is read no further than its pixels.
set -u
source "$ZORVANE_SOURCE_DIR/tests/windows/saver_lib.sh"
mkdir -p "$(dirname "$settings_file")"

# Writes the number $1 as $2 (4 by default) little-endian bytes.
le() {
  local i
  for ((i = 0; i < ${2:-4}; i++)); do printf "\\x$(printf %02x $((($1 >> (8 * i)) & 255)))"; done
}

# Overwrites the 4 bytes (or $4) at offset $2 of file $1 with the number $3.
poke() { le "$3" "${4:-4}" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }

# Writes an uncompressed bitmap of a 40-byte header: write_bmp FILE WIDTH
# HEIGHT BITS BYTE, every pixel byte BYTE; an 8-bit one with the grey
# palette.
write_bmp() {
  local row=$((($2 * $4 + 31) / 32 * 4)) entries=0 i
  [ "$4" = 8 ] && entries=256
  local offset=$((54 + 4 * entries)) size=$((row * $3))
  {
    printf BM
    le $((offset + size)); le 0; le "$offset"
    le 40; le "$2"; le "$3"; le 1 2; le "$4" 2; le 0; le "$size"; le 2835; le 2835; le "$entries"; le 0
    for ((i = 0; i < entries; i++)); do le $((i * 0x10101)); done
    head -c "$size" /dev/zero | tr '\0' "\\$(printf %03o "$5")"
  } >"$1"
}

write_bmp black.bmp 32 32 24 0
write_bmp opaque.bmp 32 32 8 255
head -c 1000 black.bmp >truncated.bmp
cp black.bmp absurd.bmp
poke absurd.bmp 18 2147483647
poke absurd.bmp 22 2147483647
cp black.bmp depth13.bmp
poke depth13.bmp 28 13 2
cp opaque.bmp compressed.bmp
poke compressed.bmp 30 1
mkdir folder.bmp
: >empty.bmp
cp black.bmp huge.bmp
truncate -s 5G huge.bmp

# colour file | alpha file | what is drawn: the spot, or dark (the pair)
cases=("black.bmp|opaque.bmp|dark" "missing.bmp|opaque.bmp|spot" "truncated.bmp|opaque.bmp|spot"
  "absurd.bmp|opaque.bmp|spot" "depth13.bmp|opaque.bmp|spot" "black.bmp|compressed.bmp|spot"
  "black.bmp|folder.bmp|spot" "black.bmp|empty.bmp|spot" "huge.bmp|opaque.bmp|dark")
for entry in "${cases[@]}"; do
  IFS='|' read -r colour alpha drawn <<<"$entry"
  name="${colour%.bmp}-${alpha%.bmp}"
  echo "== $colour with $alpha"
  printf '[ZorvaneSaver]\r\nTextureFileName=%s\r\nAlphaTextureFileName=%s\r\n' "$colour" "$alpha" >"$settings_file"
  run_full_screen_and_close "$name"
  if [ "$drawn" = spot ]; then
    check "$name: the built-in spot is drawn ($lit lit pixels)" test "$lit" -gt 100
  else
    check "$name: the black pair is drawn: nothing lit ($lit lit pixels)" test "$lit" -le 20
  fi
  check "$name: a key closes it with exit code 0 (exit: $outcome)" test "$outcome" = 0
  check "$name: its frames ran: the camera angle has grown ($(setting CameraAngle))" greater "$(setting CameraAngle)" 0
  check "$name: the paths stay as they were ($(setting TextureFileName) $(setting AlphaTextureFileName))" \
    test "$(setting TextureFileName)|$(setting AlphaTextureFileName)" = "$colour|$alpha"
done

finish
