#!/usr/bin/env bash
# Runs one fuzzer for a while and prints what it did.
# Usage: tools/fuzz.sh scene|picture|font SECONDS [JOBS]
#
# Builds the fuzz preset (clang, libFuzzer, ASan and UBSan), seeds the target's corpus from the
# story's assets on first use, and runs JOBS processes (default 1) for SECONDS each. The corpus
# grows in build/fuzz/corpus/TARGET between runs. An input that crashes, hangs (10 s) or runs
# out of memory is kept in build/fuzz/findings/TARGET and the script fails: keep it in
# fuzz/regressions/TARGET (every test run replays those), for a scene also as a case of the
# malformed-scene table (tests/scene/malformed_test.cpp), and fix what it shows.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: tools/fuzz.sh scene|picture|font SECONDS [JOBS]}
seconds=${2:-60}
jobs=${3:-1}
case $target in
  scene) max_len=131072 ;;
  picture) max_len=65536 ;;
  font) max_len=65536 ;;
  *) echo "tools/fuzz.sh: no fuzzer named '$target' (scene, picture, font)" >&2; exit 2 ;;
esac

bash tools/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${target}_fuzzer" >/dev/null

root=$PWD/build/fuzz
corpus=$root/corpus/$target findings=$root/findings/$target logs=$root/logs/$target
seeds=$root/seeds/$target
mkdir -p "$corpus" "$findings" "$logs" "$seeds"

# Seeds, made fresh each run from the story's own files (nothing binary is committed).
case $target in
  scene)
    cp assets/story.json assets/scenes/*.json fuzz/seeds/scene/*.json "$seeds/"
    # Several files in one input, NUL between them: the scene, then fuzz1.json and fuzz2.json.
    printf '{"elements": [{"include": "fuzz1.json"}, {"name": "H", "children": [{"include": "fuzz2.json"}]}]}\0{"clips": {"C": {"length": 1, "tracks": [{"path": "0", "prop": "pos.x", "keys": [[0, 0], [1, 5]]}]}}, "elements": [{"name": "A", "animator": {"clip": "C"}, "children": [{"name": "B"}]}]}\0{"curves": {"K": [[0, 0, 0, 2], [1, 1, 0, 0]]}, "elements": [{"include": "scenes/managers.json"}]}' >"$seeds/includes.json"
    ;;
  picture)
    n=0
    for svg in assets/art/*.svg; do
      ((n++ % 12 == 0)) || continue
      rsvg-convert -w 24 -h 16 "$svg" -o "$seeds/$(basename "$svg" .svg).png"
    done
    ;;
  font)
    for f in Lycian Lydian Ogham MayanNumerals Hatran; do
      cp "/usr/share/fonts/truetype/noto/NotoSans$f-Regular.ttf" "$seeds/" 2>/dev/null || true
    done
    ;;
esac

# The processes' scratch folders (a copy of the story's folder each), removed after the run.
export TMPDIR=$root/tmp/$target
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
trap 'rm -rf "$TMPDIR"' EXIT

echo "Fuzzing $target: $jobs x $seconds s (corpus $(ls "$corpus" | wc -l) inputs, $(ls "$seeds" | wc -l) seeds)"
rm -f "$logs"/fuzz-*.log
(
  cd "$logs"
  "$root/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$max_len" -dict="$OLDPWD/fuzz/$target.dict" -print_final_stats=1 \
    -artifact_prefix="$findings/" -jobs="$jobs" -workers="$jobs" "$corpus" "$seeds" \
    "$OLDPWD/fuzz/regressions/$target" \
    >"$logs/run.log" 2>&1
) || true

# One log a process with -jobs; the run's own output otherwise.
shopt -s nullglob
logfiles=("$logs"/fuzz-*.log)
((${#logfiles[@]})) || logfiles=("$logs/run.log")
runs=$(cat "${logfiles[@]}" | awk '/stat::number_of_executed_units/ {s += $2} END {print s + 0}')
found=$(ls "$findings" | wc -l)
echo "$target: $((jobs * seconds)) CPU-seconds, $runs inputs run, corpus $(ls "$corpus" | wc -l), findings $found"
if ((found)); then
  grep -h -m3 -E "ERROR|runtime error|SUMMARY" "${logfiles[@]}" || true
  echo "Findings are in $findings" >&2
  exit 1
fi
