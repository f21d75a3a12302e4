/*
 * Turns one character of an installed font into contours of lines and quadratics, font and glyph
 * metrics, a scaled pixel map and a filled area. CollectCharacterShapeInfo keeps the font name,
 * size, metrics and contour points in the object, and GetAllContours, the width getters, the
 * rescale and the pixel map read them, so a capture has to come first, directly or through
 * SetupCharacter. The ratio behind PrepareSpaceCharacterJumpX is separate state, filled by
 * SetupForSpecialChars or SetupCharacter. GetCharacterFilledArea and DebugShapesFromFont take
 * their own font name and work without any of this state. Points are stored in font points and
 * scaled to glyph units when they leave.
 */
#include "Lettering/GlyphonCreation/TTFProcessing/CharacterData_Mac.h"

#include "Fundamentals/TextConversions.h"
#include "Lettering/GlyphonCreation/TTFProcessing/Contour.h"
#include "Lettering/GlyphonCreation/TTFProcessing/CubicToQuadratic.h"
#include "Maths/BezierSubdivision.h"
#include "Platform/Fonts/Font.h"
#include "Platform/Foundation/Log.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>

using QorPlatform::Fonts::CFont;
using QorPlatform::Fonts::OutlineElementKind;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::SizeI;

namespace {

// Tells CollectStringShapeInfo whether cubics are split or kept. The values do not match
// ElementKind, where kQuadratic is 2 and kCubic is 3. Inside the class's methods the bare names
// mean ElementKind, so this mode has to be written with its enum name there.
enum QuadOrCubic : int { kQuadratic = 0, kCubic = 1 };

// A glyph box in font points becomes glyph units plus one.
constexpr double kPointsPerGlyphUnit = 7.5;
// The size at which the font name is set to find the working size of the space ratio.
constexpr double kRatioProbeSize = 20.0;
// Largest pixel map side; the tracer's 16-bit coordinates hold no more.
constexpr int kMaxPixelMapSide = 32767;
// Flatness of the filled-area polygon, in points.
constexpr float kAreaFlatness = 0.6f;

// Each wchar_t is encoded as a code point of its own, which suits the 32-bit wchar_t of macOS;
// surrogate pairs are not joined.
std::string FontNameUtf8(const std::wstring& name)
{
    std::string out;
    for (wchar_t c : name)
        QorSoftware::AppendUtf8(unsigned(c), out);
    return out;
}

// Callers take a null result to mean that no installed font has the name, and test for it before
// use.
std::shared_ptr<CFont> SetupNSFont(const std::wstring& name, double pointSize)
{
    return CFont::Make(FontNameUtf8(name), pointSize);
}

std::u32string OneCharacter(uint32_t code) { return std::u32string(1, char32_t(code)); }

// The largest advance of the box characters depends on the face and size alone, so it is
// measured once per face and size.
double LargestBoxAdvance(const CFont& font)
{
    // The cache is shared by all objects and threads and is not emptied, so it holds one entry for
    // each face and size measured.
    static std::mutex lock;
    static std::map<std::pair<std::string, double>, double> cache;
    const auto key = std::make_pair(font.FilePath(), font.PointSize());
    {
        // The lock is dropped while the glyphs are measured. Two threads may then measure the same
        // face at once, but both store the same number.
        std::lock_guard<std::mutex> guard(lock);
        if (auto it = cache.find(key); it != cache.end())
            return it->second;
    }
    // A font with none of these glyphs gives 0. The width factor in ObjectRescaleAndBaseline then
    // becomes infinite and the line height alone decides the scale.
    double largest = 0;
    for (char32_t c = CCharaterData_Mac::kFirstBoxCode; c <= CCharaterData_Mac::kLastBoxCode; ++c) {
        bool valid = false;
        const uint32_t glyph = font.GlyphForCodePoint(c, &valid);
        // Glyph 0 is the font's missing-glyph shape, whose advance says nothing about the real
        // characters and must not widen the box.
        if (glyph != 0 && valid)
            largest = std::max(largest, font.Advance(glyph));
    }
    std::lock_guard<std::mutex> guard(lock);
    cache[key] = largest;
    return largest;
}

bool SameFloat(PointF a, float x, float y) { return a.x == x && a.y == y; }

// The outline of the text after a move to the origin, as point and kind lists per contour.
int CollectStringShapeInfo(const CFont* font, const std::u32string& text, std::deque<std::vector<PointF>>& points,
                           std::deque<std::vector<int>>& kinds, QuadOrCubic mode)
{
    points.clear();
    kinds.clear();
    // The one default element is the leading move to the origin. With no font or an empty outline
    // it is all there is, and the function returns 0.
    std::vector<QorPlatform::Fonts::OutlineElement> elements(1);
    if (font) {
        auto outline = font->Outline(text);
        elements.insert(elements.end(), outline.begin(), outline.end());
    }
    std::vector<PointF> current;
    std::vector<int> currentKinds;
    auto flush = [&] {
        points.push_back(std::move(current));
        kinds.push_back(std::move(currentKinds));
        // A moved-from vector has no guaranteed content, so clearing it is what makes the next
        // contour start empty.
        current.clear();
        currentKinds.clear();
    };
    auto toF = [](const QorPlatform::Foundation::Point& p) { return PointF{float(p.x), float(p.y)}; };
    for (const auto& e : elements) {
        switch (e.kind) {
        case OutlineElementKind::MoveTo:
            // The leading move's point is still pending when the glyph's own first move arrives,
            // so it is flushed as a contour with one point and no kinds. GetAllContours later
            // turns that entry into a contour without sections.
            if (!current.empty())
                flush();
            current.push_back(toF(e.points[0]));
            break;
        case OutlineElementKind::LineTo:
            // Each element starts at the last point already stored and adds only the points after
            // it: one for a line, two for a quadratic, three for a cubic. A move, a line and a
            // quadratic thus give 1 + 1 + 2 = 4 points and 2 kinds.
            current.push_back(toF(e.points[0]));
            currentKinds.push_back(CCharaterData_Mac::kLine);
            break;
        case OutlineElementKind::ConicTo:
            current.push_back(toF(e.points[0]));
            current.push_back(toF(e.points[1]));
            currentKinds.push_back(CCharaterData_Mac::kQuadratic);
            break;
        case OutlineElementKind::CubicTo:
            // Without a current point there is no start for the split, and current.back() would be
            // undefined, so the cubic is kept whole even in quadratic mode.
            if (mode == kCubic || current.empty()) {
                for (int k = 0; k < 3; ++k)
                    current.push_back(toF(e.points[k]));
                currentKinds.push_back(CCharaterData_Mac::kCubic);
                break;
            } else {
                std::vector<PointF> cubic{current.back(), toF(e.points[0]), toF(e.points[1]), toF(e.points[2])};
                QorSoftware::Lettering::ConvertCubicBezierToQuadraticBezierAdaptive(cubic, 0, 1);
                // The converted list is read as a start point followed by triples of control, the
                // same control again, and end. Seven points hold two quadratics, at g = 1 and g =
                // 4, which add four points and two kinds. Reading stops at the first triple whose
                // two controls differ.
                for (size_t g = 1; g + 2 < cubic.size() + 0 && cubic[g] == cubic[g + 1]; g += 3) {
                    current.push_back(cubic[g]);
                    current.push_back(cubic[g + 2]);
                    currentKinds.push_back(CCharaterData_Mac::kQuadratic);
                }
            }
            break;
        case OutlineElementKind::Close: {
            const PointF start = toF(e.points[0]);
            // The closing line is added only when the pen is not back at the start, which avoids a
            // section of zero length. Both sides are floats by now, so the exact comparison is
            // between equally rounded values.
            if (!current.empty() && !SameFloat(current.back(), start.x, start.y)) {
                current.push_back(start);
                currentKinds.push_back(CCharaterData_Mac::kLine);
            }
            flush();
            break;
        }
        }
    }
    // An outline that ends without a close is kept if it has at least one element; a lone move is
    // dropped.
    if (!current.empty() && !currentKinds.empty())
        flush();
    return int(points.size());
}

// Measures the reference character's box. At 7.5 points per unit, a box of 75 by 150 points gives
// 11 by 21 with flipY and 11 by -21 without. A missing font clears `found`, while a character the
// font cannot map leaves it true and still returns the default size.
SizeI GetSizeOfRefChar(const std::wstring& name, int pointSize, uint32_t referenceCode, bool flipY, bool* found)
{
    auto font = SetupNSFont(name, pointSize);
    if (found)
        *found = font != nullptr;
    if (!font)
        return SizeI{};
    std::lock_guard<std::mutex> guard(font->Lock());
    bool valid = false;
    const uint32_t glyph = font->GlyphForCodePoint(char32_t(referenceCode), &valid);
    if (!valid)
        return SizeI{};
    const auto box = font->BoundingBox(glyph);
    const int width = BaseMathFns::Round(box.size.width / kPointsPerGlyphUnit) + 1;
    const int height = BaseMathFns::Round(box.size.height / kPointsPerGlyphUnit) + 1;
    return SizeI{width, flipY ? height : -height};
}

// Divides the width of a space by that of the reference character, measured at a size chosen so
// that the font's own name is about pointSize high. Any failure gives 1.0, which makes a space as
// wide as the reference.
double GetWidthRatioSpaceToRefChar(const std::wstring& name, int pointSize, uint32_t referenceCode)
{
    auto probe = SetupNSFont(name, kRatioProbeSize);
    if (!probe)
        return 1.0;
    std::u32string nameText(name.begin(), name.end());
    const double h20 = probe->StringSize(nameText).height;
    // With a pointSize of 100 and a name 25 high at the probe size of 20, the working size is 20 *
    // (100 / 25) = 80. A height of 0 falls back to pointSize.
    const double working = h20 > 0 ? probe->PointSize() * double(float(pointSize / h20)) : pointSize;
    auto font = SetupNSFont(name, working);
    if (!font)
        return 1.0;
    const double space = font->StringSize(U" ").width;
    const double reference = font->StringSize(OneCharacter(referenceCode)).width;
    return reference == 0 ? 1.0 : space / reference;
}

// Integer shoelace with single-precision steps, as the area has always been measured.
double PolygonArea(const std::vector<PointF>& polygon)
{
    // The sum is cut to an int after each product, so the order of the two steps and their float
    // type are part of the result. The sign follows the winding: the square (0,0), (10,0),
    // (10,10), (0,10) sums to 200 and gives 100, and the reverse order gives -100.
    int acc = 0;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const PointF& p = polygon[i];
        // The last point is joined to the first, so the polygon need not repeat its start.
        const PointF& q = polygon[i + 1 == n ? 0 : i + 1];
        acc = int(float(acc) + p.x * q.y);
        acc = int(float(acc) - p.y * q.x);
    }
    return double(acc / 2);
}

} // namespace

