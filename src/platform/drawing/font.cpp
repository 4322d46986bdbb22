// Fonts through fontconfig (choosing the file) and FreeType (metrics and glyphs).
//
// Implements: face-name mapping to the machine's fonts, bold and italic faces, the two
// height conventions, 96 dpi metrics, hinted anti-aliased glyphs cached per font, sharing of
// identical fonts. Leaves out: synthesised bold or italic (the real faces are used), kerning
// (the game's layouts were made without it), character sets other than Windows-1252.
#include "platform/drawing/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <strings.h>
#include <unordered_map>
#include <utility>

#include "platform/drawing/text.h"

namespace plat {

namespace {

FT_Library freetype() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

// The families to try for a face the game names, best first. Faces the machine is unlikely
// to have go to the metric-compatible families; the old bitmap dialog faces go to the
// plain sans.
std::vector<std::string> candidates(const FontSpec& spec) {
    struct Alias {
        const char* face;
        std::vector<std::string> families;
    };
    static const Alias aliases[] = {
        {"Arial", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"Helvetica", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"Courier New", {"Liberation Mono", "Cousine", "DejaVu Sans Mono"}},
        {"Courier", {"Liberation Mono", "Cousine", "DejaVu Sans Mono"}},
        {"Times New Roman", {"Liberation Serif", "Tinos", "DejaVu Serif"}},
        {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
        {"MS Shell Dlg", {"Liberation Sans", "DejaVu Sans"}},
        {"Small Fonts", {"Liberation Sans", "DejaVu Sans"}},
        {"System", {"Liberation Sans", "DejaVu Sans"}},
    };
    for (const Alias& a : aliases)
        if (strcasecmp(a.face, spec.face.c_str()) == 0) return a.families;
    std::vector<std::string> out;
    if (!spec.face.empty()) out.push_back(spec.face);
    const int family = spec.pitchAndFamily & 0xF0, pitch = spec.pitchAndFamily & 3;
    if (family == FF_MODERN || pitch == FIXED_PITCH) {
        out.insert(out.end(), {"Liberation Mono", "DejaVu Sans Mono"});
    } else if (family == FF_ROMAN) {
        out.insert(out.end(), {"Liberation Serif", "DejaVu Serif"});
    } else {
        out.insert(out.end(), {"Liberation Sans", "DejaVu Sans"});
    }
    return out;
}

struct Match {
    std::string file, family;
    int index = 0;
};

// Asks fontconfig for `family` in the asked-for weight and slant. `exact` demands the family
// itself rather than fontconfig's nearest substitute.
bool matchFamily(const std::string& family, const FontSpec& spec, bool exact, Match& out) {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = FcInit() == FcTrue;
        // Hand fontconfig's caches back at exit so leak checkers see a clean program.
        if (ready) std::atexit(FcFini);
    });
    if (!ready) return false;
    FcPattern* pat = FcPatternCreate();
    if (!pat) return false;
    if (!family.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, spec.weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!found) return false;
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    int index = 0;
    bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        if (FcPatternGetString(found, FC_FAMILY, 0, &fam) != FcResultMatch) fam = nullptr;
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        const std::string got = fam ? reinterpret_cast<const char*>(fam) : "";
        ok = !exact || strcasecmp(got.c_str(), family.c_str()) == 0;
        if (ok) out = {reinterpret_cast<const char*>(file), got, index};
    }
    FcPatternDestroy(found);
    return ok;
}

// Every scalable font file fontconfig knows, for the last resort.
std::vector<Match> allScalable() {
    std::vector<Match> out;
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_SCALABLE, nullptr);
    FcFontSet* set = pat && os ? FcFontList(nullptr, pat, os) : nullptr;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            FcChar8* fam = nullptr;
            FcBool scalable = FcFalse;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
            FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable);
            if (!scalable) continue;
            FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam);
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            out.push_back({reinterpret_cast<const char*>(file), fam ? reinterpret_cast<const char*>(fam) : "", index});
        }
        FcFontSetDestroy(set);
    }
    if (os) FcObjectSetDestroy(os);
    if (pat) FcPatternDestroy(pat);
    return out;
}

}  // namespace

struct Font::Impl {
    FT_Face face = nullptr;
    int underlinePos = 1, underlineThickness = 1;  // below the baseline, pixels
    mutable std::unordered_map<char32_t, Glyph> cache;
    mutable const Glyph* byByte[256] = {};
    Glyph blank;

    ~Impl() {
        if (face) FT_Done_Face(face);
    }

    Glyph render(char32_t cp) const {
        Glyph g;
        // Control characters take no room and leave no ink (the font's box for a missing
        // glyph would show up wherever a tab or line break slips into a label).
        if (!face || cp < 0x20 || cp == 0x7F) return g;
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        // The autohinter snaps stems to whole pixels across as well as down; the fonts'
        // own instructions leave 11-pixel labels smeared over two columns.
        if (FT_Load_Glyph(face, index, FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_NORMAL) != 0) return g;
        g.advance = int((face->glyph->advance.x + 32) >> 6);
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
        const FT_Bitmap& bm = face->glyph->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
        g.width = int(bm.width);
        g.rows = int(bm.rows);
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        g.coverage.resize(size_t(g.width) * g.rows);
        for (int y = 0; y < g.rows; ++y)
            std::memcpy(g.coverage.data() + size_t(y) * g.width, bm.buffer + ptrdiff_t(y) * bm.pitch, size_t(g.width));
        return g;
    }
};

