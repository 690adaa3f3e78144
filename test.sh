#!/usr/bin/env bash
# Builds everything and runs the tests; needs no display and no sound card.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default -j"$(nproc)"
