/*
 * Turns timed WAV utterances into orders on the shared airspace and prints a JSON line for each
 * one it could load. The whole list is parsed and sorted before any of it is heard. listenToShift
 * has to run once the shift is in airspace, whose call signs and objects it hands to the listener,
 * and before giveSpoken, which relies on that listener.
 */
#include "spoken_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "json.h"
#include "orders_file.h"
#include "sim/airspace.h"
#include "sim/orders.h"
#include "trace_calls.h"
#include "voiceorders/listener.h"
#include "voiceorders/spoken_order.h"
#include "voiceorders/wav.h"

namespace {

std::unique_ptr<Listener> listener;

// Keeps the slash when it is the first character, so "/day.txt" gives "/" rather than an empty
// folder; "lists/day.txt" gives "lists" and a bare "day.txt" gives ".".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

bool parseSpoken(std::istream& in, const std::string& folder, std::vector<SpokenLine>& lines, int& badLineNumber,
                 std::string& why) {
    lines.clear();
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        // getline leaves the carriage return of a CRLF file, which would keep a blank line from
        // being skipped and stick to the path.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.empty() || text[0] == '#') continue;
        badLineNumber = number;
        std::istringstream words(text);
        std::string t, path;
        SpokenLine l{number, 0, {}};
        // The time is read as a word first: extracting an int straight from "5x" would accept 5
        // and leave "x" to the path.
        if (!(words >> t) || !wholeNumber(t, l.t) || l.t < 0) {
            why = "expected \"T path/to/utterance.wav\"";
            return false;
        }
        // Takes the rest of the line, so a path may contain spaces; after a lone time it stays
        // empty.
        std::getline(words >> std::ws, path);
        while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
        if (path.empty()) {
            why = "no WAV file after the time";
            return false;
        }
        l.wav = path[0] == '/' ? path : folder + "/" + path;
        lines.push_back(l);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const SpokenLine& a, const SpokenLine& b) { return a.t < b.t; });
    return true;
}

std::vector<SpokenLine> readSpoken(const std::string& path) {
    std::vector<SpokenLine> lines;
    if (path.empty()) return lines;
    std::ifstream in = openGivenFile(path, "spoken");
    int bad = 0;
    std::string why;
    if (!parseSpoken(in, folderOf(path), lines, bad, why)) badLine(path, bad, why);
    return lines;
}

void listenToShift() {
    listener = std::make_unique<Listener>();
    if (!listener->open()) {
        std::fprintf(stderr, "simtrace: %s\n", listener->why().c_str());
        std::exit(2);
    }
    listener->setShift(shiftCallSigns(airspace), airspace.objectTable);
}

void giveSpoken(const SpokenLine& line) {
    std::vector<int16_t> samples;
    std::string why;
    // An unreadable WAV costs only its own utterance: it gets no JSON line and the run goes on.
    if (!readWav(line.wav, samples, why)) {
        std::fprintf(stderr, "simtrace: t=%d: %s: %s\n", line.t, line.wav.c_str(), why.c_str());
        return;
    }
    const Hearing heard = listener->hear(samples);
    Plane* plane = planeForOrder(airspace, heard.order);
    JsonObject out;
    out.str("spoken", line.wav).num("line", line.line).num("t", line.t).str("heard", heard.words);
    out.str("order", orderLine(heard.order));
    if (!plane) {
        sayAgain(planeNamed(airspace, heard.order));  // as in the game
        out.str("outcome", "sayAgain");
    } else {
        const OrderOutcome outcome = applyOrder(airspace, *plane, pendingForOrder(airspace, *plane, heard.order));
        out.str("outcome", orderOutcomeName(outcome))
            .str("callSign", plane->callSign)
            .num("freeOrders", airspace.freeOrders)
            .num("score", airspace.score)
            .num("state", plane->state)
            .num("leg", plane->leg)
            .num("legCount", plane->legCount)
            .raw("legs", routeJson(*plane));
    }
    // takeCalls empties the shared list, so it comes after sayAgain or applyOrder for any calls
    // they make to land on this line.
    const std::string text = out.raw("calls", takeCalls()).done() + "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
}
