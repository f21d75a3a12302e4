/*
 * Lays out a text as vector letters and hands out centred, scaled copies of them. The stages
 * depend on their order: the text is split into lines, each character's glyph is loaded and the
 * gaps are measured, the letters are shifted into rows or columns, and the result is cloned,
 * centred and scaled. They communicate through members, chiefly the map of glyph variants per
 * letter and the line ends, which are letter indices and must stay in step with the letters
 * actually loaded. Distances between letters come from comparing their points pairwise, with an
 * SSE2 form beside the plain one.
 */
#include "Lettering/LetterLib/LetterLib.h"

#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/ShapeListTransform.h"
#include "CanFileManager/LineObjects.h"
#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/Simd.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace LetterLib {

using QorSoftware::CFontDatabase;
using QorSoftware::CShapeListQuad;
using QorSoftware::Maths::RoundHalfAwayFromZero;
using ShapeListObjects::CShapeList;
using ShapeListObjects::EnumData;
using ShapeListObjects::MyObject;

namespace {

// A table entry packs the character code into its low 21 bits and the case flags into the top
// bits.
constexpr uint32_t kCaseUpper = 0x80000000u;
constexpr uint32_t kCaseLower = 0x40000000u;
constexpr uint32_t kCaseCodeMask = 0x1FFFFF;
// The range runs from '!' to '?', so it takes in the digits as well.
constexpr wchar_t kFirstPunctuation = 33;
constexpr wchar_t kLastPunctuation = 63;

// The binary search relies on the table being sorted by the masked code. A character without an
// entry gets 0, which counts as neither upper nor lower case.
uint32_t CaseFlags(wchar_t c)
{
    const auto [first, last] = QorSoftware::Unicode::lcuc_map();
    const uint32_t code = uint32_t(c);
    const uint32_t* it =
        std::lower_bound(first, last, code, [](uint32_t entry, uint32_t v) { return (entry & kCaseCodeMask) < v; });
    // The search stops at the first entry that isn't smaller, which may belong to another
    // character, so the code is compared again.
    return it != last && (*it & kCaseCodeMask) == code ? *it : 0;
}

bool IsLower(wchar_t c) { return (CaseFlags(c) & kCaseLower) != 0; }

uint32_t TypeOf(const MyObject& object) { return uint32_t(object.ObjectName()); }

struct Extent {
    int32_t lo = 0;
    int32_t hi = 0;
};
Extent Across(const CShapeList& list)
{
    Extent e;
    ShapeListObjects::Helpers::GetShapeListWidth(list, &e.lo, &e.hi);
    return e;
}
Extent Down(const CShapeList& list)
{
    Extent e;
    ShapeListObjects::Helpers::GetShapeListHeight(list, &e.lo, &e.hi);
    return e;
}

// Overwrites entries left from an earlier text before growing the vector. The count, not the
// vector's size, therefore tells how many line ends are valid.
void PushLineEnd(std::vector<int32_t>& ends, int32_t& count, int32_t end)
{
    if (ends.size() > std::size_t(count))
        ends[std::size_t(count)] = end;
    else
        ends.push_back(end);
    ++count;
}

} // namespace

// True for capitals, digits and the punctuation in the range; in join mode 2 the letter after such
// a character isn't pulled onto its last point.
bool KeepsDistance(wchar_t c)
{
    return (CaseFlags(c) & kCaseUpper) || (c >= kFirstPunctuation && c <= kLastPunctuation);
}

// Creates the quad on first use, so an index not seen before gives empty lists. The reference
// points to the shared object and not into the map, so callers can hold two quads at once.
LetterQuad& LetterMap::operator[](uint32_t index)
{
    CShLetterQuad& quad = m_quads[index];
    if (!quad)
        quad = std::make_shared<LetterQuad>();
    return *quad;
}

void Shift(CShapeList& list, int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0)
        return;
    list.AlterPoints(
        [dx, dy](PointI& p) {
            p.x += dx;
            p.y += dy;
        },
        true);
}

// Scales about the origin, so a list that should grow around its middle must be centred first.
// Each point is rounded, and repeated scaling adds up the rounding errors.
void Scale(CShapeList& list, double sx, double sy)
{
    list.AlterPoints(
        [sx, sy](PointI& p) {
            p.x = RoundHalfAwayFromZero(p.x * sx);
            p.y = RoundHalfAwayFromZero(p.y * sy);
        },
        true);
}

