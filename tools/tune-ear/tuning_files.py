#!/usr/bin/python3
"""Files the trainer's tools need to tune the ear, made from Debian's US English model and a
set of utterances (tools/gen-utterances).

  tuning_files.py weights MODEL_DIR/sendump OUT      the model's mixture weights, unpacked
  tuning_files.py words SET_DIR CHANNELS OUT_PREFIX  dictionary, file list and transcripts

The recogniser's model keeps its mixture weights packed a byte each (a negated log, shifted);
the trainer reads them as plain floats. The dictionary is the model's with the game's own
place names (src/voiceorders/phrases.cpp); every utterance of the set, in the channels
given (mic20,mic10 ...), is one line of the transcripts.
"""
import os
import re
import struct
import sys

import numpy

MODEL = "/usr/share/pocketsphinx/model/en-us"
PHRASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../src/voiceorders/phrases.cpp")


def unpacked_weights(packed, out):
    with open(packed, "rb") as f:
        data = f.read()
    at = 0
    order = "<"

    def count():
        nonlocal at, order
        (n,) = struct.unpack_from(order + "I", data, at)
        if n > 65536 and order == "<":  # written on a big-endian machine
            order = ">"
            (n,) = struct.unpack_from(order + "I", data, at)
        at += 4
        return n

    def text():
        nonlocal at
        n = count()
        s = data[at:at + n - 1].decode() if n else None
        at += n
        return s

    text()  # the title
    header = {}
    while (line := text()) is not None:
        parts = line.split()
        if len(parts) == 2:
            header[parts[0]] = parts[1]
    if int(header.get("cluster_count", 0)) != 0:
        sys.exit("tuning_files.py: weights packed in clusters are not read here")
    streams = int(header["feature_count"])
    shift = int(header.get("mixw_shift", 10))
    codewords, senones = count(), count()
    packed_bytes = numpy.frombuffer(data, dtype=numpy.uint8, count=streams * codewords * senones, offset=at)
    logs = packed_bytes.reshape(streams, codewords, senones).astype(numpy.float64) * (1 << shift)
    weights = numpy.power(1.0001, -logs).transpose(2, 0, 1)  # senone, stream, codeword
    weights /= weights.sum(axis=2, keepdims=True)
    with open(out, "wb") as f:
        f.write(b"s3\nversion 1.0\nendhdr\n")
        f.write(struct.pack("<I", 0x11223344))
        f.write(struct.pack("<IIII", senones, streams, codewords, weights.size))
        f.write(weights.astype("<f4").tobytes())


def words(set_dir, channels, prefix):
    spelled = {}
    with open(os.path.join(MODEL, "cmudict-en-us.dict")) as f:
        for line in f:
            spelled.setdefault(line.split()[0], line.strip())
    with open(PHRASES) as f:
        for word, phones in re.findall(r'\{"([a-z\']+)",\s*"([A-Z ]+)"\}', f.read()):
            spelled.setdefault(word, f"{word} {phones}")
    ids, lines = [], []
    with open(os.path.join(set_dir, "manifest.tsv")) as f:
        for row in f:
            index, said = row.split("\t")[0], row.rstrip("\n").split("\t")[-1]
            said_words = said.lower().split()
            missing = [w for w in said_words if w not in spelled]
            if missing:
                sys.exit(f"tuning_files.py: no pronunciation for {missing} ({index})")
            for channel in channels.split(","):
                ids.append(f"{index}-{channel}")
                lines.append(f"<s> {' '.join(said_words)} </s> ({index}-{channel})")
    with open(prefix + ".dict", "w") as f:
        f.write("\n".join(spelled[w] for w in sorted(spelled)) + "\n")
    with open(prefix + ".fileids", "w") as f:
        f.write("\n".join(ids) + "\n")
    with open(prefix + ".transcription", "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "weights":
        unpacked_weights(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 5 and sys.argv[1] == "words":
        words(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
