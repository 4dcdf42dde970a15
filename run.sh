#!/usr/bin/env bash
# Installs what is missing, builds, starts the local game server on a free
# loopback port and runs the client against it.
#   ./run.sh [client options]                the player's build (the release preset: no debug tools)
#   ./run.sh --debug-tools [client options]  the default preset, with the debug menus and panels
#   TN_DEVSERVER_FAULTS=1 ./run.sh           the devserver's control plane on (moving its day, say)
set -euo pipefail
cd "$(dirname "$0")"
preset=release
if [[ ${1:-} == --debug-tools ]]; then
  preset=default
  shift
fi
scripts/setup-deps
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"

content=build/$preset/content
faults=()
[[ ${TN_DEVSERVER_FAULTS:-} == 1 ]] && faults=(--faults)
out=$(mktemp)
build/$preset/bin/tn-devserver --port 0 --content "$content" --keys "$content/keys" "${faults[@]}" >"$out" &
devserver=$!
trap 'kill "$devserver" 2>/dev/null || true; wait "$devserver" 2>/dev/null || true; rm -f "$out"' EXIT
line=""
for _ in $(seq 200); do
  line=$(head -n 1 "$out")
  [[ $line == "listening on "* ]] && break
  kill -0 "$devserver" 2>/dev/null || { echo "run.sh: tn-devserver did not start" >&2; exit 1; }
  sleep 0.05
done
[[ $line == "listening on "* ]] || { echo "run.sh: tn-devserver gave no address" >&2; exit 1; }
echo "run.sh: tn-devserver ${line}" >&2
build/$preset/bin/tn-client --trace-scenes --server "${line#listening on }" "$@"
