#!/usr/bin/env bash
# Runs the whole suite three times in a row at twice as many parallel tests as there are cores,
# while a busy loop runs on every core: the suite must pass on a loaded machine, where timers fire
# late. Builds first (as test.sh does); extra arguments go to ctest.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh"
cores=$(nproc)

hogs=()
stop_hogs() { ((${#hogs[@]})) && kill "${hogs[@]}" 2>/dev/null; wait 2>/dev/null || true; }
trap stop_hogs EXIT
for ((i = 0; i < cores; i++)); do
  nice -n 0 bash -c 'while :; do :; done' &
  hogs+=($!)
done

cd "$here/${BUILD_DIR:-build}"
for run in 1 2 3; do
  echo "== stress run $run of 3: ctest -j$((2 * cores)) with $cores busy loops"
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$((2 * cores))" "$@"
done
echo "== the suite passed three runs in a row under load"
