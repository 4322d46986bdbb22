/*
 * Reads an airport description into an AirportDesc and then judges whether that airport can be
 * played. parseDescription joins continued lines, splits each into tokens and lets a Reader take
 * them from left to right; a mistake throws Fail, which becomes the error text at the end of the
 * parse. checkPlayable works on the finished record: it places symbols and labels as pixel boxes
 * at both radar sizes, then looks at the field, the water and the winds. Both stop at the first
 * fault, so a caller sees one message at a time. Parsing has to come first, because the checks
 * rely on limits it enforces, such as headings in steps of 45 and areas of at least 3 points.
 */
#include "description.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>

#include "sim/apt_format.h"

namespace aptbuild {
namespace {

// Thrown by the reading code and caught only in parseDescription, so it never leaves this unit.
// The message already carries its line number.
struct Fail {
    std::string message;
};

// Splits at blanks, tabs and carriage returns. A quoted name is one token whatever it contains, so
// a # or a blank inside the quotes is kept.
std::vector<std::string> tokenize(const std::string& line, int lineNo) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;  // a comment runs to the end of the line
        } else if (c == '"') {
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                throw Fail{std::to_string(lineNo) + ": a quoted name has no closing quote"};
            // The quotes stay on the token, so that Reader::quoted can tell a quoted name from a
            // bare word.
            out.push_back(line.substr(i, end - i + 1));
            i = end + 1;
        } else {
            size_t end = line.find_first_of(" \t\r#", i);
            if (end == std::string::npos) end = line.size();
            out.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return out;
}

// Reads the tokens of one line left to right, with messages that name the line.
class Reader {
public:
    // The line number is that of the first line when several were joined. Callers must test done()
    // before peek(), which does no check of its own; word() checks for itself.
    Reader(std::vector<std::string> tokens, int line) : tokens_(std::move(tokens)), line_(line) {}
    bool done() const { return pos_ >= tokens_.size(); }
    const std::string& peek() const { return tokens_[pos_]; }
    std::string word(const char* what) {
        if (done()) fail(std::string("expected ") + what);
        return tokens_[pos_++];
    }
    [[noreturn]] void fail(const std::string& message) const {
        throw Fail{std::to_string(line_) + ": " + message};
    }
    int integer(const char* what, int lo, int hi) {
        std::string w = word(what);
        int v = 0;
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // from_chars stops at the first character it can't use, so the end is compared too: "12x"
        // would otherwise be read as 12. A number too big for an int is refused through ec.
        if (ec != std::errc() || p != w.data() + w.size()) fail(std::string(what) + " must be a whole number, not '" + w + "'");
        if (v < lo || v > hi)
            fail(std::string(what) + " " + w + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
        return v;
    }
    double number(const std::string& w, const char* what) const {
        double v = 0;
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // from_chars also accepts "inf" and "nan". They are refused here, which lets the range
        // tests of the callers use plain comparisons.
        if (ec != std::errc() || p != w.data() + w.size() || !std::isfinite(v))
            fail(std::string(what) + " must be a number, not '" + w + "'");
        return v;
    }
    double real(const char* what, double lo, double hi) {
        double v = number(word(what), what);
        if (v < lo || v > hi) fail(std::string(what) + " is outside its range");
        return v;
    }
    Rgb colour(const char* what) {
        std::string w = word(what);
        int parts[3];
        size_t start = 0;
        for (int k = 0; k < 3; ++k) {
            // The first two parts end at a comma and the third takes all the rest. In "60,140,255"
            // the parts start at 0, 3 and 7. A fourth value, as in "1,2,3,4", leaves "3,4" as the
            // last part, which is refused as not being a number.
            size_t comma = k < 2 ? w.find(',', start) : w.size();
            if (comma == std::string::npos) fail(std::string(what) + " must be red,green,blue, not '" + w + "'");
            std::string part = w.substr(start, comma - start);
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), parts[k]);
            if (ec != std::errc() || p != part.data() + part.size() || parts[k] < 0 || parts[k] > 255)
                fail(std::string(what) + " must be three numbers 0..255 as red,green,blue, not '" + w + "'");
            start = comma + 1;
        }
        return Rgb{uint8_t(parts[0]), uint8_t(parts[1]), uint8_t(parts[2])};
    }
    std::string quoted(const char* what, size_t maxLen) {
        std::string w = word(what);
        // A token that begins with a quote also ends with one, since tokenize refuses an open
        // quote. Cutting one character from each end is therefore enough.
        if (w.size() < 2 || w.front() != '"') fail(std::string(what) + " must be written in double quotes");
        w = w.substr(1, w.size() - 2);
        if (w.empty()) fail(std::string(what) + " is empty");
        if (w.size() > maxLen)
            fail(std::string(what) + " \"" + w + "\" is longer than " + std::to_string(maxLen) + " characters");
        return w;
    }
    // Takes every token left on the line, so points must come last in a step. An empty list is
    // returned without complaint; the callers set their own minimum.
    std::vector<Point> points() {
        std::vector<Point> out;
        while (!done()) {
            std::string w = word("a point");
            size_t comma = w.find(',');
            if (comma == std::string::npos) fail("a point must be x,y in cells, not '" + w + "'");
            Point p{number(w.substr(0, comma), "a point's x"), number(w.substr(comma + 1), "a point's y")};
            // Points may lie outside the radar, so that areas and lines can run over its edge, but
            // only from -75.5 to 124.5 in each direction.
            if (std::abs(p.x - 24.5) > 100 || std::abs(p.y - 24.5) > 100) fail("point " + w + " is far off the map");
            out.push_back(p);
        }
        return out;
    }
    int line() const { return line_; }

private:
    std::vector<std::string> tokens_;
    size_t pos_ = 0;
    int line_;
};