namespace {
// Auxiliary groups are left out in every mode; mode 1 further demands the geometry flag.
bool TakesGroup(uint32_t flags, int mode)
{
    if (flags & EnumData::kFlagAuxiliary)
        return false;
    return mode != 1 || (flags & EnumData::kFlagGeometry);
}
} // namespace

// Appends to the vector without clearing it. The order is that of the entries and their groups,
// which SetAllPoints relies on.
void GetAllPoints(const CShapeList& list, std::vector<PointI>& points, int mode)
{
    for (const auto& entry : list.entries()) {
        if (!entry || !entry->object)
            continue;
        entry->object->EnumPointDataRO(
            [&](const std::string&, const EnumData& data, const MyObject*) {
                if (data.points && TakesGroup(data.flags, mode))
                    points.insert(points.end(), data.points, data.points + data.count);
            },
            "", ShapeListObjects::EnumPointParameters{});
    }
}

// Hands the points back in the order GetAllPoints collected them, so both need the same mode and
// an unchanged list. Five points for groups of 3 and 4 fill the first group and two points of the
// second; the rest keep their values.
void SetAllPoints(CShapeList& list, const std::vector<PointI>& points, int mode)
{
    std::size_t next = 0;
    for (auto& entry : list.entries()) {
        if (!entry || !entry->object)
            continue;
        entry->object->EnumPointData(
            [&](const std::string&, EnumData& data, const MyObject*) {
                if (!data.points || !TakesGroup(data.flags, mode) || next >= points.size())
                    return false;
                const std::size_t n = std::min<std::size_t>(data.count, points.size() - next);
                std::copy_n(points.begin() + std::ptrdiff_t(next), n, data.points);
                next += n;
                return n > 0;
            },
            "", ShapeListObjects::EnumPointParameters{});
    }
}

// The first object that isn't a colour change decides; if it has no point the answer is the
// origin, even when later objects have some.
PointI FirstPointOf(const CShapeList& list)
{
    for (const auto& entry : list.entries()) {
        if (!entry || !entry->object || TypeOf(*entry->object) == kTypeColourChange)
            continue;
        const PointI* p = entry->object->GetFirstPoint(nullptr);
        return p ? *p : PointI{};
    }
    return {};
}

// Looks at the last entry alone. An empty result tells a list without an exit apart from one that
// ends at (0, 0).
QorSoftware::optional<PointI> LastPointOf(const CShapeList& list)
{
    if (list.empty() || !list.entries().back() || !list.entries().back()->object)
        return {};
    const PointI* p = list.entries().back()->object->GetLastPoint(nullptr);
    return p ? QorSoftware::optional<PointI>(*p) : QorSoftware::optional<PointI>();
}

CLetterLib::CLetterLib() = default;
CLetterLib::~CLetterLib() = default;

// Grows the vector on demand with variant 0. A later call with a higher index may move the
// storage, so the reference shouldn't be kept.
int32_t& CLetterLib::Variant(int i)
{
    if (m_letterVariants.size() <= std::size_t(i))
        m_letterVariants.resize(std::size_t(i) + 1, 0);
    return m_letterVariants[std::size_t(i)];
}

// Moves all variants in use together, so that they stay interchangeable when one is picked later.
void CLetterLib::ShiftLetter(int i, int32_t dx, int32_t dy)
{
    LetterQuad& quad = m_letterMap[uint32_t(i)];
    for (int k = 0; k < m_variantCount; ++k)
        Shift(quad.lists[std::size_t(k)], dx, dy);
}

// Depends on the base and special gaps, which LoadFontData sets.
int32_t CLetterLib::LetterGapAcross(const LetterParameters* params) const
{
    return kGapStepAcross * params->letterGap + m_baseGap + m_specialGap;
}

// Loads the glyph straight into the letter's four lists. A font exception counts as a missing
// character, so one bad glyph doesn't end the whole layout. The font must have been set before.
bool CLetterLib::LoadInto(uint32_t index, uint32_t code)
{
    LetterQuad& quad = m_letterMap[index];
    CShapeListQuad lists;
    for (std::size_t k = 0; k < lists.lists.size(); ++k)
        lists.lists[k] = &quad.lists[k];
    try {
        return m_font->LoadGlyph(lists, code);
    } catch (const CFontDatabase::Exception&) {
        return false;
    }
}

