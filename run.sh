#!/usr/bin/env bash
# Installs what is missing, builds, starts the local game server on a free
# loopback port and runs the client against it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps
cmake --preset default >/dev/null
cmake --build --preset default

content=build/default/content
out=$(mktemp)
build/default/bin/tn-devserver --port 0 --content "$content" --keys "$content/keys" >"$out" &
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
build/default/bin/tn-client --trace-scenes --server "${line#listening on }" "$@"