// Colours for objects that set none. A colour line changes these for the objects described after
// it; earlier objects have already copied the old values.
struct Defaults {
    Rgb vorLabel{150, 220, 255}, vorSymbol{90, 190, 255};
    Rgb rwyLabel{255, 224, 128}, rwySymbol{255, 190, 64}, rwyStrip{255, 255, 255};
};

// The codes are the ones labelBox switches on, and they mean different places for the two kinds: 1
// is left for a VOR but upper-right for a runway. Both tables must change together with labelBox.
int labelCode(const std::string& w, bool runway, const Reader& r) {
    static const std::map<std::string, int> vor = {{"above", 0}, {"left", 1}, {"right", 2}, {"below", 3}};
    static const std::map<std::string, int> rwy = {
        {"upper-left", 0}, {"upper-right", 1}, {"lower-left", 2}, {"lower-right", 3}};
    const auto& table = runway ? rwy : vor;
    if (auto it = table.find(w); it != table.end()) return it->second;
    r.fail("label place '" + w + "' is not one of " +
           (runway ? std::string("upper-left, upper-right, lower-left, lower-right")
                   : std::string("above, left, right, below")));
}

// Reads the fixed part first (short name, long name, column, row), then settings in any order up
// to the end of the line. A setting given twice keeps its last value, and those only a runway
// knows are refused for a VOR.
ObjectDesc readObject(Reader& r, bool runway, const Defaults& d) {
    ObjectDesc o;
    o.line = r.line();
    o.runway = runway;
    o.vor = !runway;
    o.name = r.word("a short name");
    if (o.name.size() > 3) r.fail("short name '" + o.name + "' is longer than 3 characters");
    o.longName = r.quoted("the long name", 19);
    o.cellX = r.integer("the grid column", 0, GRID_CELLS - 1);
    o.cellY = r.integer("the grid row", 0, GRID_CELLS - 1);
    o.labelColour = runway ? d.rwyLabel : d.vorLabel;
    o.symbolColour = runway ? d.rwySymbol : d.vorSymbol;
    o.runwayColour = d.rwyStrip;
    // Without a label setting, a runway's label goes to the upper right and a VOR's goes above it.
    o.labelPlace = runway ? 1 : 0;
    bool haveHeading = false;
    while (!r.done()) {
        std::string key = r.word("a setting");
        if (key == "label") {
            std::string w = r.word("a label place");
            o.labelPlace = labelCode(w, runway, r);
        } else if (key == "label-colour") {
            o.labelColour = r.colour("the label colour");
        } else if (key == "symbol-colour") {
            o.symbolColour = r.colour("the symbol colour");
        } else if (runway && key == "runway-colour") {
            o.runwayColour = r.colour("the runway colour");
        } else if (runway && key == "heading") {
            o.heading = r.integer("the heading", 0, 315);
            // labelBox and oneWindForAll count on steps of 45: the first compares with exact
            // diagonals, the second divides by 45. 360 is already refused by the range, so north
            // is written as 0.
            if (o.heading % 45) r.fail("the heading must be a multiple of 45");
            haveHeading = true;
        } else if (runway && key == "flip") {
            o.flipChance = r.integer("the flip chance", 0, 100);
        } else if (runway && key == "major") {
            o.major = true;
        } else {
            r.fail("unknown setting '" + key + "' for a " + (runway ? "runway" : "VOR"));
        }
    }
    // 0 is a valid heading, so a missing one can only be told by the flag.
    if (runway && !haveHeading) r.fail("a runway needs a heading");
    return o;
}

