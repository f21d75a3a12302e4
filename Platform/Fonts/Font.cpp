/*
 * Turns a font name or a font file into a FreeType face and answers metrics, outlines and grey
 * bitmaps from it. A name passes through the match cache and fontconfig to a file and face index,
 * which MakeAt serves from the idle faces or opens anew; MakeFromFile skips the look-up. Finding,
 * opening and closing faces runs under one library lock, while glyph loads run under a lock of
 * their own per font. Glyphs are loaded in font units and multiplied by the font's scale, so an
 * open face is not tied to a point size. The listing functions at the end need fontconfig alone.
 */
#include "Platform/Fonts/Font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_BBOX_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <strings.h>
#include <sys/stat.h>

namespace QorPlatform::Fonts {
// Where a face lives, and the names it answers to.
struct FaceLocation {
    std::string file;
    // Selects the face inside a file that holds several; it goes to FT_New_Face unchanged and is
    // part of the key for idle faces.
    int index = 0;
    std::string family;
    // Stays empty for a font made by MakeFromFile, where DisplayName falls back to the family.
    std::string fullName;
};

namespace {

// FreeType's library and fontconfig's configuration are shared by every face; their
// set-up and face creation are serialised here.
std::mutex& LibraryLock()
{
    // Not recursive: the helpers below expect the caller to hold it and do not take it themselves.
    // ~Impl does take it, so a font must not be released by code that holds it.
    static std::mutex lock;
    return lock;
}

FT_Library Library()
{
    // Initialised once; a failure is kept as null and not tried again, so callers test the result
    // before making a face.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            lib = nullptr;
        return lib;
    }();
    return library;
}

bool InitFontconfig()
{
    static const bool ok = FcInit() == FcTrue;
    return ok;
}

std::string PatternString(FcPattern* pattern, const char* object, int index = 0)
{
    // The string belongs to the pattern. Returning a std::string copies it, so the result outlives
    // FcPatternDestroy. A missing object, another type or an index past the last value gives an
    // empty string.
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch || !value)
        return {};
    return reinterpret_cast<const char*>(value);
}

bool SameName(const std::string& a, const std::string& b)
{
    // An empty name matches nothing, not even another empty one.
    return !a.empty() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

bool FontHasFamily(FcPattern* font, const std::string& family)
{
    // A face can list several family names, so all are tried; the empty string PatternString gives
    // past the last one ends the loop.
    for (int i = 0;; ++i) {
        std::string f = PatternString(font, FC_FAMILY, i);
        if (f.empty())
            return false;
        if (SameName(f, family))
            return true;
    }
}

FaceLocation LocationOf(FcPattern* font)
{
    FaceLocation loc;
    loc.file = PatternString(font, FC_FILE);
    int index = 0;
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch)
        loc.index = index;
    loc.family = PatternString(font, FC_FAMILY);
    loc.fullName = PatternString(font, FC_FULLNAME);
    return loc;
}

// The family match, accepted only when the face carries the name or one of the aliases
// the configuration binds strongly in its place; the weakly bound defaults that follow
// would give some face for any name.
bool MatchFamily(const std::string& name, FaceLocation& out)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return false;
    // Values added this way are bound strongly, so the requested name itself passes the binding
    // test below along with its strong aliases.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have run: the first adds the configured aliases to
    // the pattern, the second fills in what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    bool ok = false;
    if (font) {
        FcValue value;
        FcValueBinding binding = FcValueBindingWeak;
        // Walks the family list of the substituted pattern, not of the font found. If a rule binds
        // B strongly in place of A, a request for A is accepted when the face carries A or B. The
        // value belongs to the pattern and is not freed here.
        for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
            if (binding == FcValueBindingWeak || value.type != FcTypeString)
                continue;
            if (FontHasFamily(font, reinterpret_cast<const char*>(value.u.s))) {
                ok = true;
                break;
            }
        }
        if (ok)
            out = LocationOf(font);
        // LocationOf has copied its strings by now, so the match can go. `out` is written on
        // success only, which lets MatchName pass the same object to the next matcher.
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pattern);
    return ok;
}

