#!/bin/bash
# Makes the three backdrop pictures from gradients and soft shapes (ImageMagick).
set -euo pipefail
cd "$(dirname "$0")"
convert -size 1920x1080 gradient:'#04060E'-'#0C1220' \
  \( -size 1920x1080 xc:none -fill 'rgba(154,107,255,0.35)' -draw "circle 1450,300 1450,750" -blur 0x120 \) -composite \
  \( -size 1920x1080 xc:none -fill 'rgba(41,231,255,0.22)' -draw "circle 380,820 380,1180" -blur 0x110 \) -composite \
  \( -size 1920x1080 xc:none -stroke 'rgba(41,231,255,0.10)' -strokewidth 2 -fill none -draw "line 0,700 1920,380" -draw "line 0,760 1920,440" \) -composite \
  -quality 82 movies-bg.jpg
convert -size 1920x1080 gradient:'#04060E'-'#080C18' \
  \( -size 1920x1080 xc:none -fill 'rgba(61,139,255,0.35)' -draw "circle 500,280 500,700" -blur 0x120 \) -composite \
  \( -size 1920x1080 xc:none -fill 'rgba(41,231,255,0.18)' -draw "circle 1500,900 1500,1250" -blur 0x110 \) -composite \
  \( -size 1920x1080 xc:none -stroke 'rgba(255,255,255,0.05)' -strokewidth 1 -fill none -draw "rectangle 1180,160 1760,486" -draw "rectangle 1210,190 1730,456" \) -composite \
  -quality 82 tv-bg.jpg
convert -size 1920x1080 gradient:'#080C18'-'#04060E' \
  \( -size 1920x1080 xc:none -fill 'rgba(61,255,192,0.20)' -draw "circle 960,1080 960,1500" -blur 0x130 \) -composite \
  \( -size 1920x1080 xc:none -fill 'rgba(154,107,255,0.25)' -draw "circle 200,150 200,520" -blur 0x120 \) -composite \
  \( -size 1920x1080 xc:none -fill 'rgba(41,231,255,0.20)' -draw "circle 1750,200 1750,520" -blur 0x120 \) -composite \
  -quality 82 home-bg.jpg
