#!/bin/sh
# Runs one fuzz target on its seeds for a fixed number of inputs and prints what it did.
#   run_fuzz.sh TARGET RUNS WORK MAX_LEN RESOURCES 'PATTERN' SEED_DIR...
# The seeds are the files in each SEED_DIR and the game's own files in RESOURCES that match
# PATTERN and fit in MAX_LEN bytes (at most 30 of them, the smallest). With the same seed
# (FB_FUZZ_SEED, default 1) a run tries the same inputs on any machine, however fast;
# FB_FUZZ_SCALE (default 1) multiplies RUNS, for a long run before a release. Every run starts
# from the seeds; a crash leaves its input in WORK and fails the run.
set -eu
target=$1
runs=$(( $2 * ${FB_FUZZ_SCALE:-1} ))
work=$3
max_len=$4
resources=$5
pattern=$6
shift 6
rm -rf "$work"
mkdir -p "$work/corpus"
for seeds in "$@"; do
    [ -d "$seeds" ] && find "$seeds" -maxdepth 1 -type f -exec cp {} "$work/corpus/" \;
done
if [ -d "$resources" ]; then
    find "$resources" -maxdepth 1 -type f -name "$pattern" -size -"$max_len"c -printf '%s\t%p\n' |
        sort -n | head -n 30 | cut -f 2- | while IFS= read -r f; do
        cp "$f" "$work/corpus/game-$(basename "$f" | tr ' ()' '___')"
    done
fi
set +e
start=$(date +%s)
"$target" -runs="$runs" -seed="${FB_FUZZ_SEED:-1}" -max_len="$max_len" -rss_limit_mb=2048 \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" >"$work/log" 2>&1
code=$?
set -e
done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
echo "$(basename "$target"): ${done_runs:-?} inputs in $(( $(date +%s) - start )) s," \
    "seed ${FB_FUZZ_SEED:-1}, corpus grown to $(ls "$work/corpus" | wc -l) files"
if [ "$code" -ne 0 ]; then
    tail -n 60 "$work/log"
    ls "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* 2>/dev/null || true
fi
exit "$code"
