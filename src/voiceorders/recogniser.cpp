#include "voiceorders/recogniser.h"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/err.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "voiceorders/ear_tuning.h"

// One transform for each EarTuning.
constexpr size_t TUNING_COUNT = size_t(EarTuning::NarrowBandHeavyHiss) + 1;

struct Recogniser::Engine {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;
    bool garbleLoaded = false;
    // The model's transform for each EarTuning, and the one it hears with now (-1: none yet).
    ps_mllr_t* tuning[TUNING_COUNT] = {};
    int tunedFor = -1;
    ~Engine() {
        if (decoder) ps_free(decoder);
        for (ps_mllr_t* t : tuning)
            if (t) ps_mllr_free(t);
        if (config) cmd_ln_free_r(config);
    }
};

namespace {

// The recogniser reads a tuning only from a file: the built-in text goes through an
// unnamed temporary one.
ps_mllr_t* readTuning(const char* text) {
    FILE* f = std::tmpfile();
    if (!f) return nullptr;
    ps_mllr_t* t = nullptr;
    if (std::fputs(text, f) >= 0 && std::fflush(f) == 0) {
        const std::string path = "/proc/self/fd/" + std::to_string(fileno(f));
        t = ps_mllr_read(path.c_str());
    }
    std::fclose(f);
    return t;
}

// The transform that leaves the model as it was made: each of its three streams of 13
// figures kept, nothing shifted, the spreads as they were.
std::string untuned() {
    std::string t = "1\n3\n";
    for (int stream = 0; stream < 3; ++stream) {
        t += "13\n";
        for (int row = 0; row < 13; ++row) {
            for (int col = 0; col < 13; ++col) t += row == col ? "1 " : "0 ";
            t += "\n";
        }
        t += "0 0 0 0 0 0 0 0 0 0 0 0 0\n";
        t += "1 1 1 1 1 1 1 1 1 1 1 1 1\n";
    }
    return t;
}

}  // namespace

// Constructor and destructor are defaulted here because the unique_ptr needs the complete Engine
// to delete it.
Recogniser::Recogniser() = default;
Recogniser::~Recogniser() = default;