namespace QorSoftware::Lettering {

int RoundGlyphValue(double v) { return v > 0 ? int(v + 0.5) : -int(0.5 - v); }

// Takes the smaller of the height and width factors, so both limits hold, and centres the line in
// the box. An ascender of 90, a descender of -30 and an advance of 100 give factors 10 and 8. With
// 8, 720 lies above the baseline and 240 below, 240 is free, and the result is 720 + 120 = 840.
int ObjectRescaleAndBaseline(double ascender, double descender, double maxAdvance, double& rescale)
{
    const double a = CCharaterData_Mac::kCharacterBoxHeight / (ascender - descender);
    const double b = CCharaterData_Mac::kCharacterBoxWidth / maxAdvance;
    double r = a > b ? b : a;
    // Zero metrics (no font) would turn infinity into an int.
    const double limit = double(std::numeric_limits<int>::max()) / CCharaterData_Mac::kCharacterBoxHeight;
    if (!std::isfinite(r) || r <= 0 || std::fabs(ascender) * r > limit || std::fabs(descender) * r > limit) {
        rescale = 0;
        return 0;
    }
    rescale = r;
    const int up = int(std::fabs(ascender) * r);
    const int down = int(std::fabs(descender) * r);
    // With a descender at or below zero the two parts cannot exceed the box, since r is at most
    // the height factor, so the unsigned difference does not wrap.
    const uint32_t freeHeight = uint32_t(int(CCharaterData_Mac::kCharacterBoxHeight) - up - down);
    return up + int(freeHeight >> 1);
}

namespace OSX {

std::vector<PathBit> DebugShapesFromFont(const std::wstring& fontName, wchar_t character, bool quadratic)
{
    std::vector<PathBit> result;
    auto font = SetupNSFont(fontName, CCharaterData_Mac::kAreaPointSize);
    std::deque<std::vector<PointF>> points;
    std::deque<std::vector<int>> kinds;
    {
        // The guard stays empty when there is no font; otherwise it covers the outline query and
        // ends before the points are sorted into elements.
        std::unique_lock<std::mutex> guard;
        if (font)
            guard = std::unique_lock<std::mutex>(font->Lock());
        CollectStringShapeInfo(font.get(), OneCharacter(uint32_t(character)), points, kinds,
                               quadratic ? QuadOrCubic::kQuadratic : QuadOrCubic::kCubic);
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        size_t l = 0;
        for (int kind : kinds[i]) {
            PathBit bit;
            bit.m_ContourIndex = int(i);
            bit.m_IsCurve = kind > 1;
            const size_t count = kind == CCharaterData_Mac::kCubic       ? 4
                                 : kind == CCharaterData_Mac::kQuadratic ? 3
                                 : kind == CCharaterData_Mac::kLine      ? 2
                                                                         : 0;
            // An element whose points would run past the list is still reported, but with no
            // points, and the start index stays where it was.
            if (count && l + count <= p.size()) {
                for (size_t k = 0; k < count; ++k)
                    bit.m_Points.push_back(BaseMathFns::CBaseMathPoint{p[l + k].x, p[l + k].y});
                // The end point of one element is the start of the next, so the index moves one
                // less than the number of points: a line takes points 0 and 1, and a following
                // quadratic takes 1 to 3.
                l += count - 1;
            }
            result.push_back(std::move(bit));
        }
    }
    return result;
}

} // namespace OSX
} // namespace QorSoftware::Lettering

