#!/usr/bin/env bash
# Installs what is missing, builds the story for the browser and serves its static folder
# (build/web/site) on 127.0.0.1, printing the address. Usage: tools/play-web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
bash tools/install-web-deps.sh
cmake --preset web
cmake --build --preset web
exec node tools/web/serve.mjs build/web/site "${1:-8080}"
