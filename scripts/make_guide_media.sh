#!/usr/bin/env bash
# Makes the guide movies (resources/mx_pro_final.mp4 for phones, mx_pro_final_pad.mp4 for
# tablets) and the tutorial's pictures (resources/images/c*_p*.jpg) from the application's own
# screens over the sample camera: the generator records the road offscreen on the stepped clock
# and ffmpeg encodes the frames.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MX_BUILD_DIR:-$root/build}"

bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${MX_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --parallel 6 --target guide_media

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/runtime"
chmod 700 "$scratch/runtime"
# Offscreen, with settings, documents and pictures of its own: nothing of the user's is read.
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$scratch/runtime" XDG_CACHE_HOME="$scratch/cache"
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data"
export MX_PHOTO_LIBRARY_DIR="$scratch/pictures" MX_RESOURCES_DIR="$root/resources"

movie() {  # device, frame scale, output file, further options
  rm -rf "$scratch/config" "$scratch/data" "$scratch/pictures" "$scratch/frames"
  "$build/resources/generator/guide_media" --device "$1" --scale "$2" --fps 10 --out "$scratch/frames" "${@:4}" >"$scratch/log" 2>&1 ||
    { tail -20 "$scratch/log"; exit 1; }
  ffmpeg -hide_banner -loglevel error -y -framerate 10 -i "$scratch/frames/frame_%05d.png" \
    -c:v libx264 -preset veryslow -crf 30 -pix_fmt yuv420p -threads 1 \
    -movflags +faststart -fflags +bitexact -flags:v +bitexact -map_metadata -1 "$3"
  echo "$3: $(stat -c %s "$3") bytes"
}

movie phone5 1 "$root/resources/mx_pro_final.mp4" --tutorial "$root/resources/images"
movie pad 0.5 "$root/resources/mx_pro_final_pad.mp4"