// Weight and italic are not used; the name alone picks the face. The contour lists are replaced on
// each call, but without `metrics` the metric members keep the values of the previous capture.
int CCharaterData_Mac::CollectCharacterShapeInfo(const std::wstring& fontName, int, bool, uint32_t pointSize,
                                                 uint32_t code, bool metrics, bool quadratic, bool* fontFound)
{
    // Both are kept even if the font turns out to be missing, because
    // GetCharacterPixelMapUsingCurrentFont opens the font again from them.
    m_FontName = fontName;
    m_FontSize = pointSize;
    auto font = SetupNSFont(fontName, pointSize);
    if (fontFound)
        *fontFound = font != nullptr;
    // Held until the outline has been collected. LargestBoxAdvance takes no font lock itself and
    // relies on this one.
    std::unique_lock<std::mutex> guard;
    if (font)
        guard = std::unique_lock<std::mutex>(font->Lock());
    if (metrics) {
        // A missing font leaves zeros here, which ObjectRescaleAndBaseline answers with a factor
        // and baseline of 0.
        m_Ascender = font ? font->Ascender() * m_Scale : 0;
        m_Descender = font ? font->Descender() * m_Scale : 0;
        m_FontBoxHeight = font ? m_Scale * font->FontBoxHeight() : 0;
        m_MaxAdvance = font ? LargestBoxAdvance(*font) : 0;
        QorPlatform::Foundation::Rect box;
        double advance = 0;
        if (font) {
            const uint32_t glyph = font->GlyphForCodePoint(char32_t(code), nullptr);
            advance = font->Advance(glyph);
            box = font->BoundingBox(glyph);
        }
        m_TotalWidth = advance * m_Scale;
        m_DistanceBeforeGlyph = box.origin.x * m_Scale;
        // An empty box is only logged. A space has one too, and its advance in m_TotalWidth
        // remains usable.
        if (box == QorPlatform::Foundation::Rect{}) {
            std::string text;
            QorSoftware::AppendUtf8(code, text);
            QorPlatform::Foundation::Log("Can't obtain the shape of  \"%s\" character (unicode:%d).", text.c_str(),
                                         int(code));
        }
        // The cached advance is in font points, so it is scaled here on the member and not in the
        // cache: 30 points become 4 units.
        m_MaxAdvance = m_MaxAdvance * m_Scale;
    }
    return CollectStringShapeInfo(font.get(), OneCharacter(code), m_ContourPoints, m_ContourKinds,
                                  quadratic ? QuadOrCubic::kQuadratic : QuadOrCubic::kCubic);
}

