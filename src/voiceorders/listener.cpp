/*
 * Turns samples into a checked order, and runs that work on a thread of its own. An utterance is
 * filtered, measured, levelled and recognised; its words are then read against the phrase book and
 * the order dropped if a fit is under its bar. The worker takes shifts and utterances from one
 * queue and leaves results in another, both under one lock.
 */
#include "voiceorders/listener.h"

#include <algorithm>

#include "voiceorders/front_end.h"

// WORST_WORD_BAR is -50 at 20 dB and stays at -40 from 40 dB up.
double FitBar::at(double snr) const { return at0dB + perDb * std::clamp(snr, 0.0, CLEAREST_DB); }

EarTuning tuningFor(VoiceBand band, double snr) {
    if (snr >= HISS_FREE_DB) return EarTuning::None;
    const bool heavy = snr < HEAVY_HISS_DB;
    if (band == VoiceBand::Narrow) return heavy ? EarTuning::NarrowBandHeavyHiss : EarTuning::NarrowBandHiss;
    return heavy ? EarTuning::FullBandHeavyHiss : EarTuning::FullBandHiss;
}

bool Listener::open(const std::string& modelDir) {
    if (!recogniser.open(modelDir)) return false;
    // The model must be loaded first, as building the book asks the recogniser which words it
    // knows. The empty shift gives it a grammar at once.
    return setShift({}, {});
}

bool Listener::setShift(const std::vector<std::string>& callSigns, const std::vector<MapObject>& objects) {
    book = phraseBookFor(callSigns, objects.data(), int(objects.size()), knowsWord, &recogniser);
    return recogniser.setPhrases(book);
}

Hearing Listener::hear(const std::vector<int16_t>& samples) {
    Hearing h;
    const std::vector<int16_t> steady = withoutHum(samples);
    h.snr = signalToHiss(steady);
    h.band = bandOf(steady);
    h.tuning = tuningFor(h.band, h.snr);
    const std::vector<int16_t> ready = levelled(steady);
    const Heard heard = recogniser.hear(ready, h.tuning);
    h.words = heard.words;
    h.fit = heard.fit;
    h.order = readPhrase(h.words, book);
    // Needs the call sign's word count from `order`, so it must come before the order may be
    // cleared below.
    h.instructionFit = fitOfWords(heard, size_t(h.order.callSignWords));
    h.worstWordFit = worstWordFit(heard);
    // Talk outside the orders fits the bare sounds better than any order: asked again.
    if (h.fit < WHOLE_BAR.at(h.snr) || h.instructionFit < INSTRUCTIONS_BAR.at(h.snr) ||
        h.worstWordFit < WORST_WORD_BAR.at(h.snr))
        h.order = HeardOrder{};
    return h;
}

ListenerThread::~ListenerThread() { stop(); }

void ListenerThread::start(const std::string& modelDir) {
    // Assigning over a thread still joinable would end the program. This also empties the queue,
    // so a shift set before start is lost and must be set after it.
    stop();
    stopping = false;
    loadFailed = false;
    failure.clear();
    thread = std::thread([this, modelDir] { run(modelDir); });
}

void ListenerThread::stop() {
    {
        // Set under the lock, so the worker cannot miss the wake between testing `stopping` and
        // going to sleep.
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
        jobs.clear();
        working = 0;
    }
    wake.notify_all();
    // Joined with the lock released, since the worker needs it to see `stopping`.
    if (thread.joinable()) thread.join();
}

void ListenerThread::setShift(const std::vector<std::string>& callSigns, const std::vector<MapObject>& objects) {
    {
        std::lock_guard<std::mutex> hold(lock);
        // Shares the queue with the utterances, so those queued earlier are still heard with the
        // old shift.
        jobs.push_back({true, callSigns, objects, {}});
    }
    wake.notify_all();
}

void ListenerThread::hear(std::vector<int16_t> samples) {
    {
        std::lock_guard<std::mutex> hold(lock);
        jobs.push_back({false, {}, {}, std::move(samples)});
        ++working;
    }
    wake.notify_all();
}

std::optional<Hearing> ListenerThread::take() {
    std::lock_guard<std::mutex> hold(lock);
    if (done.empty()) return std::nullopt;
    Hearing h = std::move(done.front());
    done.pop_front();
    return h;
}

bool ListenerThread::failed(std::string* why) {
    std::lock_guard<std::mutex> hold(lock);
    if (why) *why = failure;
    return loadFailed;
}

int ListenerThread::busy() {
    std::lock_guard<std::mutex> hold(lock);
    return working;
}

void ListenerThread::run(std::string modelDir) {
    Listener listener;
    // Loading holds no lock, so failed() answers meanwhile, with false.
    const bool opened = listener.open(modelDir);
    {
        std::lock_guard<std::mutex> hold(lock);
        loadFailed = !opened;
        failure = opened ? "" : listener.why();
    }
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(lock);
            // The test is repeated on each wake, so a spurious one does no harm.
            wake.wait(hold, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        if (job.shift) {
            if (opened) listener.setShift(job.callSigns, job.objects);
            continue;
        }
        // Without a model every utterance is a "say again".
        Hearing h = opened ? listener.hear(job.samples) : Hearing{};
        std::lock_guard<std::mutex> hold(lock);
        done.push_back(std::move(h));
        --working;
    }
}
