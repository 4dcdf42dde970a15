#!/usr/bin/env bash
# tn-client --headless --screenshot-dir D --exit-on-scene Title leaves
# D/Logo.png and D/Title.png, each the size of the screen, and they differ.
set -euo pipefail
client=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$client" --headless --fast --screenshot-dir "$work/shots" --exit-on-scene Title --max-frames 3000 \
  --data-dir "$work/data"
for name in Logo Title; do
  file="$work/shots/$name.png"
  [ -s "$file" ] || { echo "no $name.png"; exit 1; }
  # The PNG header's width and height (bytes 16-23, big-endian).
  size=$(od -An -tu1 -j16 -N8 "$file" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
  [ "$size" = "1080x1920" ] || { echo "$name.png is $size, not the screen's 1080x1920"; exit 1; }
done
cmp -s "$work/shots/Logo.png" "$work/shots/Title.png" && { echo "Logo.png and Title.png are the same"; exit 1; }
echo "screenshots: Logo.png and Title.png, 1080x1920, different"
