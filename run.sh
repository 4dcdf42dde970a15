#!/usr/bin/env bash
# Installs what is missing, builds and runs the client.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-deps
cmake --preset default >/dev/null
cmake --build --preset default
exec build/default/bin/tn-client --headless --trace-scenes "$@"
