/*
 * Speech decoding with PocketSphinx behind a hidden engine that owns the decoder and its
 * configuration. A successful open comes first: until then knows and setPhrases answer false and
 * hear gives an empty string. setPhrases then gives the decoder its words and grammar, and each
 * hear runs one whole utterance through the search chosen last.
 */
#include "voiceorders/recogniser.h"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/err.h>

#include <filesystem>

struct Recogniser::Engine {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;
    ~Engine() {
        if (decoder) ps_free(decoder);
        if (config) cmd_ln_free_r(config);
    }
};

// Constructor and destructor are defaulted here because the unique_ptr needs the complete Engine
// to delete it.
Recogniser::Recogniser() = default;
Recogniser::~Recogniser() = default;

bool Recogniser::open(const std::string& modelDir) {
    // The old engine goes first, so a failed open leaves the recogniser closed.
    engine.reset();
    const std::string hmm = modelDir + "/en-us";
    const std::string dict = modelDir + "/cmudict-en-us.dict";
    // With an error code, exists answers false on a file system error instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(hmm + "/mdef", ec) || !std::filesystem::exists(dict, ec)) {
        reason = "no speech model in " + modelDir;
        return false;
    }
    // The recogniser's own log would fill the player's terminal.
    err_set_logfp(nullptr);
    // Built in a local, so a half-made engine is freed on failure and never reaches the member.
    auto e = std::make_unique<Engine>();
    e->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.c_str(), "-dict", dict.c_str(), "-samprate",
                            "16000", "-logfn", "/dev/null", nullptr);
    if (e->config) e->decoder = ps_init(e->config);
    if (!e->decoder) {
        reason = "the speech recogniser could not load its model";
        return false;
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
        if (!knows(word)) ps_add_word(engine->decoder, word.c_str(), phones.c_str(), TRUE);
    const std::string grammar = grammarFor(book);
    if (ps_set_jsgf_string(engine->decoder, "orders", grammar.c_str()) < 0) {
        reason = "the orders grammar was refused";
        return false;
    }
    // Setting the grammar only registers it under its name; this makes it the active search.
    return ps_set_search(engine->decoder, "orders") >= 0;
}

std::string Recogniser::hear(const std::vector<int16_t>& samples) {
    if (!engine || samples.empty()) return {};
    ps_decoder_t* ps = engine->decoder;
    if (ps_start_utt(ps) < 0) return {};
    ps_process_raw(ps, samples.data(), samples.size(), FALSE, TRUE);
    ps_end_utt(ps);
    int32 score = 0;
    const char* hyp = ps_get_hyp(ps, &score);
    // The hypothesis belongs to the decoder, so it is copied into the returned string; null
    // becomes empty.
    return hyp ? hyp : "";
}

bool knowsWord(const std::string& word, void* recogniser) {
    return static_cast<const Recogniser*>(recogniser)->knows(word);
}
