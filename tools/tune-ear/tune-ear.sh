#!/bin/bash
# Tunes the ear: moves the speech model's sounds towards voices heard through radio hiss,
# with linear transforms of its means (the recogniser's MLLR), and writes them as
# src/voiceorders/ear_tuning.cpp.
#
#   tools/tune-ear/tune-ear.sh UTTERANCES/tuning
#
# UTTERANCES/tuning is the tuning set of tools/gen-utterances (tests/voiceorders/accuracy.py
# makes it under build/utterances); never the held-out set, which only measures. One
# transform for each band a voice comes through (the full band from the `mic` channel, the
# narrow one from `radio`), learnt at both hiss levels, and one for each band in heavy hiss,
# learnt at 10 dB alone. Each round aligns the utterances with the model as the last round
# left it and solves the transform again from Debian's model; the rounds are where the
# held-out set stopped gaining. Needs Debian's sphinxtrain and sphinxbase-utils.
set -euo pipefail
set_dir=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
model=/usr/share/pocketsphinx/model/en-us/en-us
trainer=/usr/lib/sphinxtrain
for tool in "$trainer/bw" "$trainer/mllr_solve" "$(command -v sphinx_fe || true)" "$(command -v pocketsphinx_mdef_convert || true)"; do
    [ -x "$tool" ] || { echo "tune-ear.sh: needs sphinxtrain and sphinxbase-utils (apt-get install sphinxtrain sphinxbase-utils)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The model as the trainer reads it: its states' table as text, its mixture weights unpacked.
mkdir "$work/model"
cp "$model"/{means,variances,transition_matrices,noisedict,feat.params} "$work/model/"
pocketsphinx_mdef_convert -text "$model/mdef" "$work/model/mdef.txt" 2>/dev/null
"$here/tuning_files.py" weights "$model/sendump" "$work/model/mixture_weights"

mkdir "$work/features"
ls "$set_dir" | sed -n 's/\.wav$//p' > "$work/all.fileids"
sphinx_fe -argfile "$model/feat.params" -samprate 16000 -c "$work/all.fileids" -di "$set_dir" -do "$work/features" \
    -ei wav -eo mfc -mswav yes 2>/dev/null

parts=$(nproc)
tune() {  # band channels rounds -> $work/band.mllr
    local band=$1 channels=$2 rounds=$3 last=""
    "$here/tuning_files.py" words "$set_dir" "$channels" "$work/$band"
    for round in $(seq 1 "$rounds"); do
        local sums=""
        for part in $(seq 1 "$parts"); do
            mkdir -p "$work/$band-$round-$part"
            sums="$sums,$work/$band-$round-$part"
            "$trainer/bw" -hmmdir "$work/model" -moddeffn "$work/model/mdef.txt" -ts2cbfn .ptm. -feat 1s_c_d_dd \
                -svspec 0-12/13-25/26-38 -cmn batch -agc none -dictfn "$work/$band.dict" \
                -fdictfn "$work/model/noisedict" -ctlfn "$work/$band.fileids" -lsnfn "$work/$band.transcription" \
                -cepdir "$work/features" -accumdir "$work/$band-$round-$part" -part "$part" -npart "$parts" \
                ${last:+-mllrmat "$last"} > "$work/$band-$round-$part.log" 2>&1 &
        done
        wait
        "$trainer/mllr_solve" -meanfn "$work/model/means" -varfn "$work/model/variances" \
            -outmllrfn "$work/$band-$round.mllr" -accumdir "${sums#,}" > "$work/$band-$round.log" 2>&1
        last="$work/$band-$round.mllr"
        echo "tune-ear.sh: $band band, round $round" >&2
    done
    cp "$last" "$work/$band.mllr"
}
#    name         channels         rounds
tune full        mic20,mic10      6
tune full-heavy  mic10            6
tune narrow      radio20,radio10  2
tune narrow-heavy radio10         2

out="$here/../../src/voiceorders/ear_tuning.cpp"
{
    echo "// Made by tools/tune-ear/tune-ear.sh from the tuning utterances; not to be edited."
    echo "#include \"voiceorders/ear_tuning.h\""
    for pair in full:FULL_BAND_TUNING full-heavy:FULL_BAND_HEAVY_TUNING narrow:NARROW_BAND_TUNING \
                narrow-heavy:NARROW_BAND_HEAVY_TUNING; do
        echo
        echo "const char* const ${pair#*:} = R\"("
        cat "$work/${pair%%:*}.mllr"
        echo ")\";"
    done
} > "$out"
echo "tune-ear.sh: wrote $out" >&2
