#!/usr/bin/env bash
# Fails when an include crosses a layer the wrong way:
#  - a Qt header (<Q...>, <Qt...>) outside platform/ and host/; tests/ and
#    bench/ drive those layers and may include Qt too;
#  - anything of platform/ (afx/...) or of the module's other rooms in
#    module/compute/, which is plain C++ on row arrays;
#  - anything of platform/ or of the window rooms in module/analysis/;
#  - any of the module's headers in host/ but the contract shell/HostApp.h.
# Prints every offending line as FILE:LINE: TEXT.
set -euo pipefail
cd "$(dirname "$0")/.."

sources=(--include='*.cpp' --include='*.h' --include='*.hpp' --include='*.cc')
status=0

# check DESCRIPTION REGEX FOLDER...: every include line matching REGEX in
# the folders fails, but those matching $allowed (when set).
allowed=
check() {
  local what=$1 pattern=$2
  shift 2
  local found
  found=$(grep -rnE "${sources[@]}" "$pattern" "$@" | grep -vE "${allowed:-^$}" || true)
  if [ -n "$found" ]; then
    echo "$what:" >&2
    echo "$found" >&2
    status=1
  fi
}

include='[[:space:]]*#[[:space:]]*include[[:space:]]*'
check "Qt headers outside platform/ and host/" "^$include<Qt?[A-Z]" module suite formats tools fuzz
check "platform/ or other module rooms in module/compute/" \
  "^$include[<\"](afx|shell|data|display|resources|analysis)/" module/compute
check "platform/ or window rooms in module/analysis/" \
  "^$include[<\"](afx|shell|data|display|resources)/" module/analysis
allowed='#[[:space:]]*include[[:space:]]*"shell/HostApp\.h"'
check "module headers in host/ other than shell/HostApp.h" \
  "^$include\"(shell|data|display|resources|compute|analysis)/" host

[ $status -eq 0 ] && echo "layers: no include crosses a layer"
exit $status
