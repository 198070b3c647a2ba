#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test.
# Usage: tools/test.sh [ci|ci-asan|web]   (default: ci, an optimised build; web: the browser build
# and its test in headless Chromium)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-ci}
bash tools/install-deps.sh
[[ $preset != web ]] || bash tools/install-web-deps.sh
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
