#!/usr/bin/env bash
# Builds the game and starts it; options go to the game (./play.sh --help lists them).
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target harrowkeep2 hk_data
exec build/game/harrowkeep2 "$@"
