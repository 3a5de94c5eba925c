#!/usr/bin/env bash
# Synthesises the game's 19 sound effects into resources/sounds/ with sox. The results are
# committed; run again only to change a sound. Mono 22.05 kHz 16-bit WAV keeps them small.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=resources/sounds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
fmt=(-r 22050 -c 1 -b 16)

# tone NAME SECONDS WAVE FREQ [extra sox effects...]
tone() {
  local file=$1 len=$2 wave=$3 freq=$4
  shift 4
  sox -n "${fmt[@]}" "$tmp/$file.wav" synth "$len" "$wave" "$freq" "$@"
}
# join OUT PARTS...: plays the parts one after the other
join() {
  local name=$1
  shift
  local files=()
  for p in "$@"; do files+=("$tmp/$p.wav"); done
  sox "${files[@]}" "$tmp/$name.wav"
}
# mixdown OUT PARTS...: plays the parts together
mixdown() {
  local name=$1
  shift
  local files=()
  for p in "$@"; do files+=("$tmp/$p.wav"); done
  sox -m "${files[@]}" "$tmp/$name.wav"
}
# bell NAME FREQ SECONDS: a soft struck note
bell() { tone "$1" "$3" sine "$2" fade l 0.005 "$3" "$3" vol 0.6; }
finish() { sox "$tmp/$1.wav" "${fmt[@]}" "$out/$2.wav" norm -3; }

# A word can be cashed: two rising chimes.
bell a1 659 0.16; bell a2 988 0.30
join alert a1 a2
finish alert alerte-mot-encaissable

# The play button: a quick bright arpeggio.
bell b1 523 0.08; bell b2 659 0.08; bell b3 784 0.22
join play b1 b2 b3
finish play bouton-jouer

# Tutorial bubbles: two rising blips.
tone u1 0.07 sine 400-900 fade q 0.005 0.07 0.03; tone gap 0.04 sine 1 vol 0
tone u2 0.09 sine 500-1200 fade q 0.005 0.09 0.04
join bubbles u1 gap u2
finish bubbles bulles-tuto

# A touch: a short tick.
tone touch 0.04 sine 1500 fade q 0 0.04 0.035
finish touch touch-button

# Changing category: a short airy swish.
tone swish 0.22 pinknoise 0 band 1800 900 fade q 0.05 0.22 0.15 vol 0.5
finish swish chagement-de-categorie

# A popup's cross: a pop.
tone pop 0.07 sine 900-250 fade q 0 0.07 0.05
finish pop croix-pop-in

# Cashing a word: a quick run of counter ticks rising in pitch.
for i in 0 1 2 3 4 5 6 7; do
  tone "t$i" 0.045 square "$((1200 + i * 90))" fade q 0 0.045 0.04 vol 0.25
done
join count t0 t1 t2 t3 t4 t5 t6 t7
finish count encaissement-compteur-chiffres

# Game over: three falling notes.
tone g1 0.22 triangle 392 fade l 0.01 0.22 0.1; tone g2 0.22 triangle 311 fade l 0.01 0.22 0.1
tone g3 0.5 triangle 262 fade l 0.01 0.5 0.4
join over g1 g2 g3
finish over game-over

# A level unlocks: rising fanfare with a sparkle on top.
bell h1 523 0.1; bell h2 659 0.1; bell h3 784 0.1; bell h4 1047 0.4
join fanfare h1 h2 h3 h4
tone sparkle 0.7 sine 3000-5000 tremolo 18 80 fade q 0.3 0.7 0.3 vol 0.15
mixdown unlock fanfare sparkle
finish unlock home-de-deblocage-niveau-suivant

# The carousel settles: a soft short swish.
tone scroll 0.15 pinknoise 0 band 1200 600 fade q 0.03 0.15 0.1 vol 0.4
finish scroll home-scroll

# The bin: a crumple and a thud.
tone crumple 0.18 whitenoise 0 band 2500 1500 tremolo 35 90 fade q 0 0.18 0.1 vol 0.6
tone thud 0.12 sine 140-60 fade q 0 0.12 0.1
join bin crumple thud
finish bin joker-poubelle

# The hint: a rising magic shimmer.
tone shimmer 0.5 sine 600-1800 tremolo 14 60 fade q 0.02 0.5 0.25
finish shimmer joker-search

# A failed card leaves: a falling whoosh.
tone out1 0.25 sine 900-200 fade q 0 0.25 0.2
finish out1 letter-out

# A bomb: a low boom with noise.
tone boom 0.6 sine 90-35 fade q 0 0.6 0.55
tone blast 0.5 brownnoise 0 fade q 0 0.5 0.45 vol 0.8
mixdown bomb boom blast
finish bomb lettre-bombe

# Level completed: a short victory jingle.
bell w1 523 0.12; bell w2 659 0.12; bell w3 784 0.12; bell w4 1047 0.12; bell w5 1319 0.5
join win w1 w2 w3 w4 w5
finish win level-completed

# The keep-playing countdown: five seconds of soft ticks (its caller stops it).
tone tick 0.05 sine 1000 fade q 0 0.05 0.045; tone rest 0.95 sine 1 vol 0
join second tick rest
join countdown second second second second second
finish countdown reward-countdown

# Oops: a wobbling drop.
tone o1 0.14 sine 520-440 fade q 0 0.14 0.05; tone o2 0.3 sine 440-260 tremolo 9 40 fade q 0 0.3 0.2
join oops o1 o2
finish oops sound-oops

# A card lands: a short snap.
tone snap 0.05 whitenoise 0 vol 0.5 highpass 2000 fade q 0 0.05 0.045
tone knock 0.06 sine 320-180 fade q 0 0.06 0.05
mixdown card snap knock
finish card carte-in

# Coins: a bright two-note ching.
bell c1 1976 0.07; bell c2 2637 0.35
join coin c1 c2
finish coin cash-in

ls "$out" | wc -l