// Removes the breaks and records where each line stops as an index into the joined text: "AB\nCD"
// becomes "ABCD" with the ends 2 and 4. Without a break there are no line ends at all. Leading and
// repeated breaks add no empty lines, because an end is written only when a character follows and
// text is already there.
void CLetterLib::ProcessLineSplits(const LetterParameters* params)
{
    if (!params)
        return;
    std::wstring text = params->letters;
    // Reversing the whole text also puts the last line first and turns "\r\n" into "\n\r", so both
    // orders are replaced below.
    if (params->reverse)
        std::reverse(text.begin(), text.end());
    const std::wstring separator(1, kLineSeparator);
    for (const wchar_t* breakText : {L"\r\n", L"\n\r", L"\r", L"\n"})
        QorSoftware::findAndReplace(text, breakText, separator);

    m_lineCount = 0;
    std::wstring lineText;
    bool breakSeen = false;
    bool startsLine = true;
    for (wchar_t c : text) {
        if (c == kLineSeparator) {
            breakSeen = true;
            startsLine = true;
            continue;
        }
        if (startsLine && !lineText.empty())
            PushLineEnd(m_lineEnds, m_lineCount, int32_t(lineText.size()));
        startsLine = false;
        lineText += c;
    }
    // The last line has no character after it to trigger its end, so it is closed here unless that
    // end is already recorded.
    if (breakSeen && (m_lineCount == 0 || m_lineEnds[std::size_t(m_lineCount - 1)] != int32_t(lineText.size())))
        PushLineEnd(m_lineEnds, m_lineCount, int32_t(lineText.size()));
    params->lineText = lineText;
}

// Measures the font on its reference character, then loads the text. It fails without parameters
// or a font, without a usable reference glyph, or when the font has none of the characters.
bool CLetterLib::LoadFontData(const LetterParameters* params)
{
    if (!params || !params->font)
        return false;
    m_font = params->font;
    // The reference glyph borrows slot 0, which the first letter of the text takes over further
    // down; everything measured on it has to be read before that.
    if (!LoadInto(0, uint32_t(params->refChar)))
        return false;
    const CShapeList& ref = List0(0);
    int colourChanges = 0;
    for (const auto& entry : ref.entries())
        if (entry && entry->object && TypeOf(*entry->object) == kTypeColourChange)
            ++colourChanges;
    m_multiColourRef = colourChanges >= 2 ? 1 : 0;
    m_startAtFirstPoint = m_font->header.engineFlag != 0;

    const int32_t y0 = FirstPointOf(ref).y;
    const Extent down = Down(ref);
    // The first point is counted in, as it may lie outside the extent the helper reports.
    m_refHeight = std::max(down.hi, y0) - std::min(down.lo, y0);
    // A flat reference gives no letter height to scale by.
    if (m_refHeight <= 0)
        return false;
    m_baseGap = RoundHalfAwayFromZero(kBaseGapPercent * double(m_refHeight) / 100.0);
    // Leads from font units to the wanted size: letter size 20 and a reference height of 400 give
    // 0.5.
    m_scale = params->letterSize * 10.0 / m_refHeight;

    // The special gap makes room for wide line objects. It is the largest width found in one
    // sample glyph, halved for motif lines and double zigzags, and stays 0 if that glyph can't be
    // loaded.
    m_specialGap = 0;
    {
        CShapeList a[kVariants];
        CShapeListQuad quad{{&a[0], &a[1], &a[2], &a[3]}};
        bool found = false;
        try {
            found = m_font->LoadGlyph(quad, kReferenceA);
        } catch (const CFontDatabase::Exception&) {
        }
        if (found) {
            const double scale = m_scale;
            int32_t widest = 0;
            auto measure = [&](MyObject& object, ShapeListObjects::ObjectTypes) {
                // A width of -1 marks object types that take no part.
                double w = -1;
                switch (TypeOf(object)) {
                case kTypeMotifLine:
                    if (auto* m = dynamic_cast<ShapeListObjects::SMotifLine*>(&object))
                        w = m->motifWidth / 2.0;
                    break;
                case kTypeDoubleZigzag:
                    if (auto* z = dynamic_cast<ShapeListObjects::SDoubleStitchZZR*>(&object))
                        w = z->zigzagWidth / 2.0;
                    break;
                case kTypeSatinLine:
                    if (auto* s = dynamic_cast<ShapeListObjects::SSatinLine*>(&object))
                        w = s->width;
                    break;
                default:
                    break;
                }
                // Dividing by the scale brings the width back to font units, in which the layout
                // works: 10 at a scale of 0.5 becomes 20.
                if (w >= 0)
                    widest = std::max(widest, RoundHalfAwayFromZero(w / scale));
                return ShapeListObjects::ExposePropertiesResult::Unchanged;
            };
            for (const auto& entry : a[0].entries()) {
                if (!entry || !entry->object)
                    continue;
                MyObject::KeepAlive keep;
                entry->object->ExposeProperties(measure, keep);
            }
            m_specialGap = widest;
        }
    }

    std::wstring fontLetters;
    m_letterCount = 0;
    m_variantCount = m_font->header.quadLists != 0 ? kVariants : 1;
    const int32_t baseline = m_font->header.baselineOffset;
    for (wchar_t c : params->lineText) {
        if (LoadInto(uint32_t(m_letterCount), uint32_t(c))) {
            if (baseline != 0) {
                // The third number of each row is the offset, so this moves the glyph by the
                // baseline along y only.
                const float move[6] = {1, 0, 0, 0, 1, -float(baseline)};
                LetterQuad& quad = m_letterMap[uint32_t(m_letterCount)];
                for (int k = 0; k < m_variantCount; ++k)
                    ShapeListObjects::Helpers::TransformPointsByMatrix(quad.lists[std::size_t(k)], move);
            }
            fontLetters += c;
            ++m_letterCount;
        } else {
            // A character the font lacks takes up no index, so the ends behind it move down by
            // one. With "ABCD", ends 2 and 4 and no B, the ends become 1 and 3. Ends not above the
            // current count belong to lines already finished and stay.
            for (int32_t s = 0; s < m_lineCount; ++s)
                if (m_lineEnds[std::size_t(s)] > m_letterCount)
                    --m_lineEnds[std::size_t(s)];
        }
    }
    if (m_letterCount == 0)
        return false;
    m_joinMode = m_font->header.letterMode;
    // Holds just the characters that were loaded, so its index matches the letter index;
    // FormLineOfLetters looks characters up by it.
    params->fontLetters = fontLetters;
    return true;
}

