#!/usr/bin/env bash
# Fuzzing of every reader of outside data (the targets in fuzz/).
#
#   scripts/fuzz.sh build                   builds the targets into build-fuzz/ (clang) and
#                                           writes their seed corpus
#   scripts/fuzz.sh smoke [SECONDS]         every target for SECONDS (default 3); CI runs this
#   scripts/fuzz.sh run SECONDS [TARGET...] every (or each named) target for SECONDS, or until
#                                           FUZZ_RUNS executions when that is set, one at a time
#   scripts/fuzz.sh long SECONDS [TARGET...] the long runs: SECONDS shared out among the
#                                           targets, each stopping at FUZZ_RUNS executions
#                                           (default 10 million) and leaving what it did not use
#                                           to the ones after it; with value profiles
#
# Each run starts from the seeds and the corpus grown by earlier runs
# (build-fuzz/corpus/TARGET, never committed). A fault stops that target; its
# input is kept in build-fuzz/findings/TARGET/ and the script fails. One line
# per target gives executions, coverage (cov: edges, ft: features) and the
# corpus size; the whole output is in build-fuzz/logs/TARGET.log.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
mkdir -p "$BUILD"
# Absolute: a target may change its working folder (the page viewer finds
# its fonts relative to it), and libFuzzer writes to the corpus as it goes.
BUILD=$(readlink -f "$BUILD")
# The fastest first, so that time left over by a target that reaches its
# count goes to the slow ones.
ALL=(strings rle lastuser font templates config users archive journal htmlviewer)
# A small quarantine: freed memory comes back soon instead of fresh pages
# (a page fault each) for every input, which halved the speed of the
# targets that open files; a use after free within one input is still caught.
ASAN_FUZZ=abort_on_error=0:detect_leaks=1:quarantine_size_mb=16

build() {
    mkdir -p "$BUILD"
    local launcher=()
    if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DDORVA_FUZZ=ON -DDORVA_TESTS=OFF -DDORVA_BENCHMARKS=OFF -DDORVA_DATA=OFF "${launcher[@]}" \
        >"$BUILD/configure.log" 2>&1 || { cat "$BUILD/configure.log"; exit 1; }
    cmake --build "$BUILD" --target fuzz_all -j"$(nproc)"
    rm -rf "$BUILD/seeds"
    "$BUILD/fuzz/make_seeds" "$BUILD/seeds" "$PWD"
}

# run_one TARGET SECONDS [LIBFUZZER OPTION...]: prints the summary line;
# false when a fault was found.
run_one() {
    local t=$1 seconds=$2
    shift 2
    local corpus="$BUILD/corpus/$t" findings="$BUILD/findings/$t" log="$BUILD/logs/$t.log"
    mkdir -p "$corpus" "$findings" "$BUILD/logs"
    local runs=()
    if [ -n "${FUZZ_RUNS:-}" ]; then runs=(-runs="$FUZZ_RUNS"); fi
    local status=0 started=$SECONDS
    ASAN_OPTIONS=$ASAN_FUZZ UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS=suppressions=$PWD/tests/leak-suppressions.txt \
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$BUILD/fuzz/fuzz_$t" -max_total_time="$seconds" "${runs[@]}" -print_final_stats=1 \
        -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$findings/" "$@" \
        "$corpus" "$BUILD/seeds/$t" >"$log" 2>&1 || status=$?
    local execs cov ft
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    printf '%-10s %12s execs %6ss  cov %6s  ft %6s  corpus %5s  %s\n' "$t" "${execs:-?}" $((SECONDS - started)) \
        "${cov:-?}" "${ft:-?}" "$(find "$corpus" -type f | wc -l)" "$([ $status -eq 0 ] && echo ok || echo "FAULT (see $log)")"
    if [ $status -ne 0 ]; then
        grep -m1 -A12 -E 'ERROR|runtime error|check failed|deadly signal' "$log" | sed 's/^/    /' || true
        return 1
    fi
}

run_all() {
    local seconds=$1
    shift
    local targets=("$@")
    [ ${#targets[@]} -gt 0 ] || targets=("${ALL[@]}")
    [ -x "$BUILD/fuzz/make_seeds" ] || build
    local failed=0
    for t in "${targets[@]}"; do
        run_one "$t" "$seconds" || failed=1
    done
    return $failed
}

# run_long SECONDS [TARGET...]: each target in turn gets an equal share of
# the time still left.
run_long() {
    local left=$1
    shift
    local targets=("$@")
    [ ${#targets[@]} -gt 0 ] || targets=("${ALL[@]}")
    [ -x "$BUILD/fuzz/make_seeds" ] || build
    local failed=0 i started share
    for i in "${!targets[@]}"; do
        share=$((left / (${#targets[@]} - i)))
        [ $share -gt 0 ] || share=1   # 0 would mean no limit at all
        started=$SECONDS
        FUZZ_RUNS=${FUZZ_RUNS:-10000000} run_one "${targets[$i]}" "$share" -use_value_profile=1 || failed=1
        left=$((left - (SECONDS - started)))
        [ $left -gt 0 ] || left=0
    done
    return $failed
}

case "${1:-}" in
    build) build ;;
    smoke)
        build
        run_all "${2:-3}"
        ;;
    run)
        [ -n "${2:-}" ] || { echo "usage: $0 run SECONDS [TARGET...]" >&2; exit 2; }
        seconds=$2
        shift 2
        run_all "$seconds" "$@"
        ;;
    long)
        [ -n "${2:-}" ] || { echo "usage: $0 long SECONDS [TARGET...]" >&2; exit 2; }
        seconds=$2
        shift 2
        run_long "$seconds" "$@"
        ;;
    *)
        echo "usage: $0 build | smoke [SECONDS] | run SECONDS [TARGET...] | long SECONDS [TARGET...]" >&2
        exit 2
        ;;
esac