// A face named by its full or PostScript name.
bool MatchExactName(const std::string& name, FaceLocation& out)
{
    // The PostScript name is tried first, so it wins when another face has the same text as its
    // full name.
    for (const char* object : {FC_POSTSCRIPT_NAME, FC_FULLNAME}) {
        FcPattern* pattern = FcPatternCreate();
        if (!pattern)
            return false;
        FcPatternAddString(pattern, object, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_FULLNAME, nullptr);
        // Listing, unlike matching, makes no substitutions, so a name no face carries gives an
        // empty set instead of a nearest face. Scalability is not asked for here; MakeAt turns
        // down a face without it.
        FcFontSet* set = objects ? FcFontList(nullptr, pattern, objects) : nullptr;
        bool ok = set && set->nfont > 0;
        if (ok)
            out = LocationOf(set->fonts[0]);
        if (set)
            FcFontSetDestroy(set);
        if (objects)
            FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        if (ok)
            return true;
    }
    return false;
}

// Carried through FreeType's callbacks while a text is decomposed. `pen` is the origin of the
// current glyph in points, `scale` is points per font unit, and `start` is meaningful only while
// `open` is true.
struct DecomposeState {
    std::vector<OutlineElement>* out;
    double scale;
    Point pen;
    Point start;
    bool open = false;
};

Point ToPoint(const FT_Vector* v, const DecomposeState& s)
{
    // With a scale of 0.01 and the pen at x = 6, a font x of 500 becomes 6 + 5 = 11 points.
    return Point{s.pen.x + double(v->x) * s.scale, s.pen.y + double(v->y) * s.scale};
}

// FreeType has no callback for the end of a contour, so the close is added when the next contour
// begins and once more after each glyph. Clearing `open` keeps a second call from adding another
// close.
void CloseContour(DecomposeState& s)
{
    if (!s.open)
        return;
    OutlineElement e;
    e.kind = OutlineElementKind::Close;
    e.points[0] = s.start;
    s.out->push_back(e);
    s.open = false;
}

int OnMove(const FT_Vector* to, void* user)
{
    auto& s = *static_cast<DecomposeState*>(user);
    // Must come before `start` is overwritten, since the close element carries the start of the
    // previous contour.
    CloseContour(s);
    OutlineElement e;
    e.kind = OutlineElementKind::MoveTo;
    e.points[0] = ToPoint(to, s);
    s.start = e.points[0];
    s.open = true;
    s.out->push_back(e);
    // Zero tells FreeType to go on; any other value would stop the decomposition.
    return 0;
}

int OnLine(const FT_Vector* to, void* user)
{
    auto& s = *static_cast<DecomposeState*>(user);
    OutlineElement e;
    e.kind = OutlineElementKind::LineTo;
    e.points[0] = ToPoint(to, s);
    s.out->push_back(e);
    return 0;
}

int OnConic(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto& s = *static_cast<DecomposeState*>(user);
    OutlineElement e;
    // Conics are passed on as they are, not raised to cubics, so consumers must handle both kinds.
    e.kind = OutlineElementKind::ConicTo;
    e.points[0] = ToPoint(control, s);
    e.points[1] = ToPoint(to, s);
    s.out->push_back(e);
    return 0;
}

int OnCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto& s = *static_cast<DecomposeState*>(user);
    OutlineElement e;
    e.kind = OutlineElementKind::CubicTo;
    e.points[0] = ToPoint(c1, s);
    e.points[1] = ToPoint(c2, s);
    e.points[2] = ToPoint(to, s);
    s.out->push_back(e);
    return 0;
}

} // namespace

int OutlineElement::PointCount() const
{
    switch (kind) {
    case OutlineElementKind::ConicTo:
        return 2;
    case OutlineElementKind::CubicTo:
        return 3;
    default:
        // Covers moves, lines and closes; a close counts its contour's start point.
        return 1;
    }
}

