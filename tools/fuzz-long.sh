#!/usr/bin/env bash
# Runs every fuzz target for a while (default ten minutes each) in the sanitizer build and keeps
# what it finds in build-sanitize/fuzz/findings/NAME/. Usage: tools/fuzz-long.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
for fuzzer in build-sanitize/fuzz/fuzz_*; do
    name=$(basename "$fuzzer")
    mkdir -p "build-sanitize/fuzz/corpus/$name" "build-sanitize/fuzz/findings/$name"
    seeds=()
    [ -d "tests/fuzz/corpus/${name#fuzz_}" ] && seeds=("tests/fuzz/corpus/${name#fuzz_}")
    echo "== $name for ${seconds}s"
    "$fuzzer" -max_total_time="$seconds" -max_len=16384 -print_final_stats=1 \
        -artifact_prefix="build-sanitize/fuzz/findings/$name/" "build-sanitize/fuzz/corpus/$name" "${seeds[@]}" 2>&1 |
        grep -E "DONE|stat::number_of_executed_units|stat::peak_rss_mb|ERROR|SUMMARY|Test unit written" || true
done
