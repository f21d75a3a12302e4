/*
 * Turns text into a group of Bezier path nodes, one for each character that has an outline.
 * ResolveFont finds the face, then ConvertText splits the text into lines and characters, and
 * SubPathBuilder collects each glyph's outline as sub-paths placed by a running pen position.
 * CreateQorBezierPathGroupFromSubPaths makes the nodes from a flat list of sub-paths and a count
 * for each character. The result also records which children belong to which line, and
 * ApplyHorizontalAlignment needs that record to shift the lines against each other afterwards.
 */
#include "Brushwise/Draw/TextToOutlines.h"

#include "Brushwise/Draw/BoundingBoxes.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Fonts/Font.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace QorSoftware::Brushwise {

namespace {

using QorPlatform::Fonts::CFont;
using QorPlatform::Fonts::OutlineElement;
using QorPlatform::Fonts::OutlineElementKind;

// A closing segment shorter than this would only repeat the last point.
constexpr float kCloseTolerance = 0.01f;

bool IsLineEnd(wchar_t c) { return c == L'\n' || c == L'\r' || c == 0x2028; }
bool IsBlank(wchar_t c) { return c == L'\n' || c == L'\r' || c == L' ' || c == L'\t'; }
// The upper six bits of a UTF-16 unit tell which half of a pair it is: 0xD83D & 0xFC00 is 0xD800,
// a high surrogate.
bool IsHighSurrogate(wchar_t c) { return (c & 0xFC00) == 0xD800; }
bool IsLowSurrogate(wchar_t c) { return (c & 0xFC00) == 0xDC00; }

// Line ends stay at the end of their line, and a carriage return with its line feed counts as one:
// "a\r\nb" gives "a\r\n" and "b". A final line end opens no further line, but each of several line
// ends in a row gives a line of its own.
std::vector<std::wstring> HardLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::wstring line;
    bool pending = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (IsLineEnd(c)) {
            line.push_back(c);
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                line.push_back(text[++i]);
            lines.push_back(std::move(line));
            // The string was moved from, so it is cleared to a known state before it is used
            // again.
            line.clear();
            pending = false;
            continue;
        }
        line.push_back(c);
        pending = true;
    }
    if (pending)
        lines.push_back(std::move(line));
    return lines;
}

struct Character {
    std::wstring units;
    char32_t codePoint = 0;
    bool mapped = false;
};

// Surrogate pairs are one character; a lone surrogate is a character no face maps.
std::vector<Character> CharactersOf(const std::wstring& line)
{
    std::vector<Character> out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        Character c;
        c.units.push_back(line[i]);
        if (IsHighSurrogate(line[i]) && i + 1 < line.size() && IsLowSurrogate(line[i + 1])) {
            c.units.push_back(line[++i]);
            // Each half carries ten bits above 0x10000: 0xD83D 0xDE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            c.codePoint = 0x10000 + ((char32_t(c.units[0]) - 0xD800) << 10) + (char32_t(c.units[1]) - 0xDC00);
        } else if (IsHighSurrogate(line[i]) || IsLowSurrogate(line[i])) {
            // Code point 0 tells ConvertText not to ask the font for a glyph.
            c.codePoint = 0;
        } else {
            c.codePoint = char32_t(std::uint32_t(line[i]));
        }
        out.push_back(std::move(c));
    }
    return out;
}

// Gives a node its name and, by coming back empty, marks a character as blank.
std::wstring WithoutBlanks(const std::wstring& text)
{
    std::wstring out;
    for (wchar_t c : text)
        if (!IsBlank(c))
            out.push_back(c);
    return out;
}

// The sub-paths of one character's outline elements, already in document units.
class SubPathBuilder {
public:
    // Starts with an empty sub-path so that Current() is valid before any MoveTo. A filled
    // sub-path is its start point followed by three points for each segment, 3s + 1 in all. The
    // vector is borrowed and must outlive the builder.
    explicit SubPathBuilder(std::vector<SubPathPoints>& into) : m_out(&into) { m_out->emplace_back(); }