Font::Font(const FontSpec& spec) : spec_(spec), impl_(std::make_unique<Impl>()) {
    FT_Library lib = freetype();
    auto open = [&](const Match& m) {
        if (!lib) return false;
        FT_Face face = nullptr;
        if (FT_New_Face(lib, m.file.c_str(), m.index, &face) != 0) return false;
        if (!FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            return false;
        }
        impl_->face = face;
        path_ = m.file;
        family_ = m.family;
        return true;
    };
    bool opened = false;
    const auto families = candidates(spec);
    for (const auto& fam : families) {
        Match m;
        if (matchFamily(fam, spec, true, m) && open(m)) {
            opened = true;
            break;
        }
    }
    if (!opened) {
        Match m;
        opened = matchFamily(families.empty() ? std::string() : families.back(), spec, false, m) && open(m);
    }
    if (!opened)
        for (const Match& m : allScalable())
            if (open(m)) {
                opened = true;
                break;
            }
    if (!opened) return;

    FT_Face face = impl_->face;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    const double upem = face->units_per_EM ? face->units_per_EM : 2048;
    // The cell is what the Windows metrics of the face give (winAscent, winDescent), which
    // is where our layouts' line heights come from; other fonts use their own ascender.
    double ascUnits = face->ascender, descUnits = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            ascUnits = os2->usWinAscent;
            descUnits = os2->usWinDescent;
        }
    }
    if (ascUnits + descUnits <= 0) ascUnits = upem * 0.9, descUnits = upem * 0.2;
    double em;
    int ascent, descent;
    if (spec.height > 0) {
        // Cell height: the whole line is `height` pixels.
        em = spec.height * upem / (ascUnits + descUnits);
        ascent = int(std::lround(spec.height * ascUnits / (ascUnits + descUnits)));
        descent = spec.height - ascent;
    } else {
        // Character height (or the default): the em square is that many pixels.
        em = spec.height < 0 ? -spec.height : 12;
        ascent = int(std::lround(em * ascUnits / upem));
        descent = int(std::lround(em * descUnits / upem));
    }
    const FT_F26Dot6 size = FT_F26Dot6(std::lround(em * 64));
    FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(size, 64), 72, 72);
    metrics_.ascent = ascent;
    metrics_.descent = descent;
    metrics_.height = ascent + descent;
    metrics_.internalLeading = std::max(0, metrics_.height - int(std::lround(em)));
    metrics_.externalLeading = 0;
    const Glyph x = impl_->render(U'x');
    metrics_.aveCharWidth = x.advance;
    if (spec.width > 0 && x.advance > 0 && spec.width != x.advance) {
        // A width asked for stretches the glyphs sideways to it.
        const FT_F26Dot6 wsize = FT_F26Dot6(std::lround(em * 64 * spec.width / x.advance));
        FT_Set_Char_Size(face, std::max<FT_F26Dot6>(wsize, 64), std::max<FT_F26Dot6>(size, 64), 72, 72);
        metrics_.aveCharWidth = impl_->render(U'x').advance;
    }
    metrics_.maxCharWidth = int((face->size->metrics.max_advance + 63) >> 6);
    const double scale = em / upem;
    impl_->underlinePos = std::max(1, int(std::lround(-face->underline_position * scale)));
    impl_->underlineThickness = std::max(1, int(std::lround(face->underline_thickness * scale)));
}

Font::~Font() = default;

std::shared_ptr<Font> Font::create(const FontSpec& spec) {
    static std::mutex mutex;
    static std::vector<std::pair<FontSpec, std::weak_ptr<Font>>> made;
    std::lock_guard lock(mutex);
    for (auto it = made.begin(); it != made.end();) {
        if (it->second.expired()) {
            it = made.erase(it);
            continue;
        }
        if (it->first == spec) return it->second.lock();
        ++it;
    }
    std::shared_ptr<Font> font(new Font(spec));
    made.emplace_back(spec, font);
    return font;
}

std::shared_ptr<Font> Font::create(std::string_view face, int height, int weight, bool italic, int pitchAndFamily) {
    FontSpec spec;
    spec.face = std::string(face);
    spec.height = height;
    spec.weight = weight;
    spec.italic = italic;
    spec.pitchAndFamily = pitchAndFamily;
    return create(spec);
}

std::shared_ptr<Font> Font::standard() {
    static const std::shared_ptr<Font> font = create("MS Sans Serif", -11, FW_NORMAL, false, VARIABLE_PITCH | FF_SWISS);
    return font;
}

const Glyph& Font::glyph(char32_t cp) const {
    if (!impl_->face) return impl_->blank;
    auto it = impl_->cache.find(cp);
    if (it == impl_->cache.end()) it = impl_->cache.emplace(cp, impl_->render(cp)).first;
    return it->second;
}

const Glyph& Font::glyphOf(uint8_t byte) const {
    const Glyph*& slot = impl_->byByte[byte];
    if (!slot) slot = &glyph(cp1252ToUnicode(byte));
    return *slot;
}

TextExtent Font::measure(std::string_view text) const {
    int w = 0;
    for (char c : text) w += advance(uint8_t(c));
    return {w, metrics_.height};
}

size_t Font::rasterisedCount() const { return impl_->cache.size(); }

int Font::underlineOffset() const { return impl_->underlinePos; }
int Font::underlineThickness() const { return impl_->underlineThickness; }

}  // namespace plat