namespace {

// What a face file was when a face was made from it: a face is reused only while the
// file is unchanged.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const std::string& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return std::nullopt;
    // Seconds and nanoseconds are joined into one 64-bit count: 2 s and 5 ns give 2000000005.
    return FileStamp{st.st_dev, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Faces no font uses any more, kept for the next Make of the same face: making a face
// parses the file's tables under the library lock, and runs that make many fonts of one
// face from parallel tasks were serialised on it. A face holds nothing of its last user
// (glyphs load unscaled into its slot), so a reused face answers as a new one. Guarded
// by the library lock; the oldest faces are closed beyond the limit.
constexpr size_t kMaxIdleFaces = 32;

struct IdleFace {
    FT_Face face = nullptr;
    std::string file;
    int index = 0;
    FileStamp stamp;
};

// Never destroyed: fonts released while the program ends still return their faces.
std::deque<IdleFace>& IdleFaces()
{
    static auto* faces = new std::deque<IdleFace>;
    return *faces;
}

// An idle face of that file and index made from the file as it is now, or null. Faces
// of an earlier state of the file are closed.
FT_Face TakeIdleFace(const std::string& file, int index, const FileStamp& stamp)
{
    auto& faces = IdleFaces();
    FT_Face found = nullptr;
    // Runs from the newest entry back. Erasing from a deque invalidates iterators, so the loop
    // goes on from the one erase returns, and the decrement then reaches the entry before it.
    for (auto it = faces.end(); it != faces.begin();) {
        --it;
        if (it->index != index || it->file != file)
            continue;
        if (it->stamp == stamp) {
            // Further current faces of the same file stay idle for other fonts; the scan goes on
            // only to close outdated ones.
            if (found)
                continue;
            found = it->face;
        } else {
            FT_Done_Face(it->face);
        }
        // Reached both for the face handed out and for one just closed, so the list never keeps a
        // face that someone else owns or that is gone.
        it = faces.erase(it);
    }
    return found;
}

void ReturnIdleFace(IdleFace idle)
{
    auto& faces = IdleFaces();
    faces.push_back(std::move(idle));
    // New entries join at the back, so the front is the one idle longest: a 33rd face closes the
    // first.
    while (faces.size() > kMaxIdleFaces) {
        FT_Done_Face(faces.front().face);
        faces.pop_front();
    }
}

} // namespace

struct CFont::Impl {
    FT_Face face = nullptr;
    FaceLocation location;
    // Set when the face may be reused by a later font.
    std::optional<FileStamp> stamp;
    double scale = 0; // points per font unit
    // Guards the face's single glyph slot, which every load overwrites. It is separate from the
    // mutex Lock() hands out, so a caller holding that one can still call the queries without
    // blocking itself.
    mutable std::mutex faceLock;

    ~Impl()
    {
        // Null after a failed open; there is nothing to give back, and the library lock is not
        // needed.
        if (!face)
            return;
        std::lock_guard<std::mutex> guard(LibraryLock());
        if (stamp)
            ReturnIdleFace(IdleFace{face, location.file, location.index, *stamp});
        else
            FT_Done_Face(face);
    }

    // The glyph's unscaled outline in the slot; false for a glyph without one.
    bool LoadOutline(uint32_t glyph) const
    {
        // Unscaled loading needs no size set on the face and leaves coordinates in font units. The
        // caller holds faceLock and keeps it until it has finished with the slot.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return false;
        return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
    }

