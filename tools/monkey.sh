#!/usr/bin/env bash
# Seeded random input over the story, many seeds at once.
# Usage: tools/monkey.sh SEEDS EVENTS [PRESET] [FIRST_SEED]
#   SEEDS seeds from FIRST_SEED (default 1), each EVENTS random events then the recovery, with
#   the sepsis-monkey of build/PRESET (default ci-asan, built if missing). Prints one line per
#   failing seed and a summary; each failing seed's script and its reduced form are kept in
#   build/PRESET/monkey/ (a reduced script belongs in tests/tools/monkey/regressions/).
#   MONKEY_JOBS sets how many run at once (default 8).
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:?usage: tools/monkey.sh SEEDS EVENTS [PRESET] [FIRST_SEED]}
events=${2:?usage: tools/monkey.sh SEEDS EVENTS [PRESET] [FIRST_SEED]}
preset=${3:-ci-asan}
first=${4:-1}
jobs=${MONKEY_JOBS:-8}
[[ $seeds =~ ^[0-9]+$ && $events =~ ^[0-9]+$ && $first =~ ^[0-9]+$ ]] || {
  echo "monkey.sh: SEEDS, EVENTS and FIRST_SEED are whole numbers" >&2
  exit 2
}
build=build/$preset
monkey=$build/sepsis-monkey
if [[ ! -x $monkey || ! -f $build/assets/story.json ]]; then
  [[ -f $build/CMakeCache.txt ]] || cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target sepsis-monkey ss_assets >/dev/null
fi
out=$build/monkey
mkdir -p "$out"
# A sanitizer's report fails the run; leaks count.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

one_seed() {  # seed -> a line when it fails
  local seed=$1 script=$out/seed-$1.script log=$out/seed-$1.log
  if "$monkey" --seed "$seed" --events "$events" --script "$script" >"$log" 2>&1; then
    rm -f "$script" "$log"
    return 0
  fi
  local why
  why=$(grep -m1 -E ': FAIL |ERROR: AddressSanitizer|runtime error|ERROR: LeakSanitizer' "$log" ||
    echo "seed $seed: ended without a verdict (see $log)")
  echo "seed $seed: ${why#seed $seed: }"
  "$monkey" --reduce "$script" "$out/seed-$seed.reduced.script" >>"$log" 2>&1 &&
    echo "seed $seed: reduced to $out/seed-$seed.reduced.script" || true
}
export -f one_seed
export monkey events out

start=$SECONDS
for ((s = first; s < first + seeds; ++s)); do rm -f "$out/seed-$s".*; done
seq "$first" $((first + seeds - 1)) | xargs -P "$jobs" -I{} bash -c 'one_seed {}'
failing=0
for ((s = first; s < first + seeds; ++s)); do [[ ! -f $out/seed-$s.log ]] || failing=$((failing + 1)); done
echo "monkey: $seeds seeds x $events events ($preset): $failing failing, $((SECONDS - start)) s"
[[ $failing -eq 0 ]]
