/*
 * Fills outlines with words at pseudo-random places; the same seed, input and measured sizes give
 * the same layout. SetShapesToFill flattens curves into polygons, the first taken as the outline
 * and the later ones as holes. CalculateWordSculptPlacement shrinks them by the margin into parts
 * and fills each part, longer words first, by trying candidates until one is clear. A placed word
 * joins the part's polygons, so later words avoid it just as they avoid a hole. WordSculptV0 is a
 * plainer scatter that leaves words unturned and works on the polygons it is given.
 */
#include "WordSculpt/WordSculpt.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "Maths/LinePrimitives.h"
#include "Maths/OffsetPolygon.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/RandomNumberInIntegerRange.h"
#include "Maths/Rounding.h"
#include "WordSculpt/IndexedPolygon.h"
#include "WordSculpt/WordSculptHelpers.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>

namespace QorSoftware::Lettering {

using Maths::CRandomNumberInIntegerRange;
using Maths::RoundHalfAwayFromZero;

namespace {

// The clearance kept around every placed word, in design units.
constexpr uint32_t kWordClearance = 10;
// Candidate positions tried for one word before it is given up.
constexpr int kCandidatesPerWord = 1001;
// Words one part of an outline takes at most. Passes repeat while they place a word,
// so an outline vast against its words would otherwise fill for ever; the bound stays
// far above what a hoop-sized outline holds at usual lettering sizes.
constexpr size_t kMaxPlacementsPerPart = 2000;
// Attempts of the plain scatter.
constexpr int kScatterAttempts = 1024;

// Pins a 64-bit result to the int range instead of letting it wrap to the other side.
int32_t Clamp32(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Long words come first, while there is still room for them; the stable sort keeps words of equal
// length in the order they were given. A deque, because words are taken from the front.
std::deque<std::wstring> GetWordListSortedByLength(const std::vector<std::wstring>& words)
{
    std::vector<std::wstring> sorted(words);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::wstring& a, const std::wstring& b) { return a.size() > b.size(); });
    return {sorted.begin(), sorted.end()};
}

std::vector<std::wstring> GetFontIDListSortedBySize(const std::vector<WSFontDescription>& fonts)
{
    std::vector<WSFontDescription> sorted(fonts);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const WSFontDescription& a, const WSFontDescription& b) { return a.sizeHi > b.sizeHi; });
    std::vector<std::wstring> ids;
    ids.reserve(sorted.size());
    // Moving the names out is fine, as the sorted list is a local copy.
    for (auto& f : sorted)
        ids.push_back(std::move(f.uuid));
    return ids;
}

bool Inside(const Polygon& polygon, PointI p)
{
    return Maths::CheckPointInPolygon(polygon.data(), int(polygon.size()), p);
}

// The offset parts of the outline: each an outline followed by its holes. An inward
// offset of half the outline's smaller extent or more leaves nothing, and is not
// handed to the clipper, whose coordinate range a huge margin would overflow.
std::vector<std::vector<Polygon>> MakeParts(const std::vector<Polygon>& shapes, uint64_t margin)
{
    // Without a margin all polygons form one part, unchanged. With one, the offset can split an
    // outline at a narrow neck into several parts, and each is filled on its own.
    if (margin == 0)
        return {shapes};
    if (shapes.empty() || shapes[0].empty())
        return {};
    const RectI box = Helpers::getShapeBounding(shapes);
    const double extent = std::min(double(box.right) - box.left, double(box.bottom) - box.top);
    // One step of margin is 10 design units. In a box of 400 x 200 a margin of 9 passes (180 <
    // 200), while 10 leaves no part (200 < 200 fails).
    const double d = double(margin) * 10.0;
    if (!(d * 2.0 < extent))
        return {};
    Maths::OffsetGroups groups;
    Maths::OffsetPolygon(shapes, -d, Maths::JoinMiter, groups, false);
    return groups;
}

// A part's polygons, indexed, so that the outline segments far from a candidate cost
// nothing and the placed words far from it one comparison of bounds.
struct PartPolygons {
    std::vector<WordSculptDetail::CIndexedPolygon> polygons;

    void Add(Polygon polygon) { polygons.emplace_back(std::move(polygon)); }
};

bool Overlap(const RectI& a, const RectI& b)
{
    // Touching edges count as an overlap, which also lets a single point be tested as a box of no
    // size.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Whether the word's grown rectangle q keeps clear of every polygon: no edge crosses
// it, and no polygon lies wholly inside it (a small hole away from the word's centre).
bool ClearOfPolygons(const Polygon& q, const PartPolygons& part)
{
    const RectI qBounds = Maths::GetBoundingRectangle(q.data(), int(q.size()));
    for (const auto& p : part.polygons) {
        if (p.Points().empty() || !Overlap(p.Bounds(), qBounds))
            continue;
        if (p.Crosses(q))
            return false;
        // Once no edges cross, one point of the polygon is enough to tell whether it lies inside
        // q.
        if (Inside(q, p.Points()[0]))
            return false;
    }
    return true;
}

} // namespace