// Fills at most `count` entries of the caller's array, and fewer if fewer contours were captured.
// The stored points are left as they are, so it can be called again with another flipY.
void CCharaterData_Mac::GetAllContours(BaseMathFns::CContour* contours, int count, bool flipY)
{
    using BaseMathFns::CContourSection;
    const int n = std::min(count, GetNumberOfContours());
    for (int i = 0; i < n; ++i) {
        std::vector<PointF> pts = m_ContourPoints[size_t(i)];
        std::vector<int> kinds = m_ContourKinds[size_t(i)];
        // Cubic elements become quadratics first, so the sections hold lines and curves only.
        std::vector<int> flatKinds;
        std::vector<PointF> flat;
        if (!pts.empty())
            flat.push_back(pts[0]);
        size_t g = 0;
        for (int kind : kinds) {
            const size_t used = kind == kCubic ? 3 : kind == kQuadratic ? 2 : 1;
            // Here g is the index of the element's start point, and the element needs points up to
            // g + used. If they are not all there, the rest of the contour is dropped instead of
            // being read past the end.
            if (g + used >= pts.size())
                break;
            if (kind == kCubic) {
                std::vector<PointF> cubic(pts.begin() + long(g), pts.begin() + long(g) + 4);
                QorSoftware::Lettering::ConvertCubicBezierToQuadraticBezierAdaptive(cubic, 0, 1);
                for (size_t k = 1; k + 2 < cubic.size(); k += 3) {
                    flat.push_back(cubic[k]);
                    flat.push_back(cubic[k + 2]);
                    flatKinds.push_back(kQuadratic);
                }
            } else {
                for (size_t k = 1; k <= used; ++k)
                    flat.push_back(pts[g + k]);
                flatKinds.push_back(kind);
            }
            g += used;
        }
        BaseMathFns::CContour& contour = contours[i];
        // This frees whatever sections the caller's contour held, and leaves it empty when there
        // are no elements.
        contour.AllocateSections(int(flatKinds.size()));
        size_t p = 0;
        for (size_t k = 0; k < flatKinds.size(); ++k) {
            double xs[3] = {};
            double ys[3] = {};
            const size_t used = flatKinds[k] == kQuadratic ? 2 : 1;
            for (size_t j = 0; j <= used; ++j) {
                // Neighbouring sections both store their shared joint. It is computed twice from
                // the same floats, so the two copies are exactly equal, which
                // CreatePolygonFromContour and JoinColinearStraightSections depend on.
                xs[j] = double(flat[p + j].x) * m_Scale;
                ys[j] = double(flat[p + j].y) * m_Scale;
            }
            contour.sections[k] =
                CContourSection(xs, ys, used == 2 ? CContourSection::kCurve : CContourSection::kLine, true, -1);
            p += used;
        }
        if (flipY)
            contour.FlipYCoords();
    }
}

