// The computer controller's strength, as the README's table shows it: every airport of a
// folder at every skill, a number of seeded shifts each, played by the controller and by
// the baseline (take-off at once, then straight home at the exit altitude).
//
//   controller_table [--shifts N] [--threads N] [APT_FOLDER]
//
// Prints a Markdown table: mean score, mean share of the possible score, shifts that
// ended in a collision, near misses and paid orders per shift. Shift s of an airport and
// skill is generated from seed s, so every run prints the same table.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "autopilot/whole_shift.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "support/filebuffer.h"
#include "support/messages.h"
#include "support/random.h"

namespace {

constexpr const char* SKILL_NAMES[4] = {"Easy", "Normal", "Moderate", "Hard"};

// The screen width an airport file is made for: its grid's cell size depends on it.
int fileWidth(const std::string& path) {
    FileBuffer head;
    if (!loadFile(head, path, 0, sizeof(AptHeader))) return 800;
    AptHeader h;
    std::memcpy(&h, head.data(), sizeof h);
    return h.screenWidth == 1024 ? 1024 : 800;
}

struct Totals {
    double score = 0, possible = 0, nearMisses = 0, paid = 0;
    int collisions = 0, shifts = 0;
};

// Plays the shifts (already generated) on `threads` threads.
std::vector<ShiftResult> playAll(const std::vector<Airspace>& shifts, ShiftPlayer player, int threads) {
    std::vector<ShiftResult> results(shifts.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < shifts.size(); i = next++) {
            Airspace copy(shifts[i]);
            results[i] = playWholeShift(copy, player);
        }
    };
    std::vector<std::thread> pool;
    for (int k = 0; k < threads; ++k) pool.emplace_back(work);
    for (std::thread& t : pool) t.join();
    return results;
}

Totals sum(const std::vector<ShiftResult>& results) {
    Totals t;
    for (const ShiftResult& r : results) {
        t.score += r.score;
        t.possible += r.possibleScore;
        t.nearMisses += r.nearMisses;
        t.paid += r.paidOrders;
        t.collisions += r.collided ? 1 : 0;
        ++t.shifts;
    }
    return t;
}

std::string cells(const Totals& t) {
    char text[160];
    const double n = t.shifts > 0 ? t.shifts : 1;
    std::snprintf(text, sizeof text, "%.0f | %.0f %% | %d | %.2f | %.1f", t.score / n,
                  t.possible > 0 ? 100.0 * t.score / t.possible : 0.0, t.collisions, t.nearMisses / n, t.paid / n);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int shifts = 200;
    int threads = 8;
    std::string folder = std::string(QV_SOURCE_DIR) + "/data/apt";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--shifts" && i + 1 < argc) shifts = std::atoi(argv[++i]);
        else if (arg == "--threads" && i + 1 < argc) threads = std::max(1, std::atoi(argv[++i]));
        else folder = arg;
    }
    setMessageSink([](const std::string& text, unsigned) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return IDOK;
    });
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".apt") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());

    std::printf("| airport | skill | controller: score | share | collisions | near misses | paid orders "
                "| baseline: score | share | collisions | near misses | paid orders |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    Totals all[4][2];
    for (const std::string& file : files) {
        for (int skill = SKILL_EASY; skill <= SKILL_HARD; ++skill) {
            std::vector<Airspace> generated(static_cast<size_t>(shifts));
            bool loaded = true;
            const int width = fileWidth(file);
            for (int s = 0; s < shifts && loaded; ++s) {
                Airspace& as = generated[size_t(s)];
                as.settings.screenWidth = width;
                seedRandom(unsigned(s + 1));  // the runways' wind is drawn as the file loads
                loaded = loadAirport(as, file);
                if (loaded) newShift(as, skill);
            }
            if (!loaded) break;
            const Totals ctl = sum(playAll(generated, ShiftPlayer::Controller, threads));
            const Totals base = sum(playAll(generated, ShiftPlayer::Baseline, threads));
            for (int k = 0; k < 2; ++k) {
                Totals& a = all[skill][k];
                const Totals& b = k == 0 ? ctl : base;
                a.score += b.score; a.possible += b.possible; a.nearMisses += b.nearMisses;
                a.paid += b.paid; a.collisions += b.collisions; a.shifts += b.shifts;
            }
            std::printf("| %s | %s | %s | %s |\n", std::filesystem::path(file).stem().c_str(), SKILL_NAMES[skill],
                        cells(ctl).c_str(), cells(base).c_str());
            std::fflush(stdout);
        }
    }
    for (int skill = SKILL_EASY; skill <= SKILL_HARD; ++skill)
        std::printf("| **all** | %s | %s | %s |\n", SKILL_NAMES[skill], cells(all[skill][0]).c_str(),
                    cells(all[skill][1]).c_str());
    return 0;
}