    double AdvanceUnits(uint32_t glyph) const
    {
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return 0;
        // In font units, like the outline; a glyph that fails to load counts as zero width.
        return double(face->glyph->advance.x);
    }
};

CFont::CFont(std::unique_ptr<Impl> impl, double pointSize) : m_impl(std::move(impl)), m_pointSize(pointSize) {}

CFont::~CFont() = default;

namespace {

// The face each name was matched to (or none), so that a run that makes many
// characters of one font asks fontconfig once: its match is the costly part of
// Make and runs under the library lock. Guarded by that lock; emptied when a font
// file is added.
std::map<std::string, std::optional<FaceLocation>>& MatchCache()
{
    // Keyed by the name exactly as requested, so two spellings that differ in case take two
    // entries even if they lead to one face.
    static std::map<std::string, std::optional<FaceLocation>> cache;
    return cache;
}

std::optional<FaceLocation> MatchName(const std::string& nameUtf8)
{
    auto& cache = MatchCache();
    // A stored nullopt is an answer too: a name that matched nothing is not looked up again until
    // the cache is emptied.
    if (auto it = cache.find(nameUtf8); it != cache.end())
        return it->second;
    FaceLocation location;
    std::optional<FaceLocation> found;
    // Family names take precedence; full and PostScript names are tried only when no family fits.
    if (MatchFamily(nameUtf8, location) || MatchExactName(nameUtf8, location))
        found = location;
    cache.emplace(nameUtf8, found);
    return found;
}

} // namespace

bool CFont::AddFontFile(const std::string& pathUtf8)
{
    std::lock_guard<std::mutex> guard(LibraryLock());
    if (!InitFontconfig())
        return false;
    // Remembered misses must go as well, or a name asked for before its file was added would stay
    // unknown.
    MatchCache().clear();
    return FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(pathUtf8.c_str())) == FcTrue;
}

std::shared_ptr<CFont> CFont::Make(const std::string& nameUtf8, double pointSize)
{
    // The finite test is needed besides the comparison, because NaN <= 0 is false.
    if (nameUtf8.empty() || !std::isfinite(pointSize) || pointSize <= 0)
        return nullptr;
    std::optional<FaceLocation> location;
    {
        std::lock_guard<std::mutex> guard(LibraryLock());
        if (!InitFontconfig() || !Library())
            return nullptr;
        location = MatchName(nameUtf8);
    }
    if (!location)
        return nullptr;
    // Called after the guard's block has ended, since MakeAt locks the same mutex and would
    // otherwise block forever.
    return MakeAt(*location, pointSize);
}

std::shared_ptr<CFont> CFont::MakeAt(const FaceLocation& location, double pointSize)
{
    auto impl = std::make_unique<Impl>();
    impl->location = location;
    // Looked at outside the lock; a file that cannot be looked at gives a face of its own.
    impl->stamp = StampOf(impl->location.file);
    {
        std::lock_guard<std::mutex> guard(LibraryLock());
        // The stamp was taken before the file is opened. If the file changes in between, the face
        // carries the older stamp and a later look-up closes it instead of reusing it.
        if (impl->stamp)
            impl->face = TakeIdleFace(impl->location.file, impl->location.index, *impl->stamp);
        if (!impl->face &&
            FT_New_Face(Library(), impl->location.file.c_str(), impl->location.index, &impl->face) != 0) {
            // Keeps ~Impl from closing a face that was never opened.
            impl->face = nullptr;
            return nullptr;
        }
    }
    // Bitmap-only faces have no outlines to scale, and a zero em would make the division below
    // meaningless. On this return ~Impl gives the face back.
    if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0)
        return nullptr;
    impl->scale = pointSize / double(impl->face->units_per_EM);
    return std::shared_ptr<CFont>(new CFont(std::move(impl), pointSize));
}

std::shared_ptr<CFont> CFont::WithTraits(bool bold, bool italic) const
{
    std::optional<FaceLocation> found;
    {
        std::lock_guard<std::mutex> guard(LibraryLock());
        if (!InitFontconfig() || m_impl->location.family.empty())
            return nullptr;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern)
            return nullptr;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(m_impl->location.family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* font = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        if (font) {
            // These defaults stand when the match lacks a property, so a face that states no
            // weight does not count as bold, nor one without a slant as italic.
            int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(font, FC_SLANT, 0, &slant);
            // The closest face need not have the traits: fontconfig always answers one.
            if (FontHasFamily(font, m_impl->location.family) && (!bold || weight >= FC_WEIGHT_BOLD) &&
                (!italic || slant != FC_SLANT_ROMAN))
                found = LocationOf(font);
            FcPatternDestroy(font);
        }
    }
    // Finding the same file and index means the family offers nothing different, which callers see
    // as null.
    if (!found || (found->file == m_impl->location.file && found->index == m_impl->location.index))
        return nullptr;
    return MakeAt(*found, m_pointSize);
}

