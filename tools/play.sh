#!/usr/bin/env bash
# Installs what is missing, builds and plays the story in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target sepsis-story
exec ./build/release/sepsis-story "$@"