// Four shape kinds fold the text at its line ends. The vertical column has its own two layouts,
// and the other kinds set everything in one row even if the text has breaks.
bool CLetterLib::CreateLettersCommon(const LetterParameters* params)
{
    if (!LoadFontData(params))
        return false;
    switch (params->shapeKind) {
    case kShapeSideSlope:
    case kShapeBlock:
    case kShapeStraightLine:
    case kShapeBridge:
        if (m_lineCount > 0) {
            FormMultiLineLetters(params);
            break;
        }
        [[fallthrough]];
    default:
        if (params->shapeKind == kShapeVerticalColumn) {
            if (m_lineCount != 0)
                FormMultiTopToBottomLetters(params);
            else
                FormTopToBottomLetters(params);
            break;
        }
        FormLineOfLetters(params);
        // Must run while all variants of a letter still share one offset, because AdjustKerning
        // moves a single list of each letter.
        FindClosestPointLetters();
        if (m_joinMode == 0)
            AdjustKerning(params);
        break;
    }
    // Applied after the layout, so the gaps and line distances stretch along with the letters.
    const float height[6] = {1, 0, 0, 0, float(params->letterHeight), 0};
    const float width[6] = {float(params->letterWidth), 0, 0, 0, 1, 0};
    for (int i = 0; i < m_letterCount; ++i) {
        CShapeList& list = LetterList(i);
        ShapeListObjects::Helpers::TransformPointsByMatrix(list, height);
        ShapeListObjects::Helpers::TransformPointsByMatrix(list, width);
    }
    return true;
}