std::shared_ptr<CFont> CFont::MakeFromFile(const std::string& pathUtf8, double pointSize)
{
    if (pathUtf8.empty() || !std::isfinite(pointSize) || pointSize <= 0)
        return nullptr;
    // Opening a pipe or a device for FreeType would block or read without end.
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is accepted.
    if (::stat(pathUtf8.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    auto impl = std::make_unique<Impl>();
    // No stamp is set on this path, so ~Impl closes the face rather than keeping it idle.
    impl->location.file = pathUtf8;
    {
        std::lock_guard<std::mutex> guard(LibraryLock());
        if (!Library() || FT_New_Face(Library(), pathUtf8.c_str(), 0, &impl->face) != 0) {
            impl->face = nullptr;
            return nullptr;
        }
    }
    if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0)
        return nullptr;
    if (impl->face->family_name)
        impl->location.family = impl->face->family_name;
    impl->scale = pointSize / double(impl->face->units_per_EM);
    return std::shared_ptr<CFont>(new CFont(std::move(impl), pointSize));
}

// Face-wide metrics are fixed when the face is opened and are not touched by glyph loads, so this
// and the next ones read them without faceLock.
double CFont::Ascender() const { return double(m_impl->face->ascender) * m_impl->scale; }

double CFont::Descender() const { return double(m_impl->face->descender) * m_impl->scale; }

double CFont::FontBoxHeight() const
{
    const FT_BBox& box = m_impl->face->bbox;
    return double(box.yMax - box.yMin) * m_impl->scale;
}

double CFont::LineHeight() const { return double(m_impl->face->height) * m_impl->scale; }

std::string CFont::DisplayName() const
{
    return m_impl->location.fullName.empty() ? m_impl->location.family : m_impl->location.fullName;
}

std::string CFont::FamilyName() const { return m_impl->location.family; }

std::string CFont::FilePath() const { return m_impl->location.file; }

uint32_t CFont::GlyphForCodePoint(char32_t codePoint, bool* valid) const
{
    std::lock_guard<std::mutex> guard(m_impl->faceLock);
    const FT_UInt glyph = FT_Get_Char_Index(m_impl->face, FT_ULong(codePoint));
    // `valid` may be null, as StringSize passes it. Zero is FreeType's answer for an unmapped code
    // point and also the index of the glyph drawn in its place.
    if (valid)
        *valid = glyph != 0;
    return glyph;
}

double CFont::Advance(uint32_t glyph) const
{
    std::lock_guard<std::mutex> guard(m_impl->faceLock);
    return m_impl->AdvanceUnits(glyph) * m_impl->scale;
}

Rect CFont::BoundingBox(uint32_t glyph) const
{
    std::lock_guard<std::mutex> guard(m_impl->faceLock);
    // A space typically loads as an outline with no points, which gets the zero rectangle.
    if (!m_impl->LoadOutline(glyph) || m_impl->face->glyph->outline.n_points == 0)
        return {};
    FT_BBox box{};
    // Measures the curves themselves, not their control points. At a scale of 0.01, x from 50 to
    // 550 and y from -200 to 700 give origin (0.5, -2) and size 5 by 9.
    if (FT_Outline_Get_BBox(&m_impl->face->glyph->outline, &box) != 0)
        return {};
    const double s = m_impl->scale;
    return Rect{Point{double(box.xMin) * s, double(box.yMin) * s},
                Size{double(box.xMax - box.xMin) * s, double(box.yMax - box.yMin) * s}};
}

std::vector<OutlineElement> CFont::Outline(const std::u32string& text) const
{
    std::vector<OutlineElement> out;
    std::lock_guard<std::mutex> guard(m_impl->faceLock);
    // Zeroed, so FreeType's own shift and delta leave the coordinates as they are.
    FT_Outline_Funcs funcs{};
    funcs.move_to = OnMove;
    funcs.line_to = OnLine;
    funcs.conic_to = OnConic;
    funcs.cubic_to = OnCubic;
    DecomposeState state{&out, m_impl->scale, Point{}, Point{}};
    for (char32_t c : text) {
        // Asks FreeType directly: GlyphForCodePoint would lock faceLock again and block. No
        // kerning or shaping is applied; each code point gives one glyph.
        const FT_UInt glyph = FT_Get_Char_Index(m_impl->face, FT_ULong(c));
        if (m_impl->LoadOutline(glyph)) {
            FT_Outline_Decompose(&m_impl->face->glyph->outline, &funcs, &state);
            // The last contour has no following move to close it, and `open` must be false before
            // the next glyph.
            CloseContour(state);
        }
        state.pen.x += double(m_impl->face->glyph->advance.x) * m_impl->scale;
    }
    return out;
}

Size CFont::StringSize(const std::u32string& text) const
{
    double width = 0;
    for (char32_t c : text)
        width += Advance(GlyphForCodePoint(c, nullptr));
    return Size{width, LineHeight()};
}

CoverageImage CFont::Render(const std::u32string& text, Point offset, int width, int height) const
{
    CoverageImage image;
    // The side limit also bounds the allocation: 16384 x 16384 is 268435456 bytes. A refused
    // request returns an image of zero size without pixels.
    if (width <= 0 || height <= 0 || width > kMaxRenderSide || height > kMaxRenderSide || !std::isfinite(offset.x) ||
        !std::isfinite(offset.y))
        return image;
    image.width = width;
    image.height = height;
    image.pixels.assign(size_t(width) * size_t(height), 0);
    FT_Bitmap bitmap{};
    bitmap.rows = unsigned(height);
    bitmap.width = unsigned(width);
    // A positive pitch makes the first row in memory the top one, while outline coordinates keep y
    // up from the bottom. Rows have no padding.
    bitmap.pitch = width;
    // FreeType draws straight into the image's own storage, so the vector must not be resized
    // while glyphs are drawn.
    bitmap.buffer = image.pixels.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;

    std::lock_guard<std::mutex> guard(m_impl->faceLock);
    // 26.6 fixed point for the rasteriser, the scale as 16.16.
    const double toFixed = 64.0 * m_impl->scale;
    // For 12 points and 2048 units per em the factor is 64 * 12 / 2048 = 0.375, stored as 24576; a
    // coordinate of 1024 units becomes 384, which is 6 pixels.
    FT_Matrix matrix{FT_Fixed(std::lround(toFixed * 65536.0)), 0, 0, FT_Fixed(std::lround(toFixed * 65536.0))};
    double penX = 0;
    for (char32_t c : text) {
        const FT_UInt glyph = FT_Get_Char_Index(m_impl->face, FT_ULong(c));
        if (m_impl->LoadOutline(glyph)) {
            FT_Outline* outline = &m_impl->face->glyph->outline;
            // Changes the outline in the slot itself; the next load replaces it, and the slot's
            // advance stays in font units for the pen step below.
            FT_Outline_Transform(outline, &matrix);
            // The pen is kept as a double in points and rounded to 1/64 pixel only here, so
            // rounding errors do not add up along the text.
            FT_Outline_Translate(outline, FT_Pos(std::lround((penX + offset.x) * 64.0)),
                                 FT_Pos(std::lround(offset.y * 64.0)));
            FT_Outline_Get_Bitmap(Library(), outline, &bitmap);
        }
        penX += double(m_impl->face->glyph->advance.x) * m_impl->scale;
    }
    return image;
}

namespace {

bool IsUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: 0xC3 means two bytes, and 0xA9 after it
        // passes as a continuation. A stray continuation byte gives 0, and a sequence running past
        // the end is refused. An empty string passes.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
                return false;
        i += n;
    }
    return true;
}

