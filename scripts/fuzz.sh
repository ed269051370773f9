#!/usr/bin/env bash
# Builds the libFuzzer programs of fuzz/ with clang and the sanitizers
# (build-fuzz/), then runs each target named (all without names) for SECONDS
# seconds. New inputs go to build-fuzz/fuzz-work/TARGET/corpus; the tree's
# seed corpus and regressions are only read. Any finding fails the run and
# leaves its input in build-fuzz/fuzz-work/TARGET/artifacts.
#   scripts/fuzz.sh [SECONDS] [TARGET ...]     (default 30 seconds, every target)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(wave_header frf_file text_scanner project_file uff_reader)

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKOVU_SANITIZE=ON -DKOVU_FUZZ=ON -DKOVU_BENCH=OFF > /dev/null
cmake --build build-fuzz -j "${JOBS:-$(nproc)}" --target kovu_fuzzers > /dev/null

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/.ci/lsan.supp:print_suppressions=0
status=0
for target in "${targets[@]}"; do
  work=build-fuzz/fuzz-work/$target
  mkdir -p "$work/corpus" "$work/artifacts"
  if build-fuzz/bin/kovu_fuzz_"$target" -max_total_time="$seconds" -print_final_stats=1 -close_fd_mask=1 \
       -artifact_prefix="$work/artifacts/" "$work/corpus" "fuzz/corpus/$target" "fuzz/regressions/$target" \
       > "$work/log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
    echo "fuzz $target: ${runs:-?} runs in ${seconds}s, no finding"
  else
    echo "fuzz $target: FINDING (log $work/log, input in $work/artifacts/;" \
         "keep it in fuzz/regressions/$target once fixed)"
    tail -n 40 "$work/log"
    status=1
  fi
done
exit $status
