/*
 * Turns an airport file into the playable state of an Airspace, and keeps the list of files a
 * player can choose from. Both jobs rely on checkAirportImage, which runs before any offset stored
 * in a file is followed. loadAirport reads the file and prepareLoadedAirport copies its object
 * table out, while the name and picture stay pointers into the file buffer, which must therefore
 * outlive them. scanAirports fills a separate global catalogue that lasts until
 * freeAirportCatalogue or the next scan.
 */
#include "sim/airport.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>

#include "sim/airspace.h"
#include "sim/outward.h"
#include "support/messages.h"
#include "support/util.h"

AirportEntry* airportCatalogue = nullptr;
int airportCount = 0;

namespace {

// Looks for the NUL inside the field only, so a later read of the text as a C string cannot run on
// into the next field.
bool terminatedWithin(const char* field, size_t width) { return std::memchr(field, 0, width) != nullptr; }

// The airport name for message 42, bounded even when the header is damaged.
std::string headerName(const uint8_t* bytes, size_t size) {
    if (size < sizeof(AptHeader)) return {};
    const char* name = reinterpret_cast<const char*>(bytes) + offsetof(AptHeader, airportName);
    return std::string(name, strnlen(name, sizeof(AptHeader::airportName)));
}

// Leaves as.file alone, because prepareLoadedAirport calls this when the new file is already in
// it.
void forgetAirport(Airspace& as) {
    as.objectTable.clear();
    as.objects = nullptr;
    as.objectCount = 0;
    as.pictureBytes = nullptr;
    as.pictureSize = 0;
    as.airportName = nullptr;
}

}  // namespace

// Any width other than 1024 gets the 800 x 600 cell size.
int cellPixels(int screenWidth) { return screenWidth == 1024 ? CELL_PIXELS_1024 : CELL_PIXELS_800; }

AptProblem checkAirportImage(const uint8_t* bytes, size_t size, int cell) {
    if (bytes == nullptr || size < sizeof(AptHeader)) return AptProblem::TooShort;
    AptHeader h;
    std::memcpy(&h, bytes, sizeof h);
    // The order the editor's marks are checked in; any one missing means unfinished.
    if (h.complete3 == 0 || h.formatOne != 1 || h.complete2 == 0 || h.complete1 == 0)
        return AptProblem::Incomplete;
    if (!terminatedWithin(h.airportName, sizeof h.airportName)) return AptProblem::BadName;
    // Summed in 64 bits because a 32-bit sum could wrap: offset 0xFFFFFFF0 plus one 56-byte object
    // would come out as 40 and seem to fit.
    const uint64_t tableEnd = uint64_t{h.objectsOffset} + uint64_t{h.objectCount} * sizeof(MapObject);
    if (tableEnd > size) return AptProblem::ObjectsOutside;
    if (uint64_t{h.pictureOffset} + h.pictureSize > size) return AptProblem::PictureOutside;
    int vors = 0, runways = 0;
    for (int i = 0; i < h.objectCount; ++i) {
        MapObject o;
        // Copied out because the table may start at any offset, so an entry need not be aligned
        // for a MapObject.
        std::memcpy(&o, bytes + h.objectsOffset + size_t(i) * sizeof o, sizeof o);
        if (!terminatedWithin(o.name, sizeof o.name) || !terminatedWithin(o.longName, sizeof o.longName))
            return AptProblem::BadObjectName;
        // A runway off the compass points is never lined up with, and an object outside
        // the octagon can never be reached: the shift could not end.
        if (o.isRunway && (o.heading % 45 != 0 || o.heading >= 360)) return AptProblem::BadHeading;
        // A cell size of zero or less becomes an off-grid result instead of a division by zero.
        // With 11-pixel cells, pixel 538 is in column 48 and passes, while 539 gives 49 and is
        // refused.
        const int gx = cell > 0 ? o.pixelX / cell : GRID_CELLS;
        const int gy = cell > 0 ? o.pixelY / cell : GRID_CELLS;
        if (gx >= GRID_CELLS || gy >= GRID_CELLS) return AptProblem::OffTheGrid;
        // In the top-left corner, cell (7,7) has distance 14 and is refused; (7,8) has 15 and is
        // accepted.
        if (inCutCorner(gx, gy)) return AptProblem::InCutCorner;
        if (o.isVor) ++vors;
        if (o.isRunway) ++runways;
    }
    if (vors == 0) return AptProblem::NoVor;
    if (runways == 0) return AptProblem::NoRunway;
    if (vors > MAX_VORS) return AptProblem::TooManyVors;
    if (runways > MAX_RUNWAYS) return AptProblem::TooManyRunways;
    return AptProblem::Ok;
}

