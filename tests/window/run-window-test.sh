#!/usr/bin/env bash
# The window scenario under a virtual X server: two generated projects, the
# user's settings in a folder of the run's own, the real xcb platform.
#   run-window-test.sh BIN_DIR
set -euo pipefail
bin=$1
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing: install the packages of scripts/setup-deps.sh" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/kovu-synth" --out "$work/a" --test-name CarA --paths 3 --responses 3 >/dev/null
"$bin/kovu-synth" --out "$work/b" --test-name CarB --paths 3 --responses 3 >/dev/null
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$work/runtime"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1600x1000x24" \
  "$bin/kovu_window_test" "$work/a/project.json" "$work/b/project.json" "$work/saved.bmp"
xvfb-run -a -s "-screen 0 1600x1000x24" "$bin/kovu_window_test" --chinese "$work/a/project.json"