// Reads one step; the meaning of size depends on its kind. Steps that take points read them last,
// because points() uses up the line.
MapStep readMapStep(Reader& r) {
    MapStep s;
    s.line = r.line();
    std::string kind = r.word("a map step");
    if (kind == "fill") {
        s.kind = MapStep::Fill;
        s.colour = r.colour("the colour");
    } else if (kind == "hills") {
        s.kind = MapStep::Hills;
        s.colour = r.colour("the low colour");
        s.colour2 = r.colour("the high colour");
        s.size = r.real("the hill size", 0.5, 49);
        s.seed = r.integer("the seed", 0, 1 << 30);
        s.points = r.points();  // optional: only inside this area
        if (!s.points.empty() && s.points.size() < 3) r.fail("the hills' area needs at least 3 points");
    } else if (kind == "contours") {
        s.kind = MapStep::Contours;
        s.colour = r.colour("the colour");
        s.size = r.real("the number of levels", 1, 40);
    } else if (kind == "area" || kind == "water") {
        s.kind = kind == "area" ? MapStep::Area : MapStep::Water;
        s.colour = r.colour("the colour");
        s.points = r.points();
        if (s.points.size() < 3) r.fail(kind == "area" ? "an area needs at least 3 points" : "water needs at least 3 points");
    } else if (kind == "line") {
        s.kind = MapStep::Line;
        s.colour = r.colour("the colour");
        s.size = r.real("the width", 0.02, 10);
        s.points = r.points();
        if (s.points.size() < 2) r.fail("a line needs at least 2 points");
    } else if (kind == "spot" || kind == "glow") {
        s.kind = kind == "spot" ? MapStep::Spot : MapStep::Glow;
        s.colour = r.colour("the colour");
        s.size = r.real("the radius", 0.05, 20);
        s.points = r.points();
        if (s.points.empty()) r.fail(std::string("a ") + kind + " needs at least one point");
    } else if (kind == "grain") {
        s.kind = MapStep::Grain;
        s.size = r.real("the grain amount", 0, 64);
        s.seed = r.integer("the seed", 0, 1 << 30);
    } else {
        r.fail("unknown map step '" + kind + "'");
    }
    if (!r.done()) r.fail("unexpected '" + r.peek() + "' at the end of the line");
    return s;
}

}  // namespace

