#!/usr/bin/env bash
# Runs every fuzz target of a build folder for a few seconds over its seed corpus
# (fuzz/corpus/<name>/, plus the build's generated content for that target when listed).
# A fixed seed (FUZZ_SEED) keeps CI runs repeatable; change it to explore further.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-asan}
seconds=${FUZZ_SECONDS:-8}
shopt -s nullglob
targets=("$build"/fuzz/fuzz_*)
if [ ${#targets[@]} -eq 0 ]; then
    echo "no fuzz targets in $build/fuzz"
    exit 0
fi
# One target over its seeds; prints its log and fails when it found something.
fuzzOne() {
    local target=$1 name work seeds=()
    name=$(basename "$target"); name=${name#fuzz_}
    work=$(mktemp -d)
    [ -d "fuzz/corpus/$name" ] && seeds+=("fuzz/corpus/$name")
    if [ -f "fuzz/corpus/$name.content" ]; then
        while read -r pattern; do
            [ -n "$pattern" ] || continue
            for f in "$build"/$pattern; do cp "$f" "$work/"; done
        done <"fuzz/corpus/$name.content"
    fi
    echo "-- fuzz $name (${seconds}s)"
    local status=0
    if ! "$target" -seed="${FUZZ_SEED:-1}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
        "$work" "${seeds[@]}" >"$work.log" 2>&1; then
        tail -n 40 "$work.log"
        echo "fuzz $name FAILED"
        status=1
    fi
    rm -rf "$work" "$work.log"
    return $status
}

# Each target is one process on one core: as many run side by side as there are cores.
jobs=${FUZZ_JOBS:-$(nproc)}
failed=0
running=0
for target in "${targets[@]}"; do
    [ -x "$target" ] || continue
    if [ "$running" -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
    fuzzOne "$target" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit $failed