    void Add(const OutlineElement& e, PointF (*map)(const QorPlatform::Foundation::Point&, const void*),
             const void* ctx)
    {
        switch (e.kind) {
        case OutlineElementKind::MoveTo:
            // A new sub-path is opened even if the current one is empty, so empty entries can
            // remain; ConvertText removes them.
            m_out->push_back({map(e.points[0], ctx)});
            break;
        case OutlineElementKind::LineTo:
            StraightTo(map(e.points[0], ctx));
            break;
        case OutlineElementKind::ConicTo: {
            // Raised to a cubic: the controls two thirds of the way to the conic's control.
            if (Current().empty())
                return;
            // Taken by value, because the pushes below can reallocate the vector that back()
            // refers into.
            const PointF p0 = Current().back();
            const PointF q = map(e.points[0], ctx);
            const PointF p = map(e.points[1], ctx);
            // On one axis, from 0 to 6 with the conic's control at 3, the cubic's controls come to
            // 2 and 4.
            Current().push_back({p0.x + 2.0f / 3.0f * (q.x - p0.x), p0.y + 2.0f / 3.0f * (q.y - p0.y)});
            Current().push_back({p.x + 2.0f / 3.0f * (q.x - p.x), p.y + 2.0f / 3.0f * (q.y - p.y)});
            Current().push_back(p);
            break;
        }
        case OutlineElementKind::CubicTo:
            if (Current().empty())
                return;
            for (int i = 0; i < 3; ++i)
                Current().push_back(map(e.points[i], ctx));
            break;
        case OutlineElementKind::Close: {
            // A close without a sub-path to close is ignored.
            if (Current().empty())
                return;
            const PointF start = map(e.points[0], ctx);
            const PointF last = Current().back();
            // An outline that already ends at its start gets no closing segment, which would have
            // no visible length.
            if (std::hypot(last.x - start.x, last.y - start.y) >= kCloseTolerance)
                StraightTo(start);
            // Whatever follows a close must not extend the closed sub-path.
            m_out->emplace_back();
            break;
        }
        }
    }

private:
    SubPathPoints& Current() { return m_out->back(); }
    void StraightTo(PointF p)
    {
        // Without a start point there is no segment to draw, so the point becomes the start.
        if (Current().empty()) {
            Current().push_back(p);
            return;
        }
        const PointF last = Current().back();
        // A straight line is stored as a cubic whose controls lie on its two ends, which keeps the
        // three points per segment.
        Current().insert(Current().end(), {last, p, p});
    }
    std::vector<SubPathPoints>* m_out;
};

// The pen and baseline are added before scaling, so they are in the font's own units whatever the
// output scale.
struct MapContext {
    double penX = 0;
    double baselineY = 0; // y up, points
    float scale = 1;
};

// Font y runs upwards and document y downwards, hence the minus sign. With a line height of 12 and
// scale 1, a point at y = 2 on the second line gives -(2 - 12) = 10. The context is cast without a
// check, so it must point to a MapContext.
PointF MapPoint(const QorPlatform::Foundation::Point& p, const void* ctx)
{
    const auto& m = *static_cast<const MapContext*>(ctx);
    return {static_cast<float>(p.x + m.penX) * m.scale, -(static_cast<float>(p.y + m.baselineY) * m.scale)};
}

// Repeating the first and last points turns 3s + 1 points into 3s + 3, which are whole triples:
// one segment of 4 points becomes 6, with anchors at 1 and 4. The outer controls of the two ends
// thus lie on their anchors. The sub-path must not be empty, as front() and back() are read at
// once.
void AddCurveOfSubPath(CQorBezierPath& path, const SubPathPoints& sub)
{
    std::vector<PointF> list;
    list.reserve(sub.size() + 2);
    list.push_back(sub.front());
    list.insert(list.end(), sub.begin(), sub.end());
    list.push_back(sub.back());
    path.curves.emplace_back();
    auto& curve = path.curves.back();
    for (std::size_t j = 0; j < list.size(); ++j) {
        curve.points.push_back(list[j]);
        StatesBezierPoint state = ControlPoint;
        // DetermineBezierCurveEndType looks at the points on both sides, so an anchor lacking one
        // of them is simply made a corner.
        if (j % 3 == 1)
            state = (j > 0 && j + 1 < list.size()) ? DetermineBezierCurveEndType(list[j - 1], list[j], list[j + 1])
                                                   : CornerAnchor;
        curve.states.push_back(state);
    }
}