// The output is reset first and filled as the lines are read, so after a failure it holds a partly
// read airport that should not be used.
bool parseDescription(const std::string& text, AirportDesc& out, std::string& error) {
    out = AirportDesc{};
    Defaults defaults;
    try {
        std::istringstream in(text);
        std::string raw;
        int lineNo = 0;
        while (std::getline(in, raw)) {
            int first = ++lineNo;
            // A line that ends with a backslash goes on in the next one.
            while (!raw.empty() && (raw.back() == '\\' || raw.back() == '\r')) {
                // A file with Windows line ends has a carriage return after the backslash. It has
                // to go first, or the backslash would not be seen.
                if (raw.back() == '\r') {
                    raw.pop_back();
                    continue;
                }
                raw.pop_back();
                std::string more;
                if (!std::getline(in, more)) break;
                ++lineNo;
                // The blank keeps the last word of one line apart from the first of the next, so a
                // word can't be split over two lines. Joining comes before tokenize, so a comment
                // that ends with a backslash also swallows the line after it.
                raw += " " + more;
            }
            Reader r(tokenize(raw, first), first);
            if (r.done()) continue;
            std::string key = r.word("a keyword");
            if (key == "airport") {
                std::string name = r.quoted("the airport name", 31);
                // quoted() never returns an empty text, so an empty name means that none was given
                // yet.
                if (!out.name.empty()) r.fail("the airport is named twice");
                out.name = name;
            } else if (key == "route-colour") {
                out.routeColour = r.colour("the route colour");
            } else if (key == "selected-colour") {
                out.selectedColour = r.colour("the selected plane's colour");
            } else if (key == "plane-colour") {
                out.planeColour = r.colour("the planes' colour");
            } else if (key == "vor-colours") {
                defaults.vorLabel = r.colour("the VOR label colour");
                defaults.vorSymbol = r.colour("the VOR symbol colour");
            } else if (key == "runway-colours") {
                defaults.rwyLabel = r.colour("the runway label colour");
                defaults.rwySymbol = r.colour("the runway symbol colour");
                defaults.rwyStrip = r.colour("the runway strip colour");
            } else if (key == "vor" || key == "runway") {
                ObjectDesc o = readObject(r, key == "runway", defaults);
                // VORs and runways share one set of short names. The new object is not in the list
                // yet, so it can't clash with itself.
                for (const auto& other : out.objects)
                    if (other.name == o.name)
                        r.fail("the short name '" + o.name + "' is already used on line " + std::to_string(other.line));
                out.objects.push_back(o);
                if (out.objects.size() > 200) r.fail("an airport holds at most 200 objects");
            } else if (key == "map") {
                out.map.push_back(readMapStep(r));
            } else if (key == "field") {
                // Lines count from 1, so a fieldLine of 0 means that no field was given.
                if (out.fieldLine) r.fail("the field is already given on line " + std::to_string(out.fieldLine));
                out.field = r.points();
                out.fieldLine = first;
                if (out.field.size() < 3) r.fail("the field needs at least 3 points");
            } else {
                r.fail("unknown keyword '" + key + "'");
            }
            // The four keywords left out here have already read their line to the end or refused
            // what was left over.
            if (key != "vor" && key != "runway" && key != "map" && key != "field" && !r.done())
                r.fail("unexpected '" + r.peek() + "' at the end of the line");
        }
    } catch (const Fail& f) {
        error = f.message;
        return false;
    }
    if (out.name.empty()) {
        error = "the airport has no name (an 'airport \"NAME\"' line)";
        return false;
    }
    return true;
}