// The scalable faces of a family (all with an empty name) with the objects asked for.
class ScalableFaces {
public:
    // Takes ownership of `objects`, even when it or the pattern is null and no listing is made;
    // Count is then 0. Users hold the library lock and declare the guard first, so the destructor
    // still runs under it.
    ScalableFaces(const std::string& family, FcObjectSet* objects) : m_pattern(FcPatternCreate()), m_objects(objects)
    {
        if (!m_pattern || !m_objects)
            return;
        if (!family.empty())
            FcPatternAddString(m_pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddBool(m_pattern, FC_SCALABLE, FcTrue);
        m_set = FcFontList(nullptr, m_pattern, m_objects);
    }
    ~ScalableFaces()
    {
        if (m_set)
            FcFontSetDestroy(m_set);
        if (m_objects)
            FcObjectSetDestroy(m_objects);
        if (m_pattern)
            FcPatternDestroy(m_pattern);
    }
    // A copy would free the same fontconfig objects twice.
    ScalableFaces(const ScalableFaces&) = delete;
    ScalableFaces& operator=(const ScalableFaces&) = delete;
    int Count() const { return m_set ? m_set->nfont : 0; }
    // Valid only for 0 <= i < Count(); the pattern belongs to the set and goes with this object.
    FcPattern* Face(int i) const { return m_set->fonts[i]; }

private:
    FcPattern* m_pattern;
    FcObjectSet* m_objects;
    FcFontSet* m_set = nullptr;
};

int PatternInteger(FcPattern* pattern, const char* object)
{
    // Stays 0 when the face gives no integer for the object, which puts such faces first in the
    // member order.
    int value = 0;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

} // namespace

std::vector<std::string> AvailableFontFamilies()
{
    std::lock_guard<std::mutex> guard(LibraryLock());
    std::vector<std::string> families;
    if (!InitFontconfig())
        return families;
    const ScalableFaces faces({}, FcObjectSetBuild(FC_FAMILY, nullptr));
    std::set<std::string> seen;
    for (int i = 0; i < faces.Count(); ++i) {
        // The first family name of a face is its own; the others are translations.
        const std::string family = PatternString(faces.Face(i), FC_FAMILY, 0);
        // The insert comes last, so only usable names are recorded. The set finds repeats, while
        // the vector keeps fontconfig's order.
        if (family.empty() || !IsUtf8(family) || !seen.insert(family).second)
            continue;
        families.push_back(family);
    }
    return families;
}

std::vector<FontFamilyMember> AvailableMembersOfFontFamily(const std::string& familyUtf8)
{
    std::lock_guard<std::mutex> guard(LibraryLock());
    std::vector<FontFamilyMember> members;
    if (familyUtf8.empty() || !InitFontconfig())
        return members;
    const ScalableFaces faces(familyUtf8,
                              FcObjectSetBuild(FC_FAMILY, FC_POSTSCRIPT_NAME, FC_STYLE, FC_WEIGHT, FC_WIDTH, FC_SLANT, nullptr));
    struct Ordered {
        int weight, width, slant;
        FontFamilyMember member;
    };
    std::vector<Ordered> found;
    std::set<std::string> seen;
    for (int i = 0; i < faces.Count(); ++i) {
        FcPattern* face = faces.Face(i);
        FontFamilyMember member{PatternString(face, FC_POSTSCRIPT_NAME), PatternString(face, FC_STYLE)};
        // A member without a PostScript name is dropped because Make refuses an empty name; an
        // empty style is kept.
        if (member.postScriptName.empty() || !IsUtf8(member.postScriptName) || !IsUtf8(member.styleName) ||
            !seen.insert(member.postScriptName).second)
            continue;
        found.push_back({PatternInteger(face, FC_WEIGHT), PatternInteger(face, FC_WIDTH), PatternInteger(face, FC_SLANT),
                         std::move(member)});
    }
    std::stable_sort(found.begin(), found.end(), [](const Ordered& a, const Ordered& b) {
        // Compares references, so no strings are copied. Upright has the lowest slant value, so
        // within one weight and width it comes before italic; the stable sort keeps fontconfig's
        // order between full ties.
        return std::tie(a.weight, a.width, a.slant, a.member.styleName) < std::tie(b.weight, b.width, b.slant, b.member.styleName);
    });
    for (Ordered& o : found)
        members.push_back(std::move(o.member));
    return members;
}

} // namespace QorPlatform::Fonts
