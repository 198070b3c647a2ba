#!/bin/sh
# The real window under a virtual X server: start the program on a one-button scene with a
# trace, click the button where the camera puts it, close the window, and find the click in the
# trace, once. Usage: window_click_test.sh PROGRAM
set -u
program=$1
for tool in xvfb-run xauth xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (apt-get install xvfb xauth xdotool)"
    exit 77
  fi
done

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The button sits right of and below the centre, so that a mistake in the window-to-design
# mapping (a flipped axis, a wrong scale) misses it.
cat >"$dir/scene.json" <<'SCENE'
{"elements": [
  {"name": "Backdrop", "size": [1920, 1080], "image": {"color": [0.1, 0.2, 0.3, 1]}},
  {"name": "Go", "pos": [480, -270], "size": [300, 160], "image": {"color": [0.9, 0.5, 0.1, 1]}, "button": {}}
]}
SCENE

cat >"$dir/inside.sh" <<'INSIDE'
#!/bin/sh
set -u
program=$1 dir=$2
"$program" --scene "$dir/scene.json" --size 1280x720 --trace "$dir/trace.jsonl" 2>"$dir/stderr.txt" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Sepsis: know the signs" | head -n 1)
if [ -z "$wid" ]; then
  echo "FAIL: no window appeared"; cat "$dir/stderr.txt"; kill "$pid" 2>/dev/null; exit 1
fi
sleep 0.5
# 1280 x 720 shows the design area at 2/3: design (480, -270) is window (960, 540).
xdotool mousemove --window "$wid" 960 540 click 1
sleep 1
kill -TERM "$pid"  # SDL turns this into a quit request, as closing the window does
wait "$pid"
status=$?
cat "$dir/stderr.txt"
if [ "$status" -ne 0 ]; then echo "FAIL: exit status $status"; exit 1; fi
if ! grep -q '"ev":"click","el":"Go"' "$dir/trace.jsonl"; then
  echo "FAIL: no click on Go in the trace:"; cat "$dir/trace.jsonl"; exit 1
fi
taps=$(grep -c '"ev":"tap"' "$dir/trace.jsonl")
if [ "$taps" -ne 1 ]; then
  echo "FAIL: one click gave $taps taps (the touch copy of the mouse was not dropped)"; exit 1
fi
echo "PASS: the click reached Go, once"
INSIDE

export SDL_AUDIODRIVER=dummy
# SDL also reports each mouse click as a touch: the program must take it once.
export SDL_MOUSE_TOUCH_EVENTS=1
# Under AddressSanitizer the X and GL libraries leave small leaks that are not ours.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
xvfb-run -a -s "-screen 0 1280x720x24" sh "$dir/inside.sh" "$program" "$dir"