// Sets the letters side by side, each one starting a gap behind the furthest right edge so far.
// Glyphs that span 0 to 100 with a gap of 10 are shifted by 0, 110 and 220. Join mode 2 then
// closes the row in two passes.
void CLetterLib::FormLineOfLetters(const LetterParameters* params)
{
    const int32_t gap = LetterGapAcross(params);
    int32_t right = FirstPointOf(List0(0)).x;
    int32_t left = 0;
    int32_t offset = 0;
    for (int i = 0; i < m_letterCount; ++i) {
        ShiftLetter(i, offset, 0);
        const Extent e = Across(List0(i));
        left = std::min(left, e.lo);
        right = std::max(right, e.hi);
        offset = right - left + gap;
    }
    if (m_joinMode != 2 || m_letterCount < 2)
        return;
    const std::wstring& letters = params->fontLetters;
    auto letterAt = [&](int i) { return std::size_t(i) < letters.size() ? letters[std::size_t(i)] : L'\0'; };
    int32_t d = 0;
    for (int i = 0; i + 1 < m_letterCount; ++i) {
        // A character that keeps its distance leaves d as it was, so the next letter moves as far
        // as this one did and the normal gap between them remains. Otherwise d brings the next
        // letter's first point to the x of this one's last point.
        if (!KeepsDistance(letterAt(i))) {
            // A letter without points has no exit to join: the next one stays.
            const auto last = LastPointOf(List0(i));
            d = last ? FirstPointOf(List0(i + 1)).x - last->x : 0;
        }
        Shift(List0(i + 1), -d, 0);
    }
    // Second pass: where a lower-case letter follows a character that keeps its distance, the
    // space beyond the normal gap is closed. The amounts are summed and applied after all the
    // measuring, since moving a letter early would falsify the next measurement. A gap of 25
    // against 10 pulls all later letters 15 to the left.
    std::vector<int32_t> shift(std::size_t(m_letterCount), 0);
    int32_t extra = 0;
    for (int i = 0; i + 1 < m_letterCount; ++i) {
        if (KeepsDistance(letterAt(i)) && IsLower(letterAt(i + 1))) {
            const int g = SmallestGap(i, i + 1);
            if (g > gap)
                extra += g - gap;
        }
        shift[std::size_t(i)] = extra;
    }
    for (int k = 1; k < m_letterCount; ++k)
        Shift(List0(k), -shift[std::size_t(k - 1)], 0);
}

// Picks for each letter the variant whose exit lies nearest to an entry of the next letter. The
// choice is greedy: it fixes the next letter's entry kind and isn't revisited. Without four
// variants, or in a join mode other than 0, variant 0 is used throughout.
void CLetterLib::FindClosestPointLetters()
{
    if (m_joinMode != 0 || m_variantCount != kVariants) {
        for (int i = 0; i < m_letterCount; ++i)
            Variant(i) = 0;
        return;
    }
    // The variant that leaves by the exit kind, for each entry kind.
    static constexpr int32_t kExitVariant[2][2] = {{0, 2}, {3, 1}};
    int entry = 0;
    for (int i = 0; i + 1 < m_letterCount; ++i) {
        LetterQuad& here = m_letterMap[uint32_t(i)];
        LetterQuad& next = m_letterMap[uint32_t(i + 1)];
        auto distance = [&](int exitKind) {
            const auto a = LastPointOf(here.lists[std::size_t(kExitVariant[entry][exitKind])]);
            if (!a) // no exit: every entry is as near
                return 0;
            const PointI b = FirstPointOf(next.lists[std::size_t(exitKind)]);
            return int(std::hypot(double(b.x) - a->x, double(b.y) - a->y));
        };
        const int u = distance(0);
        const int v = distance(1);
        // A tie goes to kind 0. With entry 0 and distances of 50 and 30 the kind is 1, so this
        // letter takes variant 2 and the next one chooses between 3 and 1.
        const int kind = v < u ? 1 : 0;
        Variant(i) = kExitVariant[entry][kind];
        entry = kind;
    }
    // The last letter has no successor to lean towards and takes the variant that leaves by the
    // kind it was entered with.
    if (m_letterCount > 0)
        Variant(m_letterCount - 1) = entry;
}

// Closes gaps wider than the limit down to the limit and leaves narrower ones alone. With a limit
// of 30 and gaps of 45, 30 and 50, the second to fourth letters move left by 15, 15 and 35, as
// each letter also carries the shifts before it.
void CLetterLib::AdjustKerning(const LetterParameters* params)
{
    if (m_letterCount < 2)
        return;
    const int32_t limit = kGapStepAcross * params->letterGap + m_specialGap + 2 * m_baseGap;
    std::vector<int32_t> shift(std::size_t(m_letterCount), 0);
    int32_t extra = 0;
    for (int i = 1; i < m_letterCount; ++i) {
        const int g = SmallestGap(i - 1, i);
        if (g > limit)
            extra += g - limit;
        shift[std::size_t(i - 1)] = extra;
    }
    for (int k = 1; k < m_letterCount; ++k)
        Shift(LetterList(k), -shift[std::size_t(k - 1)], 0);
}

