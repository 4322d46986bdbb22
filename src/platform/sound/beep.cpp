// The message-box beeps: one short tone per icon, faded in and out so it does not click.
#include "platform/sound/beep.h"

#include <cmath>

#include "platform/sound/audio.h"
#include "platform/alert/alert.h"

namespace wm {
namespace {

BeepPlayer& player() {
    static BeepPlayer p;
    return p;
}

struct Tone {
    int hz;
    int ms;
};

// Low and long for an error, high and short for a notice.
Tone toneFor(unsigned kind) {
    switch (kind & MB_ICONMASK) {
    case MB_ICONERROR: return {330, 300};
    case MB_ICONWARNING: return {520, 220};
    case MB_ICONQUESTION: return {660, 150};
    case MB_ICONINFORMATION: return {880, 150};
    default: return {750, 180};
    }
}

}  // namespace

std::vector<uint8_t> beepSamples(unsigned iconKind) {
    Tone t = toneFor(iconKind);
    int count = BEEP_RATE * t.ms / 1000;
    int fade = BEEP_RATE / 100;  // 10 ms at each end
    std::vector<uint8_t> out(static_cast<size_t>(count));
    const double step = 2.0 * 3.14159265358979 * t.hz / BEEP_RATE;
    for (int i = 0; i < count; ++i) {
        double env = 1.0;
        if (i < fade) env = double(i) / fade;
        if (count - 1 - i < fade) env = double(count - 1 - i) / fade;
        double v = 128.0 + 60.0 * env * std::sin(step * i);
        out[size_t(i)] = static_cast<uint8_t>(std::lround(v));
    }
    return out;
}

void setBeepPlayer(BeepPlayer p) { player() = std::move(p); }

void beep(unsigned iconKind) {
    if (player())
        player()(iconKind & MB_ICONMASK, beepSamples(iconKind));
    else
        plat::playBeepSamples(beepSamples(iconKind));  // the mixer's own beep voice; silent without a device
}

}  // namespace wm