// A font file takes precedence over the family, and a named typeface over the style. Only a file
// or family that cannot be made gives null; a typeface or style that cannot be had falls back to
// the plain family font.
std::shared_ptr<CFont> ResolveFont(const TextParams& params)
{
    const double size = double(params.pointSize);
    if (params.useFontFile)
        return CFont::MakeFromFile(WidePathToUtf8(params.fontFilePath), size);
    const std::string family = Utf16ToUtf8(params.fontFamily);
    std::shared_ptr<CFont> font = CFont::Make(family, size);
    if (!font)
        return nullptr;
    if (params.typeface) {
        // The style name is matched exactly, and the face is then made by its PostScript name. If
        // that fails, the search goes on to the next member.
        for (const auto& member : QorPlatform::Fonts::AvailableMembersOfFontFamily(family))
            if (member.styleName == *params.typeface)
                if (auto face = CFont::Make(member.postScriptName, size))
                    return face;
        return font;
    }
    // A missing style counts as Regular. A conversion that yields nothing leaves the family font
    // in use.
    if (auto converted = TryConvertFont(*font, params.style.value_or(TextStyle::Regular)); converted && *converted)
        return *converted;
    return font;
}

void TranslateAfter(CNode& node, float dx, float dy)
{
    node.SetTransform(CMatrix3x3::Translation(dx, dy) * node.GetTransform());
}

CreateTextGroupAsBezierTypePathResult ConvertText(const std::wstring& text, const CFont& font,
                                                  bool toDocumentUnits)
{
    CreateTextGroupAsBezierTypePathResult result;
    result.group = std::make_unique<CGroup>();
    MapContext map;
    map.scale = toDocumentUnits ? kPointsToDocumentUnits : 1.0f;
    const double lineHeight = font.LineHeight();
    const std::vector<std::wstring> lines = HardLines(text);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        map.penX = 0;
        // The baseline follows from the line's index, so blank lines take up height although they
        // produce no nodes.
        map.baselineY = -double(k) * lineHeight;
        std::vector<SubPathPoints> subPaths;
        std::vector<int> counts;
        std::vector<std::wstring> texts;
        for (const Character& c : CharactersOf(lines[k])) {
            std::wstring kept = WithoutBlanks(c.units);
            bool valid = false;
            // valid stays false for code point 0, and such a character neither draws nor moves the
            // pen.
            const std::uint32_t glyph = c.codePoint ? font.GlyphForCodePoint(c.codePoint, &valid) : 0;
            std::vector<SubPathPoints> own;
            if (valid) {
                SubPathBuilder builder(own);
                // Outlines are fetched one character at a time and the pen moves by single
                // advances, so no spacing between particular pairs is applied.
                for (const OutlineElement& e : font.Outline(std::u32string(1, c.codePoint)))
                    builder.Add(e, MapPoint, &map);
                // Must come after the outline, since MapPoint reads penX through the context while
                // points are added. A space has no outline but still moves the pen.
                map.penX += font.Advance(glyph);
            }
            // The builder leaves an empty sub-path at its start and after each close. They must go
            // before own.size() is counted, or the counts would include sub-paths that draw
            // nothing.
            std::erase_if(own, [](const SubPathPoints& s) { return s.empty(); });
            // A blank character or one without outline joins the character before it.
            if (kept.empty() || own.empty()) {
                // With no earlier character on the line there is nothing to join, and any
                // sub-paths are dropped. The name of the earlier character is not extended.
                if (!counts.empty()) {
                    counts.back() += int(own.size());
                    subPaths.insert(subPaths.end(), own.begin(), own.end());
                }
                continue;
            }
            // counts and texts grow together, one entry for each future node, while subPaths is
            // one flat list that the counts divide up.
            counts.push_back(int(own.size()));
            subPaths.insert(subPaths.end(), own.begin(), own.end());
            texts.push_back(std::move(kept));
        }
        std::vector<std::shared_ptr<CNode>> nodes = CreateQorBezierPathGroupFromSubPaths(subPaths, counts);
        // A line without nodes gets no entry in the line lists, so their index counts only lines
        // that have content.
        if (nodes.empty())
            continue;
        // Names go by position and are given only if every counted character produced its node.
        if (nodes.size() == texts.size())
            for (std::size_t i = 0; i < nodes.size(); ++i)
                nodes[i]->SetName(texts[i]);
        // The children of a line are consecutive in the group, so the first index and a count are
        // enough to find them.
        result.lineFirstChild.push_back(unsigned(result.group->ChildCount()));
        result.lineParent.push_back(result.group.get());
        result.lineChildCount.push_back(0);
        for (auto& node : nodes) {
            result.group->ChildAdd(std::move(node));
            ++result.lineChildCount.back();
        }
    }
    // Moves the top left of the whole text to the origin by the group's own transform; the
    // children keep their positions.
    const RectF box = GetBBoxRecurse(*result.group, true, CMatrix3x3::Identity());
    // A group without content has no box to move.
    if (box.width >= 0 && box.height >= 0)
        TranslateAfter(*result.group, -box.left, -box.top);
    return result;
}

} // namespace