namespace {

// Because right and bottom are exclusive, boxes that merely touch do not overlap: one ending at r
// = 10 and one starting at l = 10 are apart.
struct Box {
    int l, t, r, b;  // right and bottom exclusive
    bool overlaps(const Box& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
};

// How each radar size draws the map: symbol, label and cell sizes, and the scope.
struct Scale {
    int width, cell, symbol, shift, charW, textH;
    double cx, cy, rx, ry;
};
// The scope at 800 is neither centred nor quite round: it spans x 27 to 535 and y 15 to 520, while
// the one at 1024 spans 0 to 686 both ways. A cell may pass at one size and fail at the other, so
// both have to be checked.
constexpr Scale SCALES[] = {
    {800, CELL_PIXELS_800, 12, 6, 6, 9, 281.0, 267.5, 254.0, 252.5},
    {1024, CELL_PIXELS_1024, 16, 9, 7, 11, 343.0, 343.0, 343.0, 343.0},
};

// The middle pixel of a cell, with the half rounded down: for a cell of 11 pixels, column 3 gives
// 33 + 5 = 38.
int centre(int cell, const Scale& s) { return cell * s.cell + s.cell / 2; }

// The label's rectangle as the radar places it, with the text size estimated from the
// map font (the real one is measured at run time, so a pixel of slack is kept).
Box labelBox(const ObjectDesc& o, const Scale& s) {
    int x = centre(o.cellX, s), y = centre(o.cellY, s);
    int w = int(o.name.size()) * s.charW + 1, h = s.textH;
    int D = s.symbol, l, t;
    // A VOR's label is centred on the symbol along one axis and moved clear of it along the other.
    // At 800, a name of 3 letters is 19 wide and 9 high; placed above, it runs from y - 17 to y -
    // 8, and the symbol's box starts at y - 5.
    if (!o.runway) {
        switch (o.labelPlace) {
        case 0: l = x - w / 2, t = y - D - 5; break;
        case 1: l = x - D / 2 - w - 3, t = y - h / 2; break;
        case 2: l = x + D / 2 + 3, t = y - h / 2; break;
        default: l = x - w / 2, t = y + D / 2 + 3; break;
        }
    } else {
        // A diagonal runway pushes the two labels that lie along its strip further out by E:
        // upper-right and lower-left for 45 and 225, upper-left and lower-right for 135 and 315.
        // The other two places stay where they are.
        int hd = o.heading, E = s.shift;
        switch (o.labelPlace) {
        case 0: l = x - D / 2 - w - 3 - ((hd == 135 || hd == 315) ? E : 0), t = y - D / 2 - 6; break;
        case 1: l = x + D / 2 + 3 + ((hd == 45 || hd == 225) ? E : 0), t = y - D / 2 - 6; break;
        case 2: l = x - D / 2 - w - 3 - ((hd == 45 || hd == 225) ? E : 0), t = y + D / 2; break;
        default: l = x + D / 2 + 4 + ((hd == 135 || hd == 315) ? E : 0), t = y + D / 2; break;
        }
    }
    return {l, t, l + w, t + h};
}

// The box is even about the centre pixel and one less than the symbol size: a symbol of 12 covers
// x - 5 to x + 5, which is 11 pixels.
Box symbolBox(const ObjectDesc& o, const Scale& s) {
    int x = centre(o.cellX, s), y = centre(o.cellY, s), r = s.symbol / 2;
    return {x - r + 1, y - r + 1, x + r, y + r};
}

// Tests against the scope's ellipse with both radii shortened by the margin. A point exactly on
// the border counts as inside.
bool insideScope(double x, double y, const Scale& s, double margin) {
    double dx = (x - s.cx) / (s.rx - margin), dy = (y - s.cy) / (s.ry - margin);
    return dx * dx + dy * dy <= 1.0;
}

// d counts the steps across and down from the nearest corner, so each corner is cut along a
// diagonal. In the upper left it is x + y: cell 3,4 has d = 7 and is cut when CORNER_CUT is 8 or
// more.
bool inCutCorner(int x, int y) {
    int m = GRID_CELLS / 2, d;
    if (x < m && y < m) d = x + y;
    else if (x > m && y < m) d = (GRID_CELLS - x) + y;
    else if (x < m && y > m) d = x + (GRID_CELLS - y);
    else d = 2 * GRID_CELLS - x - y;
    return d < CORNER_CUT;
}

// Cells between the object and the octagon's border.
int edgeDistance(int x, int y) {
    // The border has straight sides and slanted corners, and the nearer one counts. With 49 cells,
    // cell 10,20 is 10 from the left side and 30 - CORNER_CUT from the slanted corner.
    int straight = std::min({x, y, GRID_CELLS - 1 - x, GRID_CELLS - 1 - y});
    int corner = std::min({x + y, (GRID_CELLS - 1 - x) + y, x + (GRID_CELLS - 1 - y),
                           2 * (GRID_CELLS - 1) - x - y}) - CORNER_CUT;
    return std::min(straight, corner);
}

std::string at(const ObjectDesc& o) { return std::to_string(o.line) + ": "; }

// Even-odd rule, as the map areas are filled.
bool insidePolygon(const std::vector<Point>& pts, double x, double y) {
    bool in = false;
    // j trails i by one and starts at the last point, which closes the outline without the first
    // point being repeated.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Point &a = pts[i], &b = pts[j];
        // Counts the edges crossed on the way from the point to the right; an odd number means
        // inside. The first test passes only edges with one end above y and one not, so level
        // edges are skipped and the division never meets a zero. In a square from 10,10 to 20,20,
        // the point 15.5,15.5 crosses only the right side.
        if ((a.y > y) != (b.y > y) && x < a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y)) in = !in;
    }
    return in;
}