namespace WordSculptDetail {

Polygon GetRectPoints(const RectI& rect, double angle, std::optional<uint32_t> margin)
{
    // Widened to 64 bits, so that the margin can be added at the ends of the int range.
    int64_t L = rect.left, T = rect.top, R = rect.right, B = rect.bottom;
    // The rectangle grows before it is turned, so the clearance runs along the word's own sides.
    if (margin) {
        L -= *margin;
        T -= *margin;
        R += *margin;
        B += *margin;
    }
    // Five points, the first repeated at the end to close the polygon.
    Polygon points{{Clamp32(L), Clamp32(T)}, {Clamp32(L), Clamp32(B)}, {Clamp32(R), Clamp32(B)},
                   {Clamp32(R), Clamp32(T)}, {Clamp32(L), Clamp32(T)}};
    // An infinite angle would keep the loops below from ending.
    if (!std::isfinite(angle))
        return points;
    // A rectangle turned by 180 degrees covers the same ground, so -45 and 135 stand for the same
    // polygon.
    while (angle < 0)
        angle += 180;
    while (angle > 180)
        angle -= 180;
    if (angle != 0) {
        // Turns the corners about the rectangle's centre. For a rectangle from (0, 0) to (40, 20)
        // at 90 degrees the centre is (20, 10), and the corner (0, 0) goes to (30, -10).
        const int64_t cx = (L + R) / 2, cy = (T + B) / 2;
        const double theta = angle * 3.141592653589793 / 180;
        const double c = std::cos(theta), s = std::sin(theta);
        for (PointI& p : points) {
            const double dx = double(p.x - cx), dy = double(p.y - cy);
            p = {Clamp32(cx + RoundHalfAwayFromZero(c * dx - s * dy)),
                 Clamp32(cy + RoundHalfAwayFromZero(s * dx + c * dy))};
        }
    }
    return points;
}

int32_t OrientationAngle(WordSculptSettings::Orientation orientation, int32_t r)
{
    // Expects r from 0 to 179 and splits that range evenly, so each direction is equally likely:
    // 90 values each for two directions, 45 each for four. An r of 100 gives 90, 135 and 90 in the
    // three mixed settings; other settings use r itself as the angle.
    switch (uint32_t(orientation)) {
    case WordSculptSettings::Horizontal:
        return 0;
    case WordSculptSettings::Vertical:
        return 90;
    case WordSculptSettings::HorizontalOrVertical:
        return r <= 89 ? 0 : 90;
    case WordSculptSettings::Diagonal:
        return r <= 89 ? 45 : 135;
    case WordSculptSettings::FourDirections:
        return r <= 44 ? 0 : r <= 89 ? 45 : r <= 134 ? 90 : 135;
    default:
        return r;
    }
}

} // namespace WordSculptDetail

using WordSculptDetail::GetRectPoints;

void CWordSculpt::SetShapesToFill(const std::vector<PointsAndTypes>& contours)
{
    std::vector<Polygon> flattened;
    for (const auto& [points, types] : contours) {
        // Points without a type, or types without a point, at the end of a contour are ignored.
        const size_t count = std::min(points.size(), types.size());
        ShapeListObjects::CCurveRep curve(points.data(), ShapeListObjects::PointTypeView(types.data()), count, true);
        flattened.push_back(curve.Polyline(false).first);
    }
    // Stored only once all contours are flattened, so an exception on the way leaves the former
    // shapes in place.
    shapes = std::move(flattened);
}