// Each count takes the next sub-paths of the flat list. Counts {2, 0, 1} give two nodes, from
// sub-paths 0 and 1 and from sub-path 2, so node indexes can differ from count indexes.
std::vector<std::shared_ptr<CNode>> CreateQorBezierPathGroupFromSubPaths(const std::vector<SubPathPoints>& subPaths,
                                                                         const std::vector<int>& counts)
{
    std::vector<std::shared_ptr<CNode>> out;
    const FillProperties fill;
    const LineProperties line;
    std::size_t at = 0;
    for (const int count : counts) {
        if (count > 0) {
            std::shared_ptr<CQorBezierPath> path(MakeQorBezierPath());
            // Counts that run past the end of the list are cut short there.
            for (int i = 0; i < count && at + std::size_t(i) < subPaths.size(); ++i)
                if (!subPaths[at + std::size_t(i)].empty())
                    AddCurveOfSubPath(*path, subPaths[at + std::size_t(i)]);
            path->fill = fill;
            path->line = line;
            if (!path->curves.empty())
                out.push_back(std::move(path));
        }
        // Moves on by the full count even where sub-paths were empty, so the next character starts
        // at its own first one. A negative count moves nothing.
        at += std::size_t(std::max(count, 0));
    }
    return out;
}

namespace {

// The same division by counts for curves given as separate point and flag lists, of which only the
// indexes present in both are used. Fill and line are left as MakeQorBezierPath set them, and a
// node whose curves were all refused is left out.
template <class P>
std::vector<std::shared_ptr<CNode>> FromSubPathData(const SubPathData<P>& data, const std::vector<int>& counts)
{
    std::vector<std::shared_ptr<CNode>> out;
    const std::size_t total = std::min(data.points.size(), data.flags.size());
    std::size_t at = 0;
    for (const int count : counts) {
        if (count > 0) {
            std::shared_ptr<CQorBezierPath> path(MakeQorBezierPath());
            for (int i = 0; i < count && at + std::size_t(i) < total; ++i)
                path->AddBezierSplitUpCurve(data.points[at + std::size_t(i)], data.flags[at + std::size_t(i)]);
            if (!path->curves.empty())
                out.push_back(std::move(path));
        }
        at += std::size_t(std::max(count, 0));
    }
    return out;
}

} // namespace

std::vector<std::shared_ptr<CNode>> CreateQorBezierPathGroupFromSubPaths(const SubPathData<PointI>& subPaths,
                                                                         const std::vector<int>& counts)
{
    return FromSubPathData(subPaths, counts);
}

std::vector<std::shared_ptr<CNode>> CreateQorBezierPathGroupFromSubPaths(const SubPathData<PointF>& subPaths,
                                                                         const std::vector<int>& counts)
{
    return FromSubPathData(subPaths, counts);
}