// Needs only the header, so scanAirports can drop files for another screen width before reading
// them whole. Offsets and names are left to checkAirportImage.
bool catalogueAccepts(const uint8_t* header, size_t size, int width) {
    if (header == nullptr || size < sizeof(AptHeader)) return false;
    AptHeader h;
    std::memcpy(&h, header, sizeof h);
    return h.magic == APT_MAGIC && h.screenWidth == width;
}

// Results are again compass points, so a reversed runway still has a heading that
// checkAirportImage accepts, and reversing twice restores it.
int reversedHeading(int heading) {
    switch (heading) {
        case 0: return 180;
        case 180: return 0;
        case 45: return 225;
        case 225: return 45;
        case 90: return 270;
        case 270: return 90;
        case 135: return 315;
        case 315: return 135;
        default: return heading;
    }
}

bool loadAirport(Airspace& as, const std::string& path) {
    // A failed load leaves no playable airport behind.
    forgetAirport(as);
    // The old airport is forgotten first because its name and picture pointers lead into the
    // buffer that is refilled here.
    if (!loadFile(as.file, path, 0, WHOLE_FILE)) return false;
    return prepareLoadedAirport(as, path);
}

bool prepareLoadedAirport(Airspace& as, const std::string& path) {
    forgetAirport(as);
    const uint8_t* bytes = as.file.data();
    if (checkAirportImage(bytes, as.file.size, cellPixels(as.settings.screenWidth)) != AptProblem::Ok) {
        // The message must come before the buffer is freed, since headerName reads the name from
        // it.
        showNumberedMessageWith(42, MB_OK | MB_ICONERROR, {path, headerName(bytes, as.file.size)});
        freeFileBuffer(as.file);
        return false;
    }

    AptHeader h;
    std::memcpy(&h, bytes, sizeof h);
    as.airportName = reinterpret_cast<const char*>(bytes) + offsetof(AptHeader, airportName);
    as.objectCount = h.objectCount;
    as.objectTable.resize(h.objectCount);
    std::memcpy(as.objectTable.data(), bytes + h.objectsOffset, h.objectCount * sizeof(MapObject));
    // Set after the resize, which may move the vector's storage.
    as.objects = as.objectTable.data();
    as.routeColour = h.routeColour;
    as.selectedColour = h.selectedColour;
    as.planeColour = h.planeColour;
    as.pictureBytes = bytes + h.pictureOffset;
    as.pictureSize = h.pictureSize;
    outward::decodeAirportPicture(as.pictureBytes, as.pictureSize);

    const unsigned cell = unsigned(cellPixels(as.settings.screenWidth));
    // Overwrites the file's own grid cells. The check above used the same cell size, so the
    // results stay within 0 to 48; at 11 pixels, pixelX 275 gives column 25.
    for (MapObject& o : as.objectTable) {
        o.gridX = uint16_t(o.pixelX / cell);
        o.gridY = uint16_t(o.pixelY / cell);
    }
    // The wind: each load draws afresh from the stored headings.
    for (MapObject& o : as.objectTable) {
        // Skipped objects take no random number, so the count of runways with a non-zero chance
        // decides how far the airspace's random stream advances here.
        if (!o.isRunway || o.flipChance == 0) continue;
        if (as.draw(100, 0) < o.flipChance) o.heading = uint16_t(reversedHeading(o.heading));
    }
    return true;
}