void CWordSculpt::CalculateWordSculptPlacement(uint64_t seed, const WordRectMaker& rectMaker)
{
    placements.clear();
    if (words.empty() || fonts.empty())
        return;
    // Only the low 32 bits of the seed count.
    const uint32_t s = uint32_t(seed);
    const auto parts = MakeParts(shapes, settings.margin);
    // The word and font lists are shared by all parts. A word taken off in one part is not offered
    // to the next until the list is refilled, and the fonts carry on where the last part stopped.
    std::deque<std::wstring> W = GetWordListSortedByLength(words);
    std::vector<std::wstring> F = GetFontIDListSortedBySize(fonts);
    if (F.size() >= 2) {
        const int n = int(F.size());
        CRandomNumberInIntegerRange shuffle(s, 0, n - 1);
        // Each place from the last down to the second swaps with one drawn from the whole list.
        // This uses the seed, so the font order is repeatable too.
        for (int i = n - 1; i >= 1; --i)
            std::swap(F[size_t(i)], F[size_t(shuffle.GetRandomNumber())]);
    }
    const int32_t fontSize = int32_t(settings.fontSize);

    for (const auto& part : parts) {
        const RectI B = Helpers::getShapeBounding(part);
        const int64_t PW = int64_t(B.right) - B.left, PH = int64_t(B.bottom) - B.top;
        if (PW <= 0 || PH <= 0)
            continue;
        const int64_t Pmin = std::min(PW, PH), Pmax = std::max(PW, PH);
        PartPolygons polygons;
        for (const Polygon& p : part)
            polygons.Add(p);
        std::vector<WSPlacement1> result;
        uint32_t k = 0;
        bool finished = false;
        // Each round is one pass over the word list. The loop ends when a pass places nothing,
        // when words may be used only once and have run out, or when finished is set.
        while (!finished) {
            if (W.empty()) {
                if (settings.useWordsOnlyOnce)
                    break;
                W = GetWordListSortedByLength(words);
                // Each refill shifts the seeds below; otherwise a word would be tried at the very
                // places it was tried before.
                ++k;
            }
            if (W.empty())
                break;
            bool placed = false;
            const uint32_t sx = s + k, sy = s + k + 100, sa = s + k + 200;
            while (!W.empty()) {
                const std::wstring w = W.front();
                const SizeI size = rectMaker(w, F.front(), fontSize);
                // A word that cannot be measured ends the whole part and stays at the front of the
                // list. Words already placed in the part are kept.
                if (size.width == 0 && size.height == 0) {
                    finished = true;
                    break;
                }
                const int64_t ww = size.width, wh = size.height;
                // Short side is compared with short side and long with long, since the word may be
                // turned. In a part of 300 x 100 a word of 20 x 90 goes on, while one of 120 x 110
                // is dropped because 110 > 100.
                if (std::min(ww, wh) > Pmin || std::max(ww, wh) > Pmax) {
                    W.pop_front();
                    continue;
                }
                // The centre keeps at least half the word's short side away from the box, as no
                // turn brings it closer. In a box from 0 to 100 a word of 60 x 20 gets centres
                // from 10 to 90.
                const int64_t half = std::min(ww, wh) / 2;
                const int64_t xLo = B.left + half, xHi = B.right - half;
                const int64_t yLo = B.top + half, yHi = B.bottom - half;
                if (xLo >= xHi || yLo >= yHi) {
                    W.pop_front();
                    continue;
                }
                // Made anew for each word with the same seeds, so words in one pass draw from the
                // same sequences, each over its own range.
                CRandomNumberInIntegerRange GX(sx, int(xLo), int(xHi));
                CRandomNumberInIntegerRange GY(sy, int(yLo), int(yHi));
                CRandomNumberInIntegerRange GA(sa, 0, 179);
                bool accepted = false;
                RectI R;
                int32_t A = 0;
                for (int candidate = 0; candidate < kCandidatesPerWord && !accepted; ++candidate) {
                    // All three numbers are drawn before any test, so a rejected candidate uses up
                    // one from each generator and the three stay in step.
                    const int64_t cx = GX.GetRandomNumber();
                    const int64_t cy = GY.GetRandomNumber();
                    const int32_t r = GA.GetRandomNumber();
                    const int64_t x = cx - ww / 2, y = cy - wh / 2;
                    R = {Clamp32(x), Clamp32(y), Clamp32(x + ww), Clamp32(y + wh)};
                    A = WordSculptDetail::OrientationAngle(settings.orientation, r);
                    // Recomputed from the rectangle, so that the point tested is the one
                    // GetRectPoints turns the word about.
                    const PointI centre{Clamp32((x + (x + ww)) / 2), Clamp32((y + (y + wh)) / 2)};
                    if (!polygons.polygons[0].Contains(centre))
                        continue;
                    // The polygons after the first are holes and words already placed. A centre
                    // inside one of them must be refused here, because ClearOfPolygons does not
                    // notice a word lying wholly within a larger polygon.
                    bool inHole = false;
                    for (size_t i = 1; i < polygons.polygons.size() && !inHole; ++i)
                        inHole = Overlap(polygons.polygons[i].Bounds(), {centre.x, centre.y, centre.x, centre.y}) &&
                                 polygons.polygons[i].Contains(centre);
                    if (inHole)
                        continue;
                    accepted = ClearOfPolygons(GetRectPoints(R, A % 180, kWordClearance), polygons);
                }
                // A rectangle without width or height is dropped here even if its place was clear.
                if (!accepted || R.right <= R.left || R.bottom <= R.top) {
                    W.pop_front();
                    continue;
                }
                // Keeps angles between -89 and 90, so that no word stands upside down: 135 becomes
                // -45, and 90 stays.
                if (A >= 91)
                    A -= 180;
                result.push_back({w, F.front(), fontSize, R, double(A)});
                W.pop_front();
                // The next word takes the next font. A word that found no place does not turn the
                // list, so its successor is tried in the same font.
                std::rotate(F.begin(), F.begin() + 1, F.end());
                // Stored with its clearance, and later words are tested with theirs, so two words
                // stay about twice the clearance apart while a word and the outline keep it once.
                polygons.Add(GetRectPoints(R, A, kWordClearance));
                placed = true;
                if (result.size() >= kMaxPlacementsPerPart) {
                    finished = true;
                    break;
                }
            }
            // A full pass without a placement means the part is taken as full; another would only
            // repeat the search.
            if (!finished && !placed)
                break;
        }
        placements.insert(placements.end(), result.begin(), result.end());
    }
}