int CCharaterData_Mac::GetCharacterTotalWidth() { return QorSoftware::Lettering::RoundGlyphValue(m_TotalWidth); }

int CCharaterData_Mac::DistanceBeforeGlyph()
{
    return QorSoftware::Lettering::RoundGlyphValue(m_DistanceBeforeGlyph);
}

SizeI CCharaterData_Mac::SetupForSpecialChars(const std::wstring& fontName, int, bool, int pointSize, bool flipY,
                                              uint32_t referenceCode, bool* fontFound)
{
    bool found = false;
    const SizeI result = GetSizeOfRefChar(fontName, pointSize, referenceCode, flipY, &found);
    if (fontFound)
        *fontFound = found;
    // The ratio is measured only while it is still 0. Afterwards the object keeps the one from the
    // first font and reference character it was given.
    if (found && m_SpaceWidthRatio == 0)
        m_SpaceWidthRatio = GetWidthRatioSpaceToRefChar(fontName, pointSize, referenceCode);
    return result;
}

// Runs the whole capture in order: reference size, space ratio, contours and metrics, display
// name. A false result can come after members were already overwritten, and displayName,
// foundWeight and foundItalic are then left unset.
bool CCharaterData_Mac::SetupCharacter(const std::wstring& fontName, int weight, bool italic, uint32_t code,
                                       int pointSize, SizeI& referenceSize, uint32_t referenceCode, bool flipY,
                                       std::wstring& displayName, int& foundWeight, bool& foundItalic, bool quadratic)
{
    bool found = false;
    referenceSize = GetSizeOfRefChar(fontName, pointSize, referenceCode, flipY, &found);
    if (!found || referenceSize.width < 0)
        return false;
    if (m_SpaceWidthRatio == 0)
        m_SpaceWidthRatio = GetWidthRatioSpaceToRefChar(fontName, pointSize, referenceCode);
    // A character without an outline, such as a space, ends here with false, although its metrics
    // have been stored.
    if (CollectCharacterShapeInfo(fontName, weight, italic, uint32_t(pointSize), code, true, quadratic) == 0)
        return false;
    auto font = SetupNSFont(fontName, pointSize);
    if (!font)
        return false;
    {
        std::lock_guard<std::mutex> guard(font->Lock());
        displayName = QorSoftware::ExpandUtf8(font->DisplayName());
    }
    // These repeat what was asked for; they are not read from the font.
    foundWeight = weight;
    foundItalic = italic;
    return true;
}