// Forms one long row first and then folds it at each line end.
void CLetterLib::FormMultiLineLetters(const LetterParameters* params)
{
    FormLineOfLetters(params);
    FindClosestPointLetters();
    if (m_joinMode == 0)
        AdjustKerning(params);
    const int32_t dy = QorSoftware::Maths::TruncateToInt((m_refHeight + m_baseGap) * params->lineSpacing);
    for (int32_t s = 0; s < m_lineCount; ++s) {
        const int32_t start = m_lineEnds[std::size_t(s)];
        // The end of the last line has no letters behind it, so there is nothing to fold.
        if (start >= m_letterCount)
            continue;
        const int32_t x0 = std::min(FirstPointOf(List0(start)).x, Across(List0(start)).lo);
        // All letters behind the end move, not just the next line's; letters of the third line are
        // thus moved down twice and come to lie two line distances below the first.
        for (int k = start; k < m_letterCount; ++k) {
            ShiftLetter(k, -x0, 0);
            ShiftLetter(k, 0, dy);
        }
    }
    if (params->alignment != kAlignCentre && params->alignment != kAlignRight)
        return;
    // Lines whose characters are all absent from the font hold no letter and are left out.
    struct Line {
        int32_t first, end, right;
    };
    std::vector<Line> lines;
    int32_t first = 0;
    // Clamping the end and keeping the larger start give each letter to one line at most, even
    // when dropped characters have made two ends equal.
    for (int32_t s = 0; s < m_lineCount; ++s) {
        const int32_t end = std::min(m_lineEnds[std::size_t(s)], m_letterCount);
        if (end > first) {
            const CShapeList& last = List0(end - 1);
            lines.push_back({first, end, std::max(FirstPointOf(last).x, Across(last).hi)});
        }
        first = std::max(first, end);
    }
    if (lines.empty())
        return;
    // The line that ends furthest right is the one the others align to.
    std::size_t ref = 0;
    for (std::size_t s = 1; s < lines.size(); ++s)
        if (lines[s].right > lines[ref].right)
            ref = s;
    for (std::size_t s = 0; s < lines.size(); ++s) {
        if (s == ref)
            continue;
        // Right edges of 500 and 300 move the shorter line by 200 for right alignment and by 100
        // for centring. This counts on the lines starting at about the same x.
        int32_t dx = lines[ref].right - lines[s].right;
        if (params->alignment == kAlignCentre)
            dx /= 2;
        for (int k = lines[s].first; k < lines[s].end; ++k)
            ShiftLetter(k, dx, 0);
    }
}

namespace {
// The width of a list with its first point counted in.
int32_t WidthWithFirst(const CShapeList& list, int32_t& low, int32_t& high)
{
    const Extent e = Across(list);
    const int32_t fx = FirstPointOf(list).x;
    low = std::min(e.lo, fx);
    high = std::max(e.hi, fx);
    return high - low;
}
} // namespace

// Goes by variant 0 of each letter and gives 0 when there are no letters.
int32_t CLetterLib::WidestLetter()
{
    int32_t widest = 0;
    for (int i = 0; i < m_letterCount; ++i) {
        int32_t lo = 0, hi = 0;
        widest = std::max(widest, WidthWithFirst(List0(i), lo, hi));
    }
    return widest;
}

// Stacks the letters at a fixed step made of the reference height and the gaps, so letter i lies i
// steps down whatever its own height.
void CLetterLib::FormTopToBottomLetters(const LetterParameters* params)
{
    const int32_t step = kGapStepDown * params->letterGap + m_baseGap + m_refHeight + m_specialGap;
    for (int i = 1; i < m_letterCount; ++i)
        ShiftLetter(i, 0, i * step);
    if (params->alignment == kAlignCentre || params->alignment == kAlignRight) {
        const int32_t widest = WidestLetter();
        for (int i = 0; i < m_letterCount; ++i) {
            LetterQuad& quad = m_letterMap[uint32_t(i)];
            for (int k = 0; k < m_variantCount; ++k) {
                CShapeList& list = quad.lists[std::size_t(k)];
                int32_t lo = 0, hi = 0;
                WidthWithFirst(list, lo, hi);
                // This is the widest letter's width less the list's own: a list 60 wide beside a
                // widest of 100 moves by 40, or by 20 when centred. Every variant is measured by
                // itself.
                int32_t dx = lo + widest - hi;
                if (params->alignment == kAlignCentre)
                    dx /= 2;
                Shift(list, dx, 0);
            }
        }
    }
    for (int i = 0; i < m_letterCount; ++i)
        Variant(i) = 0;
}

