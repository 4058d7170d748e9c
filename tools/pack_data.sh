#!/usr/bin/env bash
# Packs the object sources in DIR into the data file OUT, in the order the game addresses them.
set -euo pipefail
# dat copies palettes out of memory it never clears (the fourth byte of each entry): have the
# C library hand it zeroed memory, so that the same sources always make the same file.
export MALLOC_PERTURB_=255
dir=$1
out=$2
tmp="$out.tmp"
rm -f "$tmp"
add() { dat -n0 -s1 -a -t "$1" "$tmp" "$dir/$2" > /dev/null; }
for i in $(seq -w 0 34); do add BMP "ball$i.pcx"; done
add DATA notes.txt          # 35
add BMP fond.pcx            # 36
add "XM  " closing.xm       # 37
add BMP glass.pcx           # 38
add PAL gamepal.pcx         # 39
add "XM  " title.xm         # 40
add "XM  " game.xm          # 41
add BMP floor.pcx           # 42
add BMP title.pcx           # 43
add PAL titlepal.pcx        # 44
add BMP banner.pcx          # 45
add PAL closepal.pcx        # 46
mv "$tmp" "$out"
