#!/usr/bin/env bash
# Installs what is missing, builds and runs every test with ctest.
#   ./test.sh                  the default preset (RelWithDebInfo, debug tools on), the
#                              player's build (release: -O3, no debug tools) and the fuzz
#                              targets (clang, libFuzzer: each run a few seconds); what CI runs
#   ./test.sh asan             one preset: Address and UB sanitizers
#   ./test.sh release -L e2e   one preset; extra arguments go to ctest
# CMAKE_BUILD_PARALLEL_LEVEL bounds the build's jobs (ninja's default: all cores).
set -euo pipefail
cd "$(dirname "$0")"
if (($# == 0)); then
  presets=(default release fuzz)
else
  presets=("$1")
  shift
fi
scripts/setup-deps
for preset in "${presets[@]}"; do
  echo "test.sh: preset $preset" >&2
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" "$@"
done
