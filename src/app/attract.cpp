#include "app/attract.h"

#include "app/replay.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/game.h"
#include "app/hint.h"
#include "app/layout.h"
#include "app/loop.h"
#include "app/new_game_command.h"
#include "autopilot/controller.h"
#include "control/execute.h"
#include "media/music.h"
#include "media/sound.h"
#include "platform/drawing/draw.h"
#include "platform/drawing/font.h"
#include "platform/windows/clock.h"
#include "platform/windows/window.h"
#include "sim/airport.h"
#include "sim/airspace.h"
#include "sim/gametime.h"
#include "sim/traffic.h"
#include "support/random.h"

int AttractMode = 1;

namespace {

// A pass of the idle tasks further apart than this means the main loop was away (a
// dialog, a menu, the opening show): the player was busy, so the minute starts again.
constexpr uint32_t LOOP_AWAY_MS = 3000;
constexpr const char* CAPTION_CLASS = "Vesk_Demo";
constexpr int CAPTION_WIDTH = 64, CAPTION_HEIGHT = 22;

bool active = false;
bool startAtOnce = false;
uint32_t lastInputMs = 0;
uint32_t lastPassMs = 0;
wm::WindowId caption = 0;
plat::FontPtr captionFont;
char savedName[sizeof airspace.controllerName] = {};

// The game screen stands and no shift runs: what the demo may take over.
bool idleScreen() {
    if (running || !mainWindow) return false;
    return wm::childById(mainWindow, ID_RADAR) != 0;
}

intptr_t captionProc(wm::WindowId w, unsigned msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
        case wm::WM_PAINT: {
            plat::DrawContext dc = wm::beginPaint(w);
            const Rect box{0, 0, CAPTION_WIDTH, CAPTION_HEIGHT};
            dc.fillRect(box, rgb(0, 0, 0));
            dc.setFont(captionFont);
            dc.setBkMode(plat::TRANSPARENT);
            dc.setTextColour(rgb(255, 255, 0));
            dc.drawText("DEMO", box, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
            wm::endPaint(w);
            return 0;
        }
        case wm::WM_ERASEBKGND: return 1;
        default: return wm::defaultWindowProc(w, msg, wp, lp);
    }
}

void showCaption() {
    // Registered again each time: a class already there is simply kept.
    wm::WindowClass cls;
    cls.name = CAPTION_CLASS;
    cls.proc = captionProc;
    wm::registerClass(cls);
    if (!captionFont) captionFont = plat::Font::create({"Arial", -14, 0, plat::FW_BOLD, false, false, 0x22});
    const Rect radar = screenLayout().radar;
    const Rect place{radar.left + 6, radar.top + 6, radar.left + 6 + CAPTION_WIDTH, radar.top + 6 + CAPTION_HEIGHT};
    caption = wm::createWindow(CAPTION_CLASS, "DEMO", wm::WS_CHILD | wm::WS_VISIBLE, place, mainWindow);
}

// A random airport of the catalogue for the game's screen; "" when there is none.
std::string randomAirport() {
    const int count = scanAirports(screenWidth);
    std::string file;
    if (count > 0) file = airportCatalogue[randomRange(count, 0)].entryFile;
    freeAirportCatalogue();
    return file;
}

void startDemo() {
    startAtOnce = false;
    const std::string file = randomAirport();
    if (file.empty()) return;
    std::memcpy(savedName, airspace.controllerName, sizeof savedName);
    std::snprintf(airspace.controllerName, sizeof airspace.controllerName, "Demo");
    if (!startShiftAt(file, SKILL_NORMAL)) {
        std::memcpy(airspace.controllerName, savedName, sizeof savedName);
        lastInputMs = plat::clockMs();  // try again in a minute, not at every pass
        return;
    }
    active = true;
    showCaption();
}

// Whether the step due now would end the shift (every plane home, or a collision): the
// demo ends before it, so that no result is shown or recorded.
bool stepEndsShift() {
    Airspace ahead(airspace);
    ahead.settings.quiet = 1;
    return runShift(ahead, gameTime) == 0;
}

// The controller's turn before a step: its orders composed in the panel and executed.
void controllerTurn() {
    // Whatever the screen's own painting put over the caption, it comes back each step.
    if (caption) wm::invalidateRect(caption);
    for (const ControllerOrder& order : chooseOrders(airspace, gameTime)) {
        composeInPanel(order);
        executeOrders();
    }
}

int demoSimulationTask() {
    const uint32_t now = plat::clockMs();
    if (now - lastPassMs > LOOP_AWAY_MS) lastInputMs = now;
    lastPassMs = now;
    if (active) {
        if (running && gameTime % 15 == 0 && gameTime != airspace.lastStepTime) {
            controllerTurn();
            if (stepEndsShift()) {
                stopDemo();
                return 0;
            }
        }
    } else if (idleScreen() && (startAtOnce || (AttractMode != 0 && now - lastInputMs >= DEMO_AFTER_IDLE_MS))) {
        startDemo();
    }
    return shiftTask();  // the shift log's wrapper round the rules' task
}

uint32_t demoSimulationDue() {
    uint32_t due = shiftTaskDue();
    if (active || !idleScreen()) return due;
    if (startAtOnce) return 0;
    if (AttractMode == 0) return due;
    const uint32_t waited = plat::clockMs() - lastInputMs;
    return std::min(due, waited >= DEMO_AFTER_IDLE_MS ? 0 : DEMO_AFTER_IDLE_MS - waited);
}

// Any key or click: the end of the demo (and the key or click goes no further), or the
// minute starts again.
bool watchInput(const wm::Message& m) {
    if (!active) {
        lastInputMs = plat::clockMs();
        return false;
    }
    if (m.msg == wm::WM_MOUSEMOVE) return false;
    stopDemo();
    return true;
}

}  // namespace

void setUpAttractMode(bool atOnce) {
    startAtOnce = atOnce;
    lastInputMs = lastPassMs = plat::clockMs();
    static_assert(SIMULATION_NEVER == IDLE_NEVER);
    setIdleTask(IDLE_SIMULATION, demoSimulationTask, demoSimulationDue);
    setInputWatcher(watchInput);
}

bool demoRunning() { return active; }

void stopDemo() {
    if (!active) return;
    active = false;
    if (caption && wm::isWindow(caption)) wm::destroyWindow(caption);
    caption = 0;
    stopMusic();
    endShift();
    stopAllSounds();
    std::memcpy(airspace.controllerName, savedName, sizeof savedName);
    playMusic("mci/idle.mci", 0);
    lastInputMs = plat::clockMs();
}
