#!/bin/bash
# Writes the benchmark file to $1: ten minutes of music-like material (two
# tone pairs under pink noise), stereo, 44.1 kHz, MP3 at 128 kbps.
set -euo pipefail
exec ffmpeg -nostdin -loglevel error -y \
    -f lavfi -i 'anoisesrc=color=pink:amplitude=0.2:d=600:r=44100' \
    -f lavfi -i 'aevalsrc=0.2*sin(2*PI*220*t)+0.1*sin(2*PI*1760*t)|0.2*sin(2*PI*330*t):s=44100:d=600' \
    -filter_complex '[0][1]amix=inputs=2,aformat=channel_layouts=stereo' \
    -c:a libmp3lame -b:a 128k "$1"