bool Recogniser::open(const std::string& modelDir) {
    engine.reset();
    const std::string hmm = modelDir + "/en-us";
    const std::string dict = modelDir + "/cmudict-en-us.dict";
    std::error_code ec;
    if (!std::filesystem::exists(hmm + "/mdef", ec) || !std::filesystem::exists(dict, ec)) {
        reason = "no speech model in " + modelDir;
        return false;
    }
    // The recogniser's own log would fill the player's terminal.
    err_set_logfp(nullptr);
    auto e = std::make_unique<Engine>();
    // Wider beams than the recogniser's own: with them an order in hiss still reaches the
    // grammar's end instead of coming out as nothing. Twice its closest sounds per frame
    // (topn) hear a few more orders in heavy hiss; three seconds still take under a third
    // of a second. The hiss is the recogniser's own noise removal's to take out. Every
    // frame is decoded, silent or not: the recogniser's own silence cutting learns from
    // each pass, so the second pass dropped other frames than the first and the words'
    // fits were measured against the bare sounds of another stretch of the utterance.
    std::vector<std::string> args = {"-hmm",  hmm,     "-dict",  dict,    "-samprate", "16000",
                                     "-logfn", "/dev/null", "-beam", "1e-80", "-pbeam", "1e-80",
                                     "-wbeam", "1e-60", "-topn", "8", "-remove_noise", "yes",
                                     "-remove_silence", "no"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    e->config = cmd_ln_parse_r(nullptr, ps_args(), int(argv.size()), argv.data(), TRUE);
    if (e->config) e->decoder = ps_init(e->config);
    if (!e->decoder) {
        reason = "the speech recogniser could not load its model";
        return false;
    }
    const std::string none = untuned();
    const char* texts[] = {none.c_str(), FULL_BAND_TUNING, FULL_BAND_HEAVY_TUNING, NARROW_BAND_TUNING,
                           NARROW_BAND_HEAVY_TUNING};
    static_assert(std::size(texts) == TUNING_COUNT);
    for (size_t i = 0; i < std::size(texts); ++i) {
        e->tuning[i] = readTuning(texts[i]);
        if (!e->tuning[i]) {
            reason = "the speech recogniser could not read the ear's tuning";
            return false;
        }
    }
    engine = std::move(e);
    reason.clear();
    return true;
}

bool Recogniser::isOpen() const { return engine != nullptr; }

bool Recogniser::knows(const std::string& word) const {
    if (!engine) return false;
    char* phones = ps_lookup_word(engine->decoder, word.c_str());
    if (!phones) return false;
    // The looked-up phones are a copy the caller must free.
    ckd_free(phones);
    return true;
}

bool Recogniser::setPhrases(const PhraseBook& book) {
    if (!engine) return false;
    for (const auto& [word, phones] : book.extraWords)
        if (!knows(word)) ps_add_word(engine->decoder, word.c_str(), phones.c_str(), FALSE);
    for (int i = 0; i < GARBLE_SOUND_COUNT; ++i)
        if (!knows(GARBLE_SOUNDS[i].word)) ps_add_word(engine->decoder, GARBLE_SOUNDS[i].word, GARBLE_SOUNDS[i].phones, FALSE);
    const std::string grammar = grammarFor(book);
    if (ps_set_jsgf_string(engine->decoder, "orders", grammar.c_str()) < 0) {
        reason = "the orders grammar was refused";
        return false;
    }
    if (!engine->garbleLoaded) {
        if (ps_set_jsgf_string(engine->decoder, "garble", garbleGrammar().c_str()) < 0) {
            reason = "the garble grammar was refused";
            return false;
        }
        engine->garbleLoaded = true;
    }
    return ps_set_search(engine->decoder, "orders") >= 0;
}

namespace {

// One pass over the utterance with the search `name`: its words and path score.
const char* decode(ps_decoder_t* ps, const char* name, const std::vector<int16_t>& samples, int32& score) {
    score = 0;
    if (ps_set_search(ps, name) < 0 || ps_start_utt(ps) < 0) return nullptr;
    ps_process_raw(ps, samples.data(), samples.size(), FALSE, TRUE);
    ps_end_utt(ps);
    return ps_get_hyp(ps, &score);
}

// The words of the last pass with their frames and acoustic scores.
std::vector<HeardWord> segmentsOf(ps_decoder_t* ps) {
    std::vector<HeardWord> out;
    for (ps_seg_t* seg = ps_seg_iter(ps); seg; seg = ps_seg_next(seg)) {
        HeardWord w;
        w.word = ps_seg_word(seg);
        ps_seg_frames(seg, &w.first, &w.last);
        int32 ascr = 0, lscr = 0, lback = 0;
        ps_seg_prob(seg, &ascr, &lscr, &lback);
        w.score = ascr;
        out.push_back(w);
    }
    return out;
}

// How much better word `w` fits than the bare sounds on its frames, in all.
double betterThanGarble(const Heard& heard, const HeardWord& w) {
    double better = w.score;
    for (int f = std::max(0, w.first); f <= w.last && f < int(heard.garblePerFrame.size()); ++f)
        better -= heard.garblePerFrame[size_t(f)];
    return better;
}

}  // namespace

double fitOfWords(const Heard& heard, size_t from) {
    double better = 0;
    int frames = 0;
    size_t seen = 0;
    for (const HeardWord& w : heard.segments) {
        if (isFiller(w.word) || seen++ < from) continue;
        better += betterThanGarble(heard, w);
        frames += w.last - w.first + 1;
    }
    return frames > 0 ? better / frames : 0;
}

double worstWordFit(const Heard& heard) {
    double worst = 0;
    bool any = false;
    for (const HeardWord& w : heard.segments) {
        if (isFiller(w.word)) continue;
        const double fit = betterThanGarble(heard, w) / (w.last - w.first + 1);
        worst = any ? std::min(worst, fit) : fit;
        any = true;
    }
    return worst;
}

Heard Recogniser::hear(const std::vector<int16_t>& samples, EarTuning tuning) {
    Heard heard;
    if (!engine || samples.empty()) return heard;
    ps_decoder_t* ps = engine->decoder;
    if (engine->tunedFor != int(tuning)) {
        // The decoder frees the transform it drops: it is given a reference of its own.
        if (!ps_update_mllr(ps, ps_mllr_retain(engine->tuning[int(tuning)]))) return heard;
        engine->tunedFor = int(tuning);
    }
    int32 orderScore = 0, garbleScore = 0;
    const char* hyp = decode(ps, "orders", samples, orderScore);
    if (!hyp || !*hyp) return heard;
    heard.words = hyp;
    heard.segments = segmentsOf(ps);
    const int frames = ps_get_n_frames(ps);
    if (decode(ps, "garble", samples, garbleScore) && frames > 0) {
        heard.fit = double(orderScore - garbleScore) / frames;
        // Each bare sound's score spread evenly over its frames. The grammar's empty steps
        // take no frame of their own (one is reported on the last frame of the sound before).
        heard.garblePerFrame.assign(size_t(frames), 0.0);
        for (const HeardWord& w : segmentsOf(ps))
            if (w.word != "(NULL)")
                for (int f = std::max(0, w.first); f <= w.last && f < frames; ++f)
                    heard.garblePerFrame[size_t(f)] = double(w.score) / (w.last - w.first + 1);
    }
    return heard;
}

bool knowsWord(const std::string& word, void* recogniser) {
    return static_cast<const Recogniser*>(recogniser)->knows(word);
}