// The map step that decides what lies at (x, y): the last area or water drawn over it.
const MapStep* groundAt(const AirportDesc& desc, double x, double y) {
    const MapStep* top = nullptr;
    // Later steps cover earlier ones, so an area drawn over water makes dry land again. Other
    // kinds of step don't change the ground. The pointer is into desc.map, and null means that no
    // area or water lies there.
    for (const MapStep& st : desc.map)
        if ((st.kind == MapStep::Area || st.kind == MapStep::Water) && insidePolygon(st.points, x, y)) top = &st;
    return top;
}

// The runways' field and ground: inside the field and not in water.
bool checkGround(const AirportDesc& desc, std::string& error) {
    for (const auto& o : desc.objects) {
        if (!o.runway) continue;
        // Asked only once a runway is found, so the message can name its line.
        if (desc.field.empty()) {
            error = at(o) + "runway " + o.name + " has no field to lie in (a 'field X,Y X,Y X,Y ...' line)";
            return false;
        }
        // The middle of the runway's cell stands for the whole runway; the length of the strip is
        // not looked at.
        const double x = o.cellX + 0.5, y = o.cellY + 0.5;
        if (!insidePolygon(desc.field, x, y)) {
            error = at(o) + "runway " + o.name + " lies outside the field of line " + std::to_string(desc.fieldLine);
            return false;
        }
        const MapStep* ground = groundAt(desc, x, y);
        if (ground && ground->kind == MapStep::Water) {
            error = at(o) + "runway " + o.name + " lies in the water of line " + std::to_string(ground->line);
            return false;
        }
    }
    return true;
}

// Every wind the game can draw: a runway with a chance of 0 keeps its heading, one of 100
// is always reversed, any other may go either way, each on its own.
bool checkWinds(const AirportDesc& desc, std::string& error) {
    // turning is the part of runways whose direction is open. Both hold pointers into
    // desc.objects, so the same object can be found in either by its address.
    std::vector<const ObjectDesc*> runways, turning;
    for (const auto& o : desc.objects)
        if (o.runway) {
            runways.push_back(&o);
            if (o.flipChance > 0 && o.flipChance < 100) turning.push_back(&o);
        }
    // Each turning runway doubles the number of draws, and 16 already make 65536. The message
    // names the 17th.
    if (turning.size() > 16) {
        error = at(*turning[16]) + "at most 16 runways of an airport may turn with the wind";
        return false;
    }
    // Bit k of draw says whether turning[k] is reversed. With two of them, draw 0 keeps both, 1
    // reverses the first, 2 the second and 3 both. With none there is still one draw, which tests
    // the fixed headings.
    for (uint32_t draw = 0; draw < (1u << turning.size()); ++draw) {
        std::vector<int> headings;
        std::string listed;
        for (const ObjectDesc* o : runways) {
            bool reversed = o->flipChance == 100;
            // A runway that does not turn is not found here and keeps the value from the line
            // above.
            for (size_t k = 0; k < turning.size(); ++k)
                if (turning[k] == o) reversed = draw >> k & 1;
            headings.push_back(reversed ? (o->heading + 180) % 360 : o->heading);
            listed += (listed.empty() ? "" : ", ") + o->name + " " + std::to_string(headings.back());
        }
        if (!oneWindForAll(headings)) {
            error = "the wind can leave runways pointing against each other, no wind blows against all of " + listed;
            return false;
        }
    }
    return true;
}

}  // namespace

