#!/usr/bin/env bash
# road-sheet.sh [BUILD_DIR]: runs the whole-road test of a build (default:
# build/default) and copies the contact sheet it draws, every screen of the
# road small with its name, to docs/road.png, the picture the README shows.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/default}" && pwd)
"$build/tests/e2e/test_e2e" --gtest_filter=RoadTest.OneNewPlayerThroughTheWholeGame --gtest_brief=1
cp "$build/test-output/road/contact-sheet.png" "$root/docs/road.png"
echo "docs/road.png: $(ls "$build/test-output/road" | grep -c '^[0-9].*\.png$') screens"
