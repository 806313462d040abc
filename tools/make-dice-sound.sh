#!/usr/bin/env bash
# Generates web/assets/dice-roll.mp3: two dice thrown onto a wooden table, bouncing and tumbling
# to rest, about 0.6 s. Made from filtered noise and short knocks with sox, encoded with lame.
# The mp3 is committed, so building the companion needs neither tool.
#   apt-get install sox lame
# Usage: tools/make-dice-sound.sh [output.mp3]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/web/assets/dice-roll.mp3}"
for tool in sox lame; do
  command -v "$tool" >/dev/null || { echo "make-dice-sound: $tool is missing (apt-get install sox lame)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
rate=44100
# -R: the same noise every run, so the file only changes when this script does.
synth() { sox -R -n -r "$rate" -c 1 -b 16 "$@"; }

# One impact: a sharp click of noise over a short, fast-dying wooden knock. Arguments: file,
# knock pitch (Hz), click centre (Hz), gain (dB).
hit() {
  local file="$1" pitch="$2" centre="$3" gain="$4"
  synth "$work/click.wav" synth 0.012 whitenoise bandpass "$centre" 0.8q fade l 0.0005 0.012 0.011
  synth "$work/knock.wav" synth 0.06 pluck "$pitch" fade l 0.001 0.06 0.055 gain -4
  sox -R -m "$work/click.wav" "$work/knock.wav" "$work/$file" gain "$gain"
}

# The throw: each die bounces with ever shorter hops, then both skid and settle.
#          start  pitch  centre  gain
events=(
  "0.000    620    3400    -1"
  "0.034    910    4200    -2"
  "0.118    700    3000    -3"
  "0.141    980    4600    -4"
  "0.205    650    3300    -6"
  "0.239    1050   5000    -6"
  "0.268    720    3600    -9"
  "0.305    940    4400    -9"
  "0.322    680    3200    -12"
  "0.362    760    3800    -13"
  "0.376    700    3500    -16"
  "0.418    880    4100    -18"
  "0.455    640    3300    -22"
  "0.492    900    4300    -25"
)

parts=()
index=0
for event in "${events[@]}"; do
  read -r start pitch centre gain <<<"$event"
  hit "hit$index.wav" "$pitch" "$centre" "$gain"
  sox "$work/hit$index.wav" "$work/placed$index.wav" pad "$start"
  parts+=("$work/placed$index.wav")
  index=$((index + 1))
done

# A soft rattle under the strikes: the dice rolling over the wood between impacts.
synth "$work/rattle.wav" synth 0.55 brownnoise highpass 700 lowpass 2600 tremolo 31 90 fade q 0.02 0.55 0.3 gain -26
parts+=("$work/rattle.wav")

sox -R -m "${parts[@]}" "$work/mix.wav" highpass 80 pad 0 0.08 norm -1
mkdir -p "$(dirname "$out")"
lame --quiet -m m -b 64 --resample 44.1 "$work/mix.wav" "$out"
echo "make-dice-sound: wrote $out ($(stat -c %s "$out") bytes)"