int CCharaterData_Mac::GetObjectRescaleAndBaselinePosition(double& rescale)
{
    return QorSoftware::Lettering::ObjectRescaleAndBaseline(m_Ascender, m_Descender, m_MaxAdvance, rescale);
}

// Truncates toward zero: a width of 11 and a ratio of 0.5 give 5. Before a setup call has measured
// the ratio it is 0, and so is the jump.
int CCharaterData_Mac::PrepareSpaceCharacterJumpX(uint32_t, SizeI referenceSize)
{
    return int(double(referenceSize.width) * m_SpaceWidthRatio);
}

// On entry size.height is the wanted height; on return `size` is that of the map, whose cells are
// 0 or 1. The inked part of the rendered glyph is cut out and scaled evenly to that height. The
// result is true on every path, so callers have to look at `size` to see whether there is a map.
bool CCharaterData_Mac::GetCharacterPixelMapUsingCurrentFont(uint32_t code, std::vector<uint8_t>& pixelMap,
                                                             SizeI& size)
{
    using QorSoftware::Lettering::RoundGlyphValue;
    const int wanted = size.height;
    auto font = SetupNSFont(m_FontName, m_FontSize);
    QorPlatform::Foundation::Rect box;
    if (font) {
        std::lock_guard<std::mutex> guard(font->Lock());
        box = font->BoundingBox(font->GlyphForCodePoint(char32_t(code), nullptr));
    }
    const double w = box.size.width;
    const double h = box.size.height;
    const int imageW = int(std::ceil(w));
    const int imageH = int(std::ceil(h));
    QorPlatform::Fonts::CoverageImage image;
    // Shifting by the negated origin puts the corner of the glyph's box at the corner of the
    // image: a box that starts at (-3, -12) is drawn from (3, 12).
    if (font && imageW > 0 && imageH > 0)
        image = font->Render(OneCharacter(code), QorPlatform::Foundation::Point{-box.origin.x, -box.origin.y}, imageW,
                             imageH);
    if (font && imageW > 0 && imageH > 0 && image.pixels.empty()) {
        size = SizeI{};
        return true;
    }
    // The minima start beyond the last pixel and the maxima at -1, so the first inked pixel
    // replaces all four.
    int minRow = int(h + 1), minCol = int(w + 1), maxRow = -1, maxCol = -1;
    for (int r = 0; r < image.height; ++r)
        for (int c = 0; c < image.width; ++c)
            if (image.pixels[size_t(r) * size_t(image.width) + size_t(c)] != 0) {
                minRow = std::min(minRow, r);
                maxRow = std::max(maxRow, r);
                minCol = std::min(minCol, c);
                maxCol = std::max(maxCol, c);
            }
    const int rowEnd = maxRow < 0 ? -1 : maxRow + 1;
    const int colEnd = maxCol < 0 ? -1 : maxCol + 1;
    // With 20 inked rows, 10 inked columns and a wanted height of 10, the factor is 0.5 and the
    // map is 5 wide and 10 high.
    const double q = double(wanted) / double(rowEnd - minRow);
    const int outW = RoundGlyphValue(double(colEnd - minCol) * q);
    const int outH = RoundGlyphValue(double(rowEnd - minRow) * q);
    if (outW <= 0 || outH <= 0 || !std::isfinite(q) || outW > kMaxPixelMapSide || outH > kMaxPixelMapSide) {
        pixelMap.clear();
        size = SizeI{};
        return true;
    }
    pixelMap.assign(size_t(outW) * size_t(outH), 0);
    // False for a blank image, where the ends are -1. Both differences and the factor are then
    // negative, so the size still comes out positive: an empty box with a wanted height of 40
    // gives a map of 40 by 40 zeros.
    if (rowEnd > minRow && colEnd > minCol) {
        for (int r = minRow; r < rowEnd; ++r)
            for (int c = minCol; c < colEnd; ++c)
                if (image.pixels[size_t(r) * size_t(image.width) + size_t(c)] != 0) {
                    // Rounding can reach one past the end: with a factor of 0.5, row offset 19
                    // gives 9.5, which rounds to 10 in a map of 10 rows, and is held at 9.
                    const int y = std::min(RoundGlyphValue(double(r - minRow) * q), outH - 1);
                    const int x = std::min(RoundGlyphValue(double(c - minCol) * q), outW - 1);
                    pixelMap[size_t(y) * size_t(outW) + size_t(x)] = 1;
                }
    }
    size = SizeI{outW, outH};
    return true;
}