// Builds one tall column and then breaks it up: letters behind each line end move one column to
// the right and back up to the top.
void CLetterLib::FormMultiTopToBottomLetters(const LetterParameters* params)
{
    FormTopToBottomLetters(params);
    const int32_t widest = WidestLetter();
    if (m_lineCount < 1)
        return;
    // Must equal the step in FormTopToBottomLetters, or the letters moved up would miss the first
    // row.
    const int32_t step = m_baseGap + kGapStepDown * params->letterGap + m_refHeight + m_specialGap;
    const int32_t column = RoundHalfAwayFromZero((widest + m_baseGap) * params->lineSpacing);
    for (int32_t s = 0; s < m_lineCount; ++s)
        for (int k = m_lineEnds[std::size_t(s)]; k < m_letterCount; ++k)
            ShiftLetter(k, column, 0);
    int32_t prev = 0;
    for (int32_t s = 0; s < m_lineCount; ++s) {
        const int32_t end = m_lineEnds[std::size_t(s)];
        // Lifts the rest by the number of letters in the line just ended. With ends 2 and 4,
        // letters 2 and 3 rise by two steps and land at steps 0 and 1.
        for (int k = end; k < m_letterCount; ++k)
            ShiftLetter(k, 0, -(end - prev) * step);
        prev = end;
    }
}

// Starts from the first letter's first point, so that point counts even outside the measured
// extents. A text without letters gives the box from (0, 0) to (1, 1).
RectI CLetterLib::GetCanBoundBox(bool scaled)
{
    RectI box{0, 0, 1, 1};
    if (m_letterCount > 0) {
        const PointI p = FirstPointOf(LetterList(0));
        box = {p.x, p.y, p.x, p.y};
        for (int i = 0; i < m_letterCount; ++i) {
            const CShapeList& list = LetterList(i);
            const Extent across = Across(list);
            const Extent down = Down(list);
            box.left = std::min(box.left, across.lo);
            box.right = std::max(box.right, across.hi);
            box.top = std::min(box.top, down.lo);
            box.bottom = std::max(box.bottom, down.hi);
        }
    }
    if (scaled) {
        box.left = RoundHalfAwayFromZero(box.left * m_scale);
        box.top = RoundHalfAwayFromZero(box.top * m_scale);
        box.right = RoundHalfAwayFromZero(box.right * m_scale);
        box.bottom = RoundHalfAwayFromZero(box.bottom * m_scale);
    }
    return box;
}

// Runs the whole layout and returns one list per letter; on failure the lists are left empty. Null
// parameters are tolerated, as the line split ignores them and the font loading then fails.
bool CLetterLib::GetLettersObjectLists(const LetterParameters* params, std::vector<std::unique_ptr<CShapeList>>& lists)
{
    lists.clear();
    ProcessLineSplits(params);
    if (!CreateLettersCommon(params))
        return false;
    for (int i = 0; i < m_letterCount; ++i) {
        // The centring and scaling below work on these clones, so the laid-out letters stay in
        // font units.
        auto list = std::make_unique<CShapeList>();
        LetterList(i).CloneToNewStyle(*list);
        lists.push_back(std::move(list));
    }
    if (lists.empty())
        return true;
    const RectI box = GetCanBoundBox(false);
    // Twice the centre, summed in 64 bits so that large coordinates can't overflow. A sum of -1 to
    // 1 would halve to zero anyway; edges at 100 and 301 give 401 and a shift of -200.
    const int64_t sumX = int64_t(box.left) + box.right;
    const int64_t sumY = int64_t(box.top) + box.bottom;
    if (sumX < -1 || sumX > 1 || sumY < -1 || sumY > 1)
        for (auto& list : lists)
            Shift(*list, int32_t(-sumX / 2), int32_t(-sumY / 2));
    // A flat text has no height to scale to: its lists stay as laid out.
    if (box.bottom == box.top)
        return true;
    // Fits the height of the whole text, so several lines together come to the letter size: a box
    // 800 high with letter size 20 gives 0.25.
    const double factor = params->letterSize * 10.0 / (double(box.bottom) - box.top);
    if (factor != 1.0)
        for (auto& list : lists)
            Scale(*list, factor, factor);
    return true;
}

