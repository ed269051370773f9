#!/usr/bin/env bash
# Fails on what the compiler cannot refuse (each room is a target whose
# include root exposes only itself, and tests/rooms/ proves that an include
# of a room it does not link fails to compile):
#  - a Qt header (<Q...>, <Qt...>) outside platform/ and host/; tests/ and
#    bench/ drive those layers and may include Qt too;
#  - an include that climbs out of its folder ("../display/TULOView.h"),
#    which the compiler resolves from the including file and so past the
#    rooms; tests/ reach their shared support that way and may.
# Prints every offending line as FILE:LINE: TEXT.
set -euo pipefail
cd "$(dirname "$0")/.."

sources=(--include='*.cpp' --include='*.h' --include='*.hpp' --include='*.cc')
status=0

# check DESCRIPTION REGEX FOLDER...: every include line matching REGEX in
# the folders fails.
check() {
  local what=$1 pattern=$2
  shift 2
  local found
  found=$(grep -rnE "${sources[@]}" "$pattern" "$@" || true)
  if [ -n "$found" ]; then
    echo "$what:" >&2
    echo "$found" >&2
    status=1
  fi
}

include='[[:space:]]*#[[:space:]]*include[[:space:]]*'
check "Qt headers outside platform/ and host/" "^$include<Qt?[A-Z]" module suite formats tools fuzz
check "includes climbing out of their folder" "^$include\"\.\./" platform suite formats module host tools fuzz bench

[ $status -eq 0 ] && echo "layers: no include crosses a layer"
exit $status