// Headings and winds are counted in sixteenths of a circle, so 90 degrees is 4 and a difference
// below 4 is less than 90. An empty list is true at once. Headings 0 and 180 become 0 and 8, and
// no wind is within 3 of both.
bool oneWindForAll(const std::vector<int>& headings) {
    // Winds in steps of 22.5 degrees (counted in halves of 45) cover every case.
    for (int w = 0; w < 16; ++w) {
        bool all = true;
        for (int h : headings) {
            // The shorter way round the circle counts: heading 315 is 14, and against wind 1 the
            // difference of 13 becomes 3. The odd winds are needed: for headings 0 and 135, which
            // are 0 and 6, only wind 3 fits.
            int diff = std::abs(h / 45 * 2 - w) % 16;
            all = all && std::min(diff, 16 - diff) < 4;
        }
        if (all) return true;
    }
    return false;
}

// Each object is tested for its place and its label before the airport is judged as a whole, so
// faults that belong to one line are reported first.
bool checkPlayable(const AirportDesc& desc, std::string& error) {
    int edgeVors = 0, majors = 0;
    for (const auto& o : desc.objects) {
        if (inCutCorner(o.cellX, o.cellY)) {
            error = at(o) + o.name + " lies in a cut corner of the radar";
            return false;
        }
        for (const Scale& s : SCALES) {
            // Only the centre is tested, with the scope made smaller by half a symbol and one
            // pixel: 7 at 800 and 9 at 1024.
            if (!insideScope(centre(o.cellX, s), centre(o.cellY, s), s, s.symbol / 2 + 1)) {
                error = at(o) + o.name + " lies outside the scope at " + std::to_string(s.width) + " pixels wide";
                return false;
            }
            Box lb = labelBox(o, s);
            // An ellipse has no dents, so a label whose four corners are inside lies inside as a
            // whole.
            for (auto [px, py] : {std::pair{lb.l, lb.t}, {lb.r, lb.t}, {lb.l, lb.b}, {lb.r, lb.b}}) {
                if (!insideScope(px, py, s, 0)) {
                    error = at(o) + "the label of " + o.name + " is cut by the scope's edge at " +
                            std::to_string(s.width) + " pixels wide";
                    return false;
                }
            }
            for (const auto& p : desc.objects) {
                if (&p == &o) continue;
                // Tested for every ordered pair, since a label of one object may cover the symbol
                // of the other without the reverse being true.
                if (lb.overlaps(symbolBox(p, s))) {
                    error = at(o) + "the label of " + o.name + " covers " + p.name + " (line " +
                            std::to_string(p.line) + ") at " + std::to_string(s.width) + " pixels wide";
                    return false;
                }
                // Two labels overlap both ways or not at all, so each pair is tested once. The
                // objects lie in one vector in the order written, so comparing addresses picks the
                // earlier one and the message names the later line.
                if (&p < &o && lb.overlaps(labelBox(p, s))) {
                    error = at(o) + "the label of " + o.name + " runs into the label of " + p.name + " (line " +
                            std::to_string(p.line) + ") at " + std::to_string(s.width) + " pixels wide";
                    return false;
                }
            }
        }
        if (o.vor && edgeDistance(o.cellX, o.cellY) <= 5) ++edgeVors;
        if (o.runway && o.major) ++majors;
    }
    if (edgeVors < 3) {
        error = "an airport needs at least 3 VORs near the edge of the radar (within 5 cells), this one has " +
                std::to_string(edgeVors);
        return false;
    }
    if (majors < 1) {
        error = "an airport needs at least one major runway";
        return false;
    }
    // The winds are tried last and only when the ground is in order, so the error of the first
    // failing check is the one that stays.
    return checkGround(desc, error) && checkWinds(desc, error);
}

}  // namespace aptbuild