// Compares variant 0 of both letters by their geometry points, not by the lines between those
// points.
int CLetterLib::SmallestGap(int a, int b)
{
    std::vector<PointI> pa, pb;
    GetAllPoints(List0(a), pa, 1);
    GetAllPoints(List0(b), pb, 1);
    return SmallestGap(pa.data(), int(pa.size()), pb.data(), int(pb.size()));
}

namespace {

// Tries every pair of points, so the cost grows with the product of the two counts. The ceiling is
// the largest answer possible.
int SmallestGapPlain(const PointI* a, int countA, const PointI* b, int countB)
{
    int best = kGapCeiling;
    for (int i = 0; i < countA; ++i)
        for (int j = 0; j < countB; ++j)
            best = std::min(best, CLetterLib::FastHypot(a[i].x, a[i].y, b[j].x, b[j].y));
    return best;
}

#if QOR_SSE2
constexpr int kGapLanes = 4;

// Each mask lane must be all ones or all zeros, as the comparisons deliver it.
inline __m128i Select(__m128i mask, __m128i ifSet, __m128i ifClear)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// |to - from| with the plain form's wrap-around: the sign comes from comparing the
// coordinates, the magnitude from the wrapping difference.
inline __m128i AbsDifference(__m128i from, __m128i to)
{
    const __m128i negate = _mm_cmpgt_epi32(from, to);
    // Inverting and subtracting -1 negates the lanes where the mask is set: from 7 to 3 the
    // difference is -4, which becomes 3 and then 4.
    return _mm_sub_epi32(_mm_xor_si128(_mm_sub_epi32(to, from), negate), negate);
}

// FastHypot of one point of a against four of b at once, lane for lane the same sum.
int SmallestGapSse2(const PointI* a, int countA, const PointI* b, int countB)
{
    // b split into coordinate rows, padded with its last point (which leaves the minimum).
    const int padded = (countB + kGapLanes - 1) / kGapLanes * kGapLanes;
    // Reads the last point of b, so the count must be above zero, which the public SmallestGap
    // checks. Five points are padded to eight.
    std::vector<int32_t> bx(std::size_t(padded), b[countB - 1].x), by(std::size_t(padded), b[countB - 1].y);
    for (int j = 0; j < countB; ++j) {
        bx[std::size_t(j)] = b[j].x;
        by[std::size_t(j)] = b[j].y;
    }
    const __m128i signBit = _mm_set1_epi32(int32_t(0x80000000u));
    __m128i best = _mm_set1_epi32(kGapCeiling);
    for (int i = 0; i < countA; ++i) {
        const __m128i ax = _mm_set1_epi32(a[i].x), ay = _mm_set1_epi32(a[i].y);
        for (int j = 0; j < padded; j += kGapLanes) {
            const __m128i dx = AbsDifference(ax, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&bx[std::size_t(j)])));
            const __m128i dy = AbsDifference(ay, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&by[std::size_t(j)])));
            // SSE2 compares signed numbers only; flipping the sign bit gives the unsigned order,
            // needed because a difference can exceed the signed range.
            const __m128i dxBelow = _mm_cmpgt_epi32(_mm_xor_si128(dy, signBit), _mm_xor_si128(dx, signBit));
            const __m128i smaller = Select(dxBelow, dx, dy);
            const __m128i h = _mm_sub_epi32(_mm_add_epi32(dx, dy), _mm_srli_epi32(smaller, 1));
            // Keeps the smaller value in each lane by hand, as SSE2 has no minimum for 32-bit
            // integers.
            best = Select(_mm_cmpgt_epi32(best, h), h, best);
        }
    }
    alignas(16) int32_t lanes[kGapLanes];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), best);
    return *std::min_element(lanes, lanes + kGapLanes);
}
#endif

} // namespace

int CLetterLib::SmallestGap(const PointI* a, int countA, const PointI* b, int countB)
{
    // A letter without points has no distance to measure and reports the ceiling.
    if (countA <= 0 || countB <= 0)
        return kGapCeiling;
#if QOR_SSE2
    static_assert(sizeof(PointI) == 2 * sizeof(int32_t));
    if (QorSoftware::Simd::VectorKernels())
        return SmallestGapSse2(a, countA, b, countB);
#endif
    return SmallestGapPlain(a, countA, b, countB);
}

} // namespace LetterLib
