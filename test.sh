#!/usr/bin/env bash
# Installs what is missing, builds the default preset and runs every test.
#   ./test.sh            default preset (RelWithDebInfo)
#   ./test.sh asan       Address and UB sanitizers
#   ./test.sh default -L server    extra arguments go to ctest
set -euo pipefail
cd "$(dirname "$0")"
preset="${1:-default}"
shift || true
scripts/setup-deps
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" "$@"
