#!/bin/sh
# Instruction counts of the benchmark workloads under callgrind, and the ratios of the
# side-by-side pairs. Repeatable whatever else the machine is doing (unlike timings).
#
#   bench/callgrind.sh [path/to/ss_bench_count]
#
# Each case is set up and warmed up uncounted; only the measured frames (the function
# ss_bench_measured) are counted. "per unit" divides by tween updates, resumes or frames.
set -eu
COUNT=${1:-build/release/bench/ss_bench_count}
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
[ -x "$COUNT" ] || { echo "no $COUNT: build the ss_bench_count target first" >&2; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

# run CASE FRAMES: prints "instructions units allocations"
run() {
  valgrind --tool=callgrind --toggle-collect=ss_bench_measured \
    --callgrind-out-file="$OUT/$1.out" "$COUNT" "$1" "$2" >"$OUT/$1.txt" 2>"$OUT/$1.err" ||
    { cat "$OUT/$1.err" >&2; exit 1; }
  ir=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$OUT/$1.err")
  units=$(sed -n 's/.* units \([0-9]*\) .*/\1/p' "$OUT/$1.txt")
  allocs=$(sed -n 's/.* allocations \([0-9]*\) .*/\1/p' "$OUT/$1.txt")
  echo "$ir $units $allocs"
}

printf '%-18s %14s %10s %12s %11s\n' case instructions units "per unit" allocations
line() {  # CASE FRAMES
  set -- "$1" $(run "$1" "$2")
  printf '%-18s %14s %10s %12.1f %11s\n' "$1" "$2" "$3" "$(echo "$2 / $3" | bc -l)" "$4"
  eval "per_$(echo "$1" | tr '-' '_')=$(echo "$2 / $3" | bc -l)"
}
line scene 600
line float-ours 250
line float-tweeny 250
line color-ours 250
line color-tweeny 250
line resume-ours-1 20000
line resume-bare-1 20000
line resume-ours-100 2000
line resume-bare-100 2000
line sleepers-0 20000
line sleepers-1000 20000
line starting-100 2000
line load 3

echo
ratio() { printf '%-44s %8.3f  (target %s)\n' "$1" "$(echo "$2 / $3" | bc -l)" "$4"; }
ratio "float tweens, ours / tweeny" "$per_float_ours" "$per_float_tweeny" "<= 0.5"
ratio "colour tweens, ours / tweeny" "$per_color_ours" "$per_color_tweeny" "<= 0.5"
ratio "routine resume (1 a frame), ours / bare" "$per_resume_ours_1" "$per_resume_bare_1" "<= 3"
ratio "routine resume (100 a frame), ours / bare" "$per_resume_ours_100" "$per_resume_bare_100" "<= 3"
ratio "frame with 1000 sleepers / with 0" "$per_sleepers_1000" "$per_sleepers_0" "~ 1"