// Flattens the outline and adds up the signed area of each contour, so a hole wound against its
// outer contour is subtracted. The absolute value at the end makes the font's winding direction
// irrelevant. Italic and weight are not used.
double CCharaterData_Mac::GetCharacterFilledArea(std::wstring fontName, bool, int, uint32_t code)
{
    auto font = SetupNSFont(fontName, kAreaPointSize);
    if (!font)
        return 0;
    std::vector<QorPlatform::Fonts::OutlineElement> elements;
    {
        std::lock_guard<std::mutex> guard(font->Lock());
        elements = font->Outline(OneCharacter(code));
    }
    double total = 0;
    std::vector<PointF> polygon{PointF{}}; // the move to the origin
    PointF last;
    auto add = [&](float x, float y) {
        polygon.push_back(PointF{x, y});
        last = PointF{x, y};
    };
    for (const auto& e : elements) {
        const PointF p0{float(e.points[0].x), float(e.points[0].y)};
        switch (e.kind) {
        case OutlineElementKind::MoveTo:
            // A polygon of fewer than three points is not cleared, so the origin stays in front of
            // the first contour. It adds no area, because the edges to and from the origin have a
            // cross product of 0 once the contour has returned to its start.
            if (polygon.size() >= 3) {
                total += PolygonArea(polygon);
                polygon.clear();
            }
            add(p0.x, p0.y);
            break;
        case OutlineElementKind::LineTo:
        case OutlineElementKind::Close:
            add(p0.x, p0.y);
            break;
        case OutlineElementKind::ConicTo:
        case OutlineElementKind::CubicTo: {
            // A conic as its exact cubic.
            const auto& p = e.points;
            const double k = 2.0 / 3.0;
            const bool conic = e.kind == OutlineElementKind::ConicTo;
            const PointF start = last;
            // A start of (0,0), a control of (3,3) and an end of (6,0) give the cubic controls
            // (2,2) and (4,2).
            const PointF c1 = conic ? PointF{float(start.x + k * (p[0].x - start.x)), float(start.y + k * (p[0].y - start.y))}
                                    : PointF{float(p[0].x), float(p[0].y)};
            const PointF c2 = conic ? PointF{float(p[1].x + k * (p[0].x - p[1].x)), float(p[1].y + k * (p[0].y - p[1].y))}
                                    : PointF{float(p[1].x), float(p[1].y)};
            const PointF end = conic ? PointF{float(p[1].x), float(p[1].y)} : PointF{float(p[2].x), float(p[2].y)};
            bool first = true;
            QorSoftware::Maths::SubdivideCubicBezier(
                start.x, start.y, c1.x, c1.y, c2.x, c2.y, end.x, end.y,
                [&](float x, float y) {
                    // The first point reported is the curve's start, which the polygon already
                    // ends with.
                    if (!first)
                        add(x, y);
                    first = false;
                },
                kAreaFlatness);
            break;
        }
        }
    }
    // No move follows the last contour, so its area is added here.
    if (polygon.size() >= 3)
        total += PolygonArea(polygon);
    return std::fabs(total);
}
