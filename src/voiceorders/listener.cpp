#include "voiceorders/listener.h"

bool Listener::open(const std::string& modelDir) {
    if (!recogniser.open(modelDir)) return false;
    return setAirport({});
}

bool Listener::setAirport(const std::vector<MapObject>& objects, const std::vector<std::string>& callSigns) {
    book = phraseBookFor(objects.data(), int(objects.size()), knowsWord, &recogniser);
    book.callSigns = callSigns;
    return recogniser.setPhrases(book);
}

Hearing Listener::hear(const std::vector<int16_t>& samples) {
    Hearing h;
    h.words = recogniser.hear(samples);
    h.order = readPhrase(h.words, book);
    return h;
}

ListenerThread::~ListenerThread() { stop(); }

void ListenerThread::start(const std::string& modelDir) {
    stop();
    stopping = false;
    loadFailed = false;
    failure.clear();
    thread = std::thread([this, modelDir] { run(modelDir); });
}

void ListenerThread::stop() {
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
        jobs.clear();
        working = 0;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void ListenerThread::setAirport(const std::vector<MapObject>& objects, const std::vector<std::string>& callSigns) {
    {
        std::lock_guard<std::mutex> hold(lock);
        jobs.push_back({true, objects, callSigns, {}});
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
            wake.wait(hold, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        if (job.airport) {
            if (opened) listener.setAirport(job.objects, job.callSigns);
            continue;
        }
        // Without a model every utterance is a "say again".
        Hearing h = opened ? listener.hear(job.samples) : Hearing{};
        std::lock_guard<std::mutex> hold(lock);
        done.push_back(std::move(h));
        --working;
    }
}