// Bytes are compared unsigned, so those above 127 sort after ASCII. A shorter name sorts before a
// longer one that starts with it, as its NUL is the smaller byte; whatever follows a shared NUL is
// ignored.
int compareEntries(const AirportEntry& a, const AirportEntry& b) {
    const auto* pa = reinterpret_cast<const unsigned char*>(a.entryName);
    const auto* pb = reinterpret_cast<const unsigned char*>(b.entryName);
    for (size_t i = 0; i < sizeof a.entryName; ++i) {
        if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
        if (pa[i] == 0) return 0;
    }
    return 0;
}

const char* airportEntryName(int index) {
    // The bound is the block size, not airportCount: unused entries are zero-filled and already
    // read as "". The returned pointer leads into the block and ends with it.
    if (airportCatalogue == nullptr || index < 0 || index >= MAX_AIRPORTS) return "";
    return airportCatalogue[index].entryName;
}

void freeAirportCatalogue() {
    delete[] airportCatalogue;
    airportCatalogue = nullptr;
    airportCount = 0;
}

int scanAirports(int screenWidth) {
    freeAirportCatalogue();
    // The trailing parentheses zero-fill the block, which airportEntryName relies on past the
    // count.
    airportCatalogue = new (std::nothrow) AirportEntry[MAX_AIRPORTS]();
    if (airportCatalogue == nullptr) return 0;

    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder that cannot be opened sets ec, so the loop never runs and the count stays 0. An
    // error while advancing ends the scan but keeps the entries found so far.
    fs::directory_iterator it(dataPath("apt/"), ec), end;
    for (; !ec && it != end && airportCount < MAX_AIRPORTS; it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string fileName = entry.path().filename().string();
        // The length test keeps size() - 4 from wrapping below zero. The match is case-sensitive,
        // so "X.APT" is passed over.
        if (fileName.size() < 4 || fileName.compare(fileName.size() - 4, 4, ".apt") != 0) continue;
        std::error_code dirErr;
        if (entry.is_directory(dirErr)) continue;
        // A name that does not fit its field could not be opened again from the entry.
        if (fileName.size() >= sizeof(AirportEntry::entryFile)) continue;

        FileBuffer head;
        if (!loadFile(head, entry.path().string(), 0, sizeof(AptHeader))) continue;
        if (!catalogueAccepts(head.data(), head.size, screenWidth)) continue;
        // Only files that would load are offered; an unfinished one is still listed so
        // that choosing it explains itself.
        FileBuffer whole;
        if (!loadFile(whole, entry.path().string(), 0, WHOLE_FILE)) continue;
        const AptProblem problem = checkAirportImage(whole.data(), whole.size, cellPixels(screenWidth));
        if (problem != AptProblem::Ok && problem != AptProblem::Incomplete) continue;

        // A slot is claimed only after the last test, so rejected files leave no gaps.
        AirportEntry& e = airportCatalogue[airportCount++];
        std::memcpy(e.entryFile, fileName.c_str(), fileName.size() + 1);
        std::memcpy(e.entryName, head.data() + offsetof(AptHeader, airportName), sizeof e.entryName);
        // An Incomplete file is listed before its name was ever checked for a NUL, so the last
        // byte is forced to one.
        e.entryName[sizeof e.entryName - 1] = 0;
    }
    // Sorts the used entries only; otherwise the empty names behind them would move to the front.
    std::sort(airportCatalogue, airportCatalogue + airportCount,
              [](const AirportEntry& a, const AirportEntry& b) { return compareEntries(a, b) < 0; });
    return airportCount;
}

void getObject(const Airspace& as, int index, MapObject& out) {
    // A zeroed object has isVor and isRunway both clear, so it reads as neither kind.
    if (index < 0 || index >= as.objectCount || as.objects == nullptr) {
        std::memset(&out, 0, sizeof out);
        return;
    }
    out = as.objects[index];
}

