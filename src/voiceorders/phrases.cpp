#include "voiceorders/phrases.h"

#include <cctype>
#include <cstring>
#include <sstream>

namespace {

// The airlines of the game's call signs, with their words as the read-backs say them.
struct Airline {
    const char* code;
    const char* words;
};
constexpr Airline AIRLINES[] = {
    {"UA", "united"},     {"DL", "delta"},      {"NW", "northwest"},  {"IB", "iberia"},
    {"TW", "t w a"},      {"AA", "american"},   {"LF", "lufthansa"},  {"QA", "qantas"},
    {"KL", "k l m"},      {"CO", "continental"}, {"US", "u s air"},   {"CH", "cherokee"},
    {"PC", "piper cub"},  {"LR", "lear jet"},   {"GF", "gulfstream"}, {"CS", "cessna"},
};

// Indexed by digit value; digitAt searches it the other way, from word to value.
constexpr const char* DIGITS[10] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// The eight headings as a controller reads them, digit by digit.
struct Course {
    int heading;
    const char* words;
};
// North is spoken as "three six zero" but stored as heading 0.
constexpr Course COURSES[] = {
    {45, "zero four five"},   {90, "zero nine zero"},   {135, "one three five"}, {180, "one eight zero"},
    {225, "two two five"},    {270, "two seven zero"},  {315, "three one five"}, {0, "three six zero"},
};

// Place names of the game's airports the pronouncing dictionary does not have.
constexpr std::pair<const char*, const char*> PLACE_PHONES[] = {
    {"barkway", "B AA R K W EY"},        {"biggin", "B IH G IH N"},
    {"bovingdon", "B AA V IH NG D AH N"}, {"brookmans", "B R UH K M AH N Z"},
    {"calverton", "K AE L V ER T AH N"}, {"detling", "D EH T L IH NG"},
    {"jeffco", "JH EH F K OW"},          {"kremmling", "K R EH M L IH NG"},
    {"lambourne", "L AE M B ER N"},      {"midhurst", "M IH D HH ER S T"},
    {"ockham", "AA K AH M"},             {"pahokee", "P AH HH OW K IY"},
    {"robbinsville", "R AA B IH N Z V IH L"}, {"toccoa", "T AA K OW AH"},
};

// Ways the orders' words are said that the dictionary lacks: as a synthesised or hurried
// voice says them, "niner" as some say it, and "hold" at the end of an order with its d let
// go into the pause (a third of such orders were asked again without these).
constexpr std::pair<const char*, const char*> VARIANT_PHONES[] = {
    {"descend(2)", "D IY S EH N D"}, {"descend(3)", "D AH S EH N D"}, {"niner(2)", "N AY N AH"},
    {"lufthansa(2)", "L UH F T HH AA N Z AH"}, {"iberia(2)", "IY B IH R IY AH"}, {"heading(2)", "HH EH D IH N"},
    {"increase(2)", "IH N K R IY Z"}, {"maintain(2)", "M AH N T EY N"}, {"hold(2)", "HH OW L JH"},
    {"hold(3)", "HH OW JH"},
};

std::string lower(const std::string& s) {
    std::string out;
    for (char c : s) out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// A recognised word without its pronunciation's number: "two(2)" -> "two".
std::string withoutVariant(std::string w) {
    if (const size_t paren = w.find('('); paren != std::string::npos) w.resize(paren);
    return w;
}

// A recognised word in the parser's terms: alternative pronunciations and fillers dropped,
// "niner" read as "nine". Empty for a filler.
std::string normalWord(const std::string& word) {
    if (isFiller(word)) return {};
    const std::string w = lower(withoutVariant(word));
    return w == "niner" ? "nine" : w;
}

// The grammar's form of normalised words: "nine" may also be said "niner".
std::string grammarWords(const std::string& words) {
    std::string out;
    for (const std::string& w : splitWords(words)) {
        if (!out.empty()) out += ' ';
        // Only the grammar offers both forms, since normalWord folds "niner" back: "zero nine
        // zero" becomes "zero (nine | niner) zero".
        out += w == "nine" ? "(nine | niner)" : w;
    }
    return out;
}

// The length is bounded by the field's width because a name that fills its array may have no
// terminating zero.
std::string field(const char* text, size_t width) { return std::string(text, strnlen(text, width)); }

// Letters and digits spelled out: "BKY" -> "b k y", "22L" -> "two two l".
std::string spelled(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (!out.empty()) out += ' ';
        if (std::isdigit(static_cast<unsigned char>(c))) out += DIGITS[c - '0'];
        else if (std::isalpha(static_cast<unsigned char>(c))) out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// "UA234H" -> {"UA234", "united two three four", heavy}; false for a sign of no airline of
// the game or without two or three digits 1..9.
bool spokenCallSign(const std::string& sign, SpokenCallSign& out) {
    if (sign.size() < 4) return false;
    out = {};
    out.words = airlineWords(sign.substr(0, 2));
    if (out.words.empty()) return false;
    size_t end = sign.size();
    out.heavy = sign[end - 1] == 'H';
    if (out.heavy) --end;
    if (end - 2 < 2 || end - 2 > 3) return false;
    for (size_t i = 2; i < end; ++i) {
        if (sign[i] < '1' || sign[i] > '9') return false;
        out.words += std::string(" ") + DIGITS[sign[i] - '0'];
    }
    out.sign = sign.substr(0, end);
    return true;
}

// "22L" -> "two two left"; false for a designator that is not digits and one side letter.
bool runwayWords(const std::string& name, std::string& out) {
    // On false, `out` may hold a partly converted name, so the caller must overwrite it, as
    // phraseBookFor does with the spelled form.
    out.clear();
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (!out.empty()) out += ' ';
        if (std::isdigit(static_cast<unsigned char>(c))) out += DIGITS[c - '0'];
        else if (i + 1 == name.size() && (c == 'L' || c == 'R' || c == 'C'))
            out += c == 'L' ? "left" : c == 'R' ? "right" : "center";
        else return false;
    }
    return !out.empty();
}

const char* placePhones(const std::string& word) {
    for (const auto& [w, phones] : PLACE_PHONES)
        if (word == w) return phones;
    return nullptr;
}

// A VOR's long name as words the recogniser can hear, adding the game's own phones for a
// place the dictionary lacks; empty when some word has neither.
std::string placeWords(const std::string& longName, KnowsWord knows, void* context, PhraseBook& book) {
    // Anything but letters and apostrophes becomes a space, so a hyphenated name splits into words
    // that can be looked up one by one.
    std::string cleaned;
    for (char c : lower(longName)) cleaned += (std::isalpha(static_cast<unsigned char>(c)) || c == '\'') ? c : ' ';
    std::string out;
    for (const std::string& w : splitWords(cleaned)) {
        // With no `knows` function each word counts as known and no phones are added.
        if (knows && !knows(w, context)) {
            const char* phones = placePhones(w);
            if (!phones) return {};
            // Two places may share a word, and its phones are listed once in the book.
            bool have = false;
            for (const auto& extra : book.extraWords) have = have || extra.first == w;
            if (!have) book.extraWords.emplace_back(w, phones);
        }
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

// Reads words[at..] against a phrase of normalised words; advances `at` on a match.
bool take(const std::vector<std::string>& words, size_t& at, const std::string& phrase) {
    const std::vector<std::string> want = splitWords(phrase);
    // An empty phrase never matches, so success always means that `at` has moved. On failure `at`
    // is untouched, which lets callers try alternatives one after another.
    if (want.empty() || at + want.size() > words.size()) return false;
    for (size_t i = 0; i < want.size(); ++i)
        if (words[at + i] != want[i]) return false;
    at += want.size();
    return true;
}

// Of `spoken` (things with `words`), the one whose words match the most of words[at..];
// advances `at` past it. Null when none matches.
template <typename Spoken>
const Spoken* longestAt(const std::vector<std::string>& words, size_t& at, const std::vector<Spoken>& spoken) {
    const Spoken* best = nullptr;
    size_t bestEnd = at;
    for (const Spoken& s : spoken) {
        size_t j = at;
        if (take(words, j, s.words) && j > bestEnd) {
            best = &s;
            bestEnd = j;
        }
    }
    at = bestEnd;
    return best;
}

// Gives -1 past the end or for a word that is no digit. "zero" gives 0, which both callers refuse
// by asking for at least 1.
int digitAt(const std::vector<std::string>& words, size_t at) {
    if (at >= words.size()) return -1;
    for (int d = 0; d < 10; ++d)
        if (words[at] == DIGITS[d]) return d;
    return -1;
}

// One instruction at words[at..] into `order`; false when there is none, or it repeats a
// field already given or contradicts one.
bool readInstruction(const std::vector<std::string>& words, size_t& at, const PhraseBook& book, HeardOrder& order) {
    size_t i = at;
    if (!take(words, i, "turn left") && !take(words, i, "turn right")) take(words, i, "fly");
    if (take(words, i, "heading")) {
        for (const Course& c : COURSES) {
            if (!take(words, i, c.words)) continue;
            if (order.heading != NOT_HEARD || order.target != NOT_HEARD) return false;
            order.heading = c.heading;
            order.target = -1;
            at = i;
            return true;
        }
        return false;
    }
    i = at;
    if (take(words, i, "climb") || take(words, i, "descend")) take(words, i, "and");
    if (take(words, i, "maintain")) {
        int alt = -1;
        if (take(words, i, "one zero") || take(words, i, "ten")) alt = 10;
        else if (const int d = digitAt(words, i); d >= 1) {
            alt = d;
            ++i;
        }
        if (alt < 0 || !take(words, i, "thousand") || order.alt != NOT_HEARD) return false;
        order.alt = alt;
        at = i;
        return true;
    }
    i = at;
    int speed = NOT_HEARD;
    if (take(words, i, "reduce speed")) speed = -1;
    else if (take(words, i, "increase speed")) speed = 1;
    else if (take(words, i, "resume normal speed") || take(words, i, "normal speed")) speed = 0;
    if (speed != NOT_HEARD) {
        if (order.speed != NOT_HEARD) return false;
        order.speed = speed;
        at = i;
        return true;
    }
    i = at;
    take(words, i, "proceed");
    if (take(words, i, "direct")) {
        // The longest name that matches, so "palm beach" is not read as "palm".
        size_t bestEnd = i;
        const SpokenObject* best = longestAt(words, bestEnd, book.objects);
        if (!best || order.target != NOT_HEARD || order.heading != NOT_HEARD) return false;
        order.target = best->index;
        at = bestEnd;
        return true;
    }
    i = at;
    if (take(words, i, "hold")) {
        if (order.target != NOT_HEARD || order.heading != NOT_HEARD) return false;
        order.target = HEARD_HOLD;
        at = i;
        return true;
    }
    return false;
}

// Any call sign of the game's airlines at words[at..]: two or three digits 1..9, "heavy"
// after it adding the H.
bool readAnySign(const std::vector<std::string>& words, size_t& at, std::string& sign) {
    const Airline* airline = nullptr;
    for (const Airline& a : AIRLINES) {
        if (take(words, at, a.words)) {
            airline = &a;
            break;
        }
    }
    if (!airline) return false;
    sign = airline->code;
    int digits = 0;
    for (int d; digits < 3 && (d = digitAt(words, at)) >= 1; ++at, ++digits) sign += char('0' + d);
    if (digits < 2) return false;
    if (take(words, at, "heavy")) sign += 'H';
    return true;
}

// The shift's plane a call sign not in the shift is one slip of a digit from: the same
// airline and as many digits, one of them another. Null when none is, or more than one.
// In hiss a digit is often heard as another, and a controller means a plane that is there.
const SpokenCallSign* oneDigitFrom(const std::string& sign, const PhraseBook& book) {
    const bool heavy = sign.back() == 'H';
    const std::string bare = heavy ? sign.substr(0, sign.size() - 1) : sign;
    const SpokenCallSign* found = nullptr;
    for (const SpokenCallSign& c : book.callSigns) {
        if (c.sign.size() != bare.size() || c.sign.compare(0, 2, bare, 0, 2) != 0 || (heavy && !c.heavy)) continue;
        int differ = 0;
        for (size_t i = 2; i < bare.size(); ++i) differ += c.sign[i] != bare[i];
        if (differ != 1) continue;
        if (found) return nullptr;
        found = &c;
    }
    return found;
}

// The call sign at words[at..]: one of the shift's (or one slip of a digit from one), or
// without a shift any of the game's airlines.
bool readCallSign(const std::vector<std::string>& words, size_t& at, const PhraseBook& book, std::string& sign) {
    if (book.callSigns.empty()) return readAnySign(words, at, sign);
    const SpokenCallSign* plane = longestAt(words, at, book.callSigns);
    if (plane) {
        // A heavy is the same plane with "heavy" said or left out; on a plane that is none
        // it is no call sign of this shift.
        if (take(words, at, "heavy") && !plane->heavy) return false;
    } else {
        std::string heard;
        if (!readAnySign(words, at, heard) || !(plane = oneDigitFrom(heard, book))) return false;
    }
    sign = plane->heavy ? plane->sign + 'H' : plane->sign;
    return true;
}

std::string number(int v) { return v == NOT_HEARD ? "-" : std::to_string(v); }

}  // namespace

const Garble GARBLE_SOUNDS[] = {
    {"?aa", "AA"}, {"?ae", "AE"}, {"?ah", "AH"}, {"?ao", "AO"}, {"?aw", "AW"}, {"?ay", "AY"}, {"?b", "B"},
    {"?ch", "CH"}, {"?d", "D"},   {"?dh", "DH"}, {"?eh", "EH"}, {"?er", "ER"}, {"?ey", "EY"}, {"?f", "F"},
    {"?g", "G"},   {"?hh", "HH"}, {"?ih", "IH"}, {"?iy", "IY"}, {"?jh", "JH"}, {"?k", "K"},   {"?l", "L"},
    {"?m", "M"},   {"?n", "N"},   {"?ng", "NG"}, {"?ow", "OW"}, {"?oy", "OY"}, {"?p", "P"},   {"?r", "R"},
    {"?s", "S"},   {"?sh", "SH"}, {"?t", "T"},   {"?th", "TH"}, {"?uh", "UH"}, {"?uw", "UW"}, {"?v", "V"},
    {"?w", "W"},   {"?y", "Y"},   {"?z", "Z"},   {"?zh", "ZH"},
};
const int GARBLE_SOUND_COUNT = int(std::size(GARBLE_SOUNDS));

bool isFiller(const std::string& word) {
    return word.empty() || word[0] == '<' || word[0] == '[' || word[0] == '+' || word[0] == '(';
}

std::string airlineWords(const std::string& code) {
    for (const Airline& a : AIRLINES)
        if (code == a.code) return a.words;
    return {};
}

PhraseBook phraseBookFor(const std::vector<std::string>& callSigns, const MapObject* objects, int count,
                         KnowsWord knows, void* context) {
    PhraseBook book;
    for (const auto& [word, phones] : VARIANT_PHONES) book.extraWords.emplace_back(word, phones);
    for (const std::string& sign : callSigns) {
        SpokenCallSign spoken;
        if (!spokenCallSign(sign, spoken)) continue;
        bool have = false;
        for (SpokenCallSign& c : book.callSigns) {
            if (c.sign != spoken.sign) continue;
            c.heavy = c.heavy || spoken.heavy;
            have = true;
        }
        if (!have) book.callSigns.push_back(spoken);
    }
    for (int i = 0; i < count; ++i) {
        const MapObject& o = objects[i];
        const std::string name = field(o.name, sizeof o.name);
        std::string words;
        if (o.isRunway) {
            if (runwayWords(name, words)) words = "runway " + words;
            else words = "runway " + spelled(name);
        } else {
            words = placeWords(field(o.longName, sizeof o.longName), knows, context, book);
            if (words.empty()) words = spelled(name);
        }
        if (words.empty()) continue;
        bool taken = false;
        for (const SpokenObject& s : book.objects) taken = taken || s.words == words;
        if (!taken) book.objects.push_back({i, words});
    }
    return book;
}

std::string grammarFor(const PhraseBook& book) {
    std::string g = "#JSGF V1.0;\ngrammar orders;\n";
    g += "public <utterance> = <order>;\n";
    // After a call sign, bare sounds may stand for talk that is no instruction ("... go
    // around", "... squawk seven seven zero zero"): heard as such it is asked again, where
    // otherwise the nearest instruction would be heard. Three sounds at least, so that the
    // hiss of a pause is no talk, each weighed down so that a real instruction still wins.
    g += "<order> = <callsign> ( <instructions> | cleared for takeoff | say again | <talk> );\n";
    g += "<talk> = <sound> <sound> <sound>+;\n<sound> = ";
    for (int i = 0; i < GARBLE_SOUND_COUNT; ++i)
        g += std::string(i ? " | " : "") + "/" + TALK_SOUND_WEIGHT + "/ " + GARBLE_SOUNDS[i].word;
    g += ";\n";
    // Without a shift any call sign of the game's airlines; with one its own call signs, and
    // any other weighed down, so that a plane not in the shift is heard as such and asked
    // again where otherwise the nearest of the shift's would be heard. (The recogniser weighs
    // words, not rules: the weight is on each airline's first word.)
    g += "<callsign> = ";
    std::string airlineWeight;
    if (!book.callSigns.empty()) {
        for (const SpokenCallSign& c : book.callSigns)
            g += "(" + grammarWords(c.words) + (c.heavy ? " [heavy])" : ")") + " | ";
        airlineWeight = std::string("/") + OTHER_SIGN_WEIGHT + "/ ";
    }
    g += "<airline> <digit> <digit> [<digit>] [heavy];\n<airline> = ";
    for (size_t i = 0; i < std::size(AIRLINES); ++i)
        g += std::string(i ? " | " : "") + airlineWeight + AIRLINES[i].words;
    g += ";\n<digit> = one | two | three | four | five | six | seven | eight | nine | niner;\n";
    // One to three instructions of different kinds, in any order: a way to go (a heading,
    // a place or the hold), an altitude, a speed.
    g += "<instructions> = <way> [[and] <altitude> [[and] <speed>] | [and] <speed> [[and] <altitude>]]\n"
         "  | <altitude> [[and] <way> [[and] <speed>] | [and] <speed> [[and] <way>]]\n"
         "  | <speed> [[and] <way> [[and] <altitude>] | [and] <altitude> [[and] <way>]];\n";
    g += "<way> = <heading> | hold";
    if (!book.objects.empty()) g += " | <direct>";
    g += ";\n<heading> = [turn (left | right) | fly] heading <course>;\n<course> = ";
    for (size_t i = 0; i < std::size(COURSES); ++i) g += std::string(i ? " | " : "") + grammarWords(COURSES[i].words);
    // Courses and flight levels the game does not fly are heard for what they are, to be
    // asked again, where otherwise the nearest of its own would be flown. Controllers give
    // headings in steps of ten degrees (with the fives too, "zero four five" was heard as
    // "zero five five").
    const std::string unflown = std::string(" | /") + UNFLOWN_WEIGHT + "/ ";
    g += unflown + "zero <figure> zero" + unflown + "one <figure> zero" + unflown + "two <figure> zero" + unflown +
         "three (zero | one | two | three | four | five) zero";
    g += ";\n<figure> = zero | <digit>;\n";
    g += "<altitude> = [(climb | descend) [and]] maintain ((<digit> | one zero | ten) thousand" + unflown +
         "flight level <figure> <figure> <figure>);\n";
    g += "<speed> = reduce speed | increase speed | [resume] normal speed;\n";
    if (!book.objects.empty()) {
        g += "<direct> = [proceed] direct <place>;\n<place> = ";
        for (size_t i = 0; i < book.objects.size(); ++i)
            g += std::string(i ? " | " : "") + grammarWords(book.objects[i].words);
        g += ";\n";
    }
    return g;
}

std::string garbleGrammar() {
    std::string g = "#JSGF V1.0;\ngrammar garble;\npublic <garble> = <sound>+;\n<sound> = ";
    for (int i = 0; i < GARBLE_SOUND_COUNT; ++i) g += std::string(i ? " | " : "") + GARBLE_SOUNDS[i].word;
    return g + ";\n";
}

HeardOrder readPhrase(const std::string& text, const PhraseBook& book) {
    std::vector<std::string> words;
    for (const std::string& raw : splitWords(text))
        if (std::string w = normalWord(raw); !w.empty()) words.push_back(w);

    HeardOrder order;
    size_t at = 0;
    std::string sign;
    if (!readCallSign(words, at, book, sign)) return {};
    order.callSign = sign;
    order.callSignWords = int(at);

    if (take(words, at, "cleared for takeoff")) {
        order.takeoff = true;
    } else {
        int given = 0;
        while (at < words.size()) {
            if (given > 0) take(words, at, "and");
            if (!readInstruction(words, at, book, order)) return {};
            ++given;
        }
        if (given == 0) return {};  // a call sign alone, or "say again"
    }
    if (at != words.size()) return {};
    order.understood = true;
    return order;
}

std::string lineHeard(const std::string& words) {
    std::string line;
    bool sounds = false;  // the last word shown was a run of bare sounds
    for (std::string w : splitWords(words)) {
        if (isFiller(w)) continue;
        if (w[0] == '?') {
            if (!sounds) line += line.empty() ? "..." : " ...";
            sounds = true;
            continue;
        }
        sounds = false;
        w = withoutVariant(w);
        if (w.size() == 1 || line.empty()) w[0] = char(std::toupper(static_cast<unsigned char>(w[0])));
        line += (line.empty() ? "" : " ") + w;
    }
    return line.empty() ? "(not heard)" : line;
}

std::string orderLine(const HeardOrder& o) {
    if (!o.understood) return "SAY AGAIN";
    if (o.takeoff) return o.callSign + " TAKEOFF";
    const std::string target = o.target == HEARD_HOLD ? "HOLD" : number(o.target);
    // Fields not heard print as "-": "delta one two climb and maintain five thousand" gives "DL12
    // EXEC 5 - - -", in the order altitude, heading, speed, target.
    return o.callSign + " EXEC " + number(o.alt) + " " + number(o.heading) + " " + number(o.speed) + " " + target;
}