std::vector<WSPlacement1> WordSculptV0(const std::vector<std::wstring>& words,
                                       const std::vector<WSFontDescription>& fonts,
                                       const std::vector<Polygon>& polygons, const WordRectMaker& rectMaker,
                                       uint64_t seed)
{
    std::vector<WSPlacement1> placements;
    if (polygons.empty() || words.empty() || fonts.empty())
        return placements;
    // Starts inside out, so that the first polygon's bounds replace all four values.
    int32_t minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
    for (const auto& p : polygons) {
        const RectI b = Maths::GetBoundingRectangle(p.data(), int(p.size()));
        minX = std::min(minX, b.left);
        minY = std::min(minY, b.top);
        maxX = std::max(maxX, b.right);
        maxY = std::max(maxY, b.bottom);
    }
    // A box too narrow for an inner position leaves no room to scatter.
    if (int64_t(minX) + 1 > int64_t(maxX) - 1 || int64_t(minY) + 1 > int64_t(maxY) - 1)
        return placements;
    // The engine's sequence is fixed by the standard but that of the distributions is not, so a
    // seed can give another layout with another standard library. The order of the draws in the
    // loop below is part of the layout as well.
    std::mt19937 generator{uint32_t(seed)};
    std::uniform_int_distribution<size_t> wordIndex(0, words.size() - 1);
    std::uniform_int_distribution<size_t> fontIndex(0, fonts.size() - 1);
    std::uniform_int_distribution<int32_t> xs(minX + 1, maxX - 1);
    std::uniform_int_distribution<int32_t> ys(minY + 1, maxY - 1);
    // Inside the first polygon and in none of the others, which count as holes.
    const auto insideShape = [&](PointI p) {
        if (!Inside(polygons[0], p))
            return false;
        for (size_t i = 1; i < polygons.size(); ++i)
            if (Inside(polygons[i], p))
                return false;
        return true;
    };
    for (int attempt = 0; attempt < kScatterAttempts; ++attempt) {
        const std::wstring& word = words[wordIndex(generator)];
        const WSFontDescription& font = fonts[fontIndex(generator)];
        // The middle of the font's size range, rounded towards zero: 10 and 25 give 17.
        const int32_t z = int32_t((int64_t(font.sizeLo) + font.sizeHi) / 2);
        const SizeI size = rectMaker(word, font.uuid, z);
        const int32_t x = xs(generator);
        const int32_t y = ys(generator);
        // Here the drawn point is the word's top left corner, not its centre. Only this corner and
        // the opposite one are tested against the shape.
        const int32_t x2 = Clamp32(int64_t(x) + size.width), y2 = Clamp32(int64_t(y) + size.height);
        if (!insideShape({x, y}) || !insideShape({x2, y2}))
            continue;
        bool rejected = false;
        for (const auto& placed : placements) {
            const RectI& P = placed.rect;
            const CommonTypes::RectF pr{float(P.left), float(P.top), float(int64_t(P.right) - P.left),
                                        float(int64_t(P.bottom) - P.top)};
            const CommonTypes::PointF c[4] = {{float(x), float(y)}, {float(x2), float(y)}, {float(x2), float(y2)},
                                              {float(x), float(y2)}};
            // Finds words whose edges cut through a placed one; the loop stops at the first such
            // edge.
            for (int e = 0; e < 4 && !rejected; ++e)
                rejected = Maths::LineCrossRectangle(c[e], c[(e + 1) % 4], pr);
            // Covers what the edge test can miss, one rectangle wholly within the other: first the
            // new word lying over the placed one's top left corner, then the new word's own top
            // left corner lying inside the placed one.
            rejected = rejected || (P.top < y2 && P.left < x2 && x <= P.left && y <= P.top) ||
                       (y < P.bottom && x < P.right && x >= P.left && y >= P.top);
            if (rejected)
                break;
        }
        if (!rejected)
            placements.push_back({word, font.uuid, z, {x, y, x2, y2}, 0.0});
    }
    return placements;
}

} // namespace QorSoftware::Lettering
