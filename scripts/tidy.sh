#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the code (platform/,
# suite/, formats/, host/, module/, tools/; tests and benchmarks are left
# out), or over the files whose paths match the given regular expressions.
# It uses the compile database of build/ (BUILD=...), less the options only
# GCC knows. Any finding fails the run.
#   scripts/tidy.sh [REGEX ...]      e.g. scripts/tidy.sh module/compute/
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD:-build}
[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > /dev/null
mkdir -p build-tidy
sed -e 's/ -fno-gnu-unique//g' -e 's/ -Wno-restrict//g' "$build/compile_commands.json" > build-tidy/compile_commands.json
if [ $# -eq 0 ]; then
  set -- "^$PWD/(platform|suite|formats|host|module|tools)/"
fi
run-clang-tidy -quiet -p build-tidy -j "${JOBS:-$(nproc)}" "$@"