void ApplyHorizontalAlignment(CreateTextGroupAsBezierTypePathResult& result, TextHorizontalAlignment alignment)
{
    // Lines are laid out from a common pen start, so left alignment needs no move.
    if (alignment == TextHorizontalAlignment::Left || !result.group)
        return;
    const std::size_t lines = result.lineParent.size();
    // All boxes are gathered before anything moves, because each shift depends on the extent of
    // the whole text.
    RectLTRB overall;
    std::vector<optional<RectLTRB>> lineBoxes(lines);
    for (std::size_t l = 0; l < lines; ++l) {
        for (unsigned n = 0; n < result.lineChildCount[l]; ++n) {
            const std::shared_ptr<CNode> node = result.lineParent[l]->GetChild(result.lineFirstChild[l] + n);
            if (!node)
                continue;
            const RectF b = GetBBoxRecurse(*node, true, CMatrix3x3::Identity());
            if (!(b.width >= 0 && b.height >= 0))
                continue;
            if (!lineBoxes[l])
                lineBoxes[l] = RectLTRB{};
            // Two opposite corners are enough to widen an upright box to the full extent.
            for (const PointF corner : {PointF{b.left, b.top}, PointF{b.left + b.width, b.top + b.height}}) {
                lineBoxes[l]->Add(corner);
                overall.Add(corner);
            }
        }
    }
    for (std::size_t l = 0; l < lines; ++l) {
        if (!lineBoxes[l])
            continue;
        // With the whole text from 0 to 100 and a line from 0 to 60, right alignment moves the
        // line by 100 - 60 = 40 and centring by 50 - 30 = 20.
        const float L = overall.left, R = overall.right, lo = lineBoxes[l]->left, r = lineBoxes[l]->right;
        float dx = 0;
        if (alignment == TextHorizontalAlignment::Right)
            dx = (L + (R - L)) - (lo + (r - lo));
        else if (alignment == TextHorizontalAlignment::Centre)
            dx = (L + 0.5f * (R - L)) - (lo + 0.5f * (r - lo));
        for (unsigned n = 0; n < result.lineChildCount[l]; ++n)
            if (const auto node = result.lineParent[l]->GetChild(result.lineFirstChild[l] + n))
                TranslateAfter(*node, dx, 0);
    }
}

// Returns null only if no font can be made; text without outlines gives an empty group. Alignment
// has to wait for ConvertText, which fills the line lists it works on.
std::unique_ptr<CGroup> CreateTextGroupWithQorBezierPath(const TextParams& params, bool toDocumentUnits)
{
    const std::shared_ptr<CFont> font = ResolveFont(params);
    if (!font)
        return nullptr;
    CreateTextGroupAsBezierTypePathResult result = ConvertText(params.text, *font, toDocumentUnits);
    ApplyHorizontalAlignment(result, params.alignment);
    return std::move(result.group);
}

optional<std::shared_ptr<CFont>> TryConvertFont(const CFont& font, TextStyle style)
{
    // The style's number is the index here: 0 adds nothing, 1 bold, 2 italic, 3 both. Other values
    // are turned away before the lookup.
    static constexpr std::uint32_t kMasks[] = {0, kTextTraitBold, kTextTraitItalic, kTextTraitBold | kTextTraitItalic};
    const auto index = static_cast<std::size_t>(style);
    if (index > 3)
        return nullopt;
    return TryConvertFont(font, kMasks[index]);
}

// Bits other than bold and italic are ignored. A failed conversion also gives nullopt, so a result
// that holds a value holds a font that is not null.
optional<std::shared_ptr<CFont>> TryConvertFont(const CFont& font, std::uint32_t traitMask)
{
    // No trait to add leaves the font as it is: the very same font.
    if (!(traitMask & (kTextTraitBold | kTextTraitItalic)))
        return nullopt;
    std::shared_ptr<CFont> converted = font.WithTraits(traitMask & kTextTraitBold, traitMask & kTextTraitItalic);
    if (!converted)
        return nullopt;
    return converted;
}

// Tries the conversion on a real font and discards the result. A style whose mask is 0 answers
// false, since nothing is converted for it.
bool CanConvertFontToStyle_OSX(const std::wstring& fontName, TextStyle style)
{
    const std::shared_ptr<CFont> font = CFont::Make(Utf16ToUtf8(fontName), 72.0);
    if (!font)
        return false;
    return TryConvertFont(*font, style).has_value();
}

} // namespace QorSoftware::Brushwise
