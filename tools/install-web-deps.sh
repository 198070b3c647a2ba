#!/usr/bin/env bash
# Installs what the browser build and its test need beyond tools/install-deps.sh: Emscripten and
# Chromium with apt-get, node and npm where missing, and playwright-core from npm into
# build/web-node (the browser test finds it there).
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(emscripten chromium)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
playwright_version=1.66.1
installed=build/web-node/node_modules/playwright-core/package.json
if ! grep -q "\"version\": \"$playwright_version\"" "$installed" 2>/dev/null; then
  echo "Installing playwright-core $playwright_version from npm into build/web-node"
  mkdir -p build/web-node
  npm install --prefix build/web-node --no-save --no-audit --no-fund --loglevel=error \
    "playwright-core@$playwright_version"
fi
