#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
# Usage: tools/test.sh [ci|ci-asan]   (default: ci, an optimised build)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-ci}
bash tools/install-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
