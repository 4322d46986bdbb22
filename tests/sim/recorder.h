#pragma once
// What the rules asked of the outside world, kept for the tests to look at.
#include <cstdint>
#include <string>
#include <vector>

struct Plane;

struct Recorder {
    struct Line {
        std::string text;
        int kind;
    };
    struct Spoken {
        std::string phrase;
        int voice;
        int tag;
        bool noise;
    };
    std::vector<Line> lines;
    std::vector<Spoken> spoken;
    std::vector<int> lampChanges;
    int lampState = 3;  // the lit lamp (0..2), 3 all out
    std::vector<uint32_t> radarSelects;
    int stripRefreshes = 0;
    std::vector<int> shiftOvers;
    const Plane* overA = nullptr;
    const Plane* overB = nullptr;
    std::vector<uint32_t> pictureSizes;
    int voices = 0;
    uint32_t clock = 0;
    int clockSkips = 0;
    int clockResets = 0;
    bool radioHeard = true;  // false: a headless run with nobody listening

    // Forgets every call and puts the lamps out; keeps `voices` and `clock`.
    void clearCalls();
};

extern Recorder recorder;
