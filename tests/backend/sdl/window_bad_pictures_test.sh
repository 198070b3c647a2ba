#!/bin/sh
# The window refuses a scene whose pictures cannot go on its pages, as it refuses any scene that
# does not load: status 3, one line naming the file and the picture, and no window shown. SDL's
# off-screen video driver stands in for a display (the program honours a driver set explicitly).
# Usage: window_bad_pictures_test.sh PROGRAM
set -u
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# A PNG claiming 2100 x 300 pixels (its header, the opening of its data and its end: the loader
# reads no further), and a page holds 2044.
printf '\211PNG\r\n\032\n\000\000\000\015IHDR\000\000\010\064\000\000\001\054\010\006\000\000\000\000\000\000\000' \
  >"$dir/huge.png"
printf '\000\000\000\002IDAT\170\234\000\000\000\000\000\000\000\000IEND\000\000\000\000' >>"$dir/huge.png"
cat >"$dir/scene.json" <<'SCENE'
{"elements": [{"name": "Huge", "size": [400, 60], "image": {"sprite": "huge.png"}}]}
SCENE

SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$program" --scene "$dir/scene.json" 2>"$dir/stderr.txt"
status=$?
cat "$dir/stderr.txt"
if [ "$status" -ne 3 ]; then echo "FAIL: exit status $status, not 3"; exit 1; fi
expected="$dir/scene.json: picture 'huge.png' is 2100 x 300 pixels; a picture page holds at most 2044 x 2044"
if ! grep -qxF "$expected" "$dir/stderr.txt"; then
  echo "FAIL: no line '$expected'"; exit 1
fi
echo "PASS: refused with status 3 and one line naming the file and the picture"
