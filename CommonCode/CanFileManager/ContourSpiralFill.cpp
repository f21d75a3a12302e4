/*
 * Fills a shape by walking a spiral of pixels inwards from its outline and turning that route into
 * stitches. The shape is rasterised, the outline becomes the first ring, and each step covers the
 * front of a disc about as wide as the ring spacing, which keeps later rings at a distance. At a
 * dead end the walk backs up and branches off where there is room, noting stretches as sections of
 * route indexes. These are ordered into a tour and sampled into needle points. The stages share
 * member state and must run in the order MakeStitches calls them.
 */
#include "CanFileManager/ContourSpiralFill.h"

#include "CanFileManager/FillShape.h"
#include "CanFileManager/SpecialityFills.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/FastPixelLookup.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware {

namespace {

using Maths::RoundHalfAwayFromZero;

// The probes treat any raster value but this one as an obstacle, so whatever the bitmap holds
// outside the shape must differ from it to stop the walk there.
constexpr int32_t kFree = 1;
constexpr int32_t kCovered = 2;
constexpr int32_t kProbeCount = 5;
constexpr int32_t kCandidates = 6;
constexpr int32_t kMinBranch = 20;
constexpr int32_t kLongSection = 10;   // stretches this long keep their ends as corners
constexpr int32_t kMaxTries = 30;      // candidates tried before a needle point is taken
constexpr double kMinSeparate = 10.0;  // needle points of a separate stretch this far apart
constexpr int32_t kSettingMin = 1;     // density and stitch length
constexpr int64_t kMaxContourRoute = int64_t(1) << 21;

PointI Plus(PointI a, PointI b) { return {int32_t(int64_t(a.x) + b.x), int32_t(int64_t(a.y) + b.y)}; }
PointI Minus(PointI a, PointI b) { return {int32_t(int64_t(a.x) - b.x), int32_t(int64_t(a.y) - b.y)}; }
PointI Turn(PointI p) { return {-p.y, p.x}; }

int32_t Sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

} // namespace

const int32_t CContourSpiralFill::xOffset[8] = {1, 1, 0, -1, -1, -1, 0, 1};
const int32_t CContourSpiralFill::yOffset[8] = {0, 1, 1, 1, 0, -1, -1, -1};
// Indexed by dx + 3 * dy + 4, this gives the first of the four 45-degree arcs that make up the
// front half of a disc moving that way. A step of (1, 0) has index 5 and gives 6, so arcs 6, 7, 0
// and 1 are the front. No movement gives 8, which wraps to arc 0.
const int32_t CContourSpiralFill::startingSection[9] = {3, 4, 5, 2, 8, 6, 1, 0, 7};

bool CContourSpiralFill::InBitmap(PointI p) const
{
    return p.x >= 0 && p.y >= 0 && p.x < bitmapSize.width && p.y < bitmapSize.height;
}
int32_t& CContourSpiralFill::At(PointI p) { return bitmap[size_t(p.x) + size_t(p.y) * size_t(bitmapSize.width)]; }
int32_t CContourSpiralFill::At(PointI p) const
{
    return bitmap[size_t(p.x) + size_t(p.y) * size_t(bitmapSize.width)];
}

// Callers count past 7 (a start of 7 plus 3 is 10, arc 2), so the subsection wraps here.
void CContourSpiralFill::Mark(PointI at, int32_t subsection, int32_t value)
{
    for (const PointI& o : subsectionPixels[((subsection % 8) + 8) % 8]) {
        const PointI p = Plus(at, o);
        if (InBitmap(p))
            At(p) = value;
    }
}

bool CContourSpiralFill::FreeForProbe(PointI p) const { return !InBitmap(p) || At(p) == kFree; }

// The forward subsections of a step; a longer jump counts by its direction.
int32_t CContourSpiralFill::StepSection(PointI from, PointI to)
{
    const int32_t dx = Sign(int64_t(to.x) - from.x), dy = Sign(int64_t(to.y) - from.y);
    return startingSection[dx + 3 * dy + 4];
}

// ---- raster stage -----------------------------------------------------------------

bool CContourSpiralFill::GetScanLines(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                                      const std::vector<int32_t>& counts)
{
    if (points.empty() || !FitsFillRaster(points, density))
        return false;
    auto lines = GetShapePixelOnQorOrBezierCurve(points, types, counts);
    pixels = std::move(lines.first);
    pixelCounts = std::move(lines.second);
    // No outline pixels: nothing to walk.
    if (pixelCounts.empty() || pixelCounts[0] <= 0)
        return false;
    const int32_t n = pixelCounts[0];
    auto at = [&](int32_t i) { return points[size_t(i >= 0 && size_t(i) < points.size() ? i : 0)]; };
    if (startIndex != 0 && n > 1) {
        // The last of the n outline pixels is the closing one, so only n - 1 are searched and
        // rotated, and the closing pixel is set anew afterwards.
        Maths::CFastPixelLookup lookup;
        lookup.SetPoints(pixels.data(), n - 1);
        const int32_t k = lookup.GetNearestPoint(at(startIndex));
        if (k > 0)
            std::rotate(pixels.begin(), pixels.begin() + k, pixels.begin() + (n - 1));
    }
    pixels[size_t(n - 1)] = pixels[0];
    if (!Maths::GetScanLinesToFillPolygon(pixels, pixelCounts, scanLines, Maths::BridgeSinglePixelGaps, false))
        return false;
    const auto r = Maths::GetBoundingRectangle(pixels.data(), n);
    // A margin of the ring spacing on each side leaves room for the discs: x from 10 to 109 with
    // density 10 gives 99 + 20 + 1 = 120 columns and an origin of 0.
    const int64_t w = int64_t(r.right) - r.left + 2 * int64_t(density) + 1;
    const int64_t h = int64_t(r.bottom) - r.top + 2 * int64_t(density) + 1;
    // The walk lays about one route pixel per pixel of the raster and ring spacing.
    if (w * h > kMaxFillRasterPixels || w * h / density > kMaxContourRoute)
        return false;
    origin = {int32_t(int64_t(r.left) - density), int32_t(int64_t(r.top) - density)};
    bitmapSize = {int32_t(w), int32_t(h)};
    // From here on, scan lines, pixels and the two end points are in raster coordinates;
    // MakeStitchPoints adds the origin back.
    Maths::OffsetScanLines(scanLines, -origin.x, -origin.y);
    startPoint = Minus(at(startIndex), origin);
    endPoint = Minus(at(endIndex), origin);
    for (PointI& p : pixels)
        p = Minus(p, origin);
    return true;
}

// Each subsection holds the pixels of a 45-degree arc of the disc's rim in order of rising angle,
// which GetNextDirection relies on when it takes the second half. Density 10 gives r = 5, d = 4
// and the first arc (5,0), (5,1), (5,2), (4,3), (4,4); the second is its mirror image across the
// diagonal, and the rest are quarter turns of these two.
void CContourSpiralFill::CreateSubsectionPixels()
{
    const int32_t r = int32_t(std::floor(density * 0.5));
    const int32_t d = RoundHalfAwayFromZero(r * std::sqrt(2.0) * 0.5);
    std::vector<PointI> arc{{d, d}};
    for (int32_t y = d - 1; y >= 0; --y)
        arc.push_back({RoundHalfAwayFromZero(std::sqrt(double(r) * r - double(y) * y)), y});
    std::reverse(arc.begin(), arc.end());
    subsectionPixels[0] = arc;
    subsectionPixels[1].clear();
    for (auto it = arc.rbegin(); it != arc.rend(); ++it)
        subsectionPixels[1].push_back({it->y, it->x});
    for (int k = 2; k < 8; ++k) {
        subsectionPixels[k] = subsectionPixels[k - 2];
        for (PointI& p : subsectionPixels[k])
            p = Turn(p);
    }
}

// Marks the front half of the disc at each point. The first point has no step before it, so arcs 0
// to 3 are marked there. A step of (1, 1) passes through (1, 0): first the front for moving along
// x is marked, then the front for moving along y.
void CContourSpiralFill::SetInDiscPixelValue(const PointI* line, int32_t count, int32_t value)
{
    for (int32_t i = 0; i < count; ++i) {
        const PointI prev = line[i > 0 ? i - 1 : 0], cur = line[i];
        const int32_t dx = Sign(int64_t(cur.x) - prev.x), dy = Sign(int64_t(cur.y) - prev.y);
        if (dx == 0 || dy == 0) {
            const int32_t s = startingSection[dx + 3 * dy + 4];
            for (int32_t j = 0; j < 4; ++j)
                Mark(cur, s + j, value);
            continue;
        }
        // A diagonal step as two straight ones through the pixel between.
        const PointI mid = Plus(prev, {(dx + dy) / 2, (dy - dx) / 2});
        const int32_t s1 = StepSection(prev, mid), s2 = StepSection(mid, cur);
        for (int32_t j = 0; j < 4; ++j)
            Mark(mid, s1 + j, value);
        for (int32_t j = 0; j < 4; ++j)
            Mark(cur, s2 + j, value);
    }
}

// Covers the front of the disc along the line and watches for the line's end running into covered
// pixels. The test applies to the last density points: of 400 points with density 10, i = 390 is
// the first that can cut, leaving 391. The pixel hit and the rest of that arc are set free again,
// which leaves room ahead of the cut.
void CContourSpiralFill::MarkPixelsOnDisc(std::vector<PointI>& line)
{
    const int64_t n = int64_t(line.size());
    if (n < 2)
        return;
    int64_t end = n;
    bool stop = false;
    for (int64_t i = 1; i < end; ++i) {
        const int32_t s = StepSection(line[size_t(i - 1)], line[size_t(i)]);
        for (int32_t j = s; j <= s + 3; ++j) {
            bool lastOne = false;
            for (const PointI& o : subsectionPixels[j % 8]) {
                const PointI p = Plus(line[size_t(i)], o);
                if (!InBitmap(p))
                    continue;
                // The line's end runs into its start: cut it there and reopen the rest.
                if (end - i <= density && At(p) == kCovered && j == s + 2) {
                    stop = true;
                    end = i + 1;
                    lastOne = true;
                }
                At(p) = stop ? kFree : kCovered;
            }
            if (lastOne)
                break;
        }
    }
    if (end < n)
        line.resize(size_t(end));
}

void CContourSpiralFill::MarkPixelsForOutlinePath(std::vector<PointI>& outline)
{
    if (outline.empty())
        return;
    for (int32_t k = 0; k < 8; ++k)
        Mark(outline[0], k, kCovered);
    const int32_t n = int32_t(outline.size());
    if (n < 3)
        return;
    // Marked before the line is walked, so the cut test near the end already meets the arcs of the
    // points still ahead.
    SetInDiscPixelValue(outline.data() + n / 2, n - n / 2, kCovered);
    MarkPixelsOnDisc(outline);
}

// ---- spiral walk ------------------------------------------------------------------

void CContourSpiralFill::SetupProbingPoints()
{
    // GetNextDirection reads the first two points of a ray: with density 10 they lie 5 and 6
    // pixels out on a straight direction, and at (4,4) and (5,5) on a diagonal one.
    const int32_t r = int32_t(std::floor(density * 0.5));
    const int32_t c = RoundHalfAwayFromZero(r * 0.7071067811865476);
    for (auto& p : probingPoints)
        p.assign(kProbeCount, PointI{0, 0});
    for (int32_t j = 0; j < kProbeCount; ++j) {
        probingPoints[0][size_t(j)] = {r + j, 0};
        probingPoints[1][size_t(j)] = {c + j, c + j};
    }
    for (int32_t d = 2; d < 8; ++d)
        for (int32_t j = 0; j < kProbeCount; ++j)
            probingPoints[d][size_t(j)] = Turn(probingPoints[d - 2][size_t(j)]);
}

// Tries directions from a quarter turn to one side of the heading through to 135 degrees on the
// other and takes the first that fits, so the walk hugs what is laid on its starting side. Heading
// 0 comes in as start 6 and tries 6, 7, 0, 1, 2, 3. Returns -1 when none fits.
int32_t CContourSpiralFill::GetNextDirection(int32_t start, PointI point, bool checkHalf) const
{
    for (int32_t i = start; i < start + kCandidates; ++i) {
        const int32_t d = i % 8;
        const PointI step{xOffset[d], yOffset[d]};
        const PointI q = Plus(point, step);
        if (!FreeForProbe(Plus(q, probingPoints[d][0])) || !FreeForProbe(Plus(q, probingPoints[d][1])))
            continue;
        if (checkHalf) {
            // The arc just before the direction lies on the side being hugged; the half of it
            // nearest the direction, seen two steps ahead, must be free too.
            const auto& sub = subsectionPixels[(i + 7) % 8];
            const PointI ahead = Plus(point, {2 * step.x, 2 * step.y});
            bool free = true;
            for (size_t k = sub.size() / 2; k < sub.size() && free; ++k)
                free = FreeForProbe(Plus(ahead, sub[k]));
            if (!free)
                continue;
        }
        if (InBitmap(q))
            return d;
    }
    return -1;
}

// path is the route including its ways back, idx its last index, and history the stack of points
// leading to cur, popped to back up. A section's first and turn indexes bound the way out, its
// return and last indexes the way back, and -1 marks an end not reached yet. sec is the section
// being walked. counter is 0 on the trunk or once a short branch is taken back, else the length of
// the latest branch.
void CContourSpiralFill::FindFurtherPath(std::vector<PointI>& path)
{
    std::vector<PointI> history = path;
    sections.push_back({0, -1, -1, -1, 0});
    SetupProbingPoints();
    if (path.size() < 2)
        return;
    int32_t idx = int32_t(path.size()) - 1;
    PointI cur = path[size_t(idx)], prev = path[size_t(idx - 1)];
    int32_t sec = 0;
    bool back = false;
    int32_t counter = 0;
    const int32_t minBranch = std::max(stitchLength, kMinBranch);
    auto erase = [&](int32_t k) { sections.erase(sections.begin() + k); };
    auto exists = [&](int64_t k) { return k >= 0 && k < int64_t(sections.size()); };
    // Sections sec+1 and sec+2 that together close one stretch become one.
    auto mergeAhead = [&](int32_t s) {
        if (!exists(s + 2))
            return;
        Section &a = sections[size_t(s + 1)], &b = sections[size_t(s + 2)];
        if (a.Complete() && b.Complete() && b.turnIndex == b.returnIndex && a.turnIndex == b.firstIndex &&
            a.returnIndex == b.lastIndex) {
            b.firstIndex = a.firstIndex;
            b.lastIndex = a.lastIndex;
            erase(s + 1);
        }
    };
    // Each forward step covers at least one free pixel and each step back undoes one,
    // so the free pixels bound the walk; the bound only guards against a fault.
    const int64_t maxRounds = 4 * int64_t(bitmap.size()) + int64_t(path.size()) + 16;
    for (int64_t round = 0; round < maxRounds; ++round) {
        const int32_t s = StepSection(prev, cur);
        // The half arc is not tested while backing up or in the first four steps of a branch,
        // which starts right beside covered pixels.
        const bool checkHalf = !back && (counter == 0 || counter > 4);
        const int32_t d = GetNextDirection(s, cur, checkHalf);
        if (d == -1) {
            if (history.size() < 2 || cur == path[0]) {
                if (!back) {
                    Section& S = sections[size_t(sec)];
                    S.turnIndex = S.returnIndex = idx;
                    if (exists(sec + 1)) {
                        const Section n = sections[size_t(sec + 1)];
                        if (n.Complete() && idx == n.firstIndex && n.turnIndex == n.returnIndex && idx == n.lastIndex) {
                            S.turnIndex = S.returnIndex = n.turnIndex;
                            erase(sec + 1);
                        }
                    }
                }
                if (cur != path[size_t(idx)]) {
                    path.push_back(cur);
                    ++idx;
                }
                sections[0].lastIndex = idx;
                return;
            }
            // A branch shorter than minBranch is taken out again, one point for each step back:
            // after 12 points, 12 rounds bring idx back to the branching point. Its pixels stay
            // covered, so it is not tried again.
            if (counter > 0 && counter < minBranch) {
                path.pop_back();
                --counter;
                --idx;
                Section& S = sections[size_t(sec)];
                if (S.turnIndex != -1 && S.turnIndex == S.returnIndex)
                    --S.turnIndex, --S.returnIndex;
            } else if (counter >= minBranch) {
                if (cur != path[size_t(idx)]) {
                    path.push_back(cur);
                    ++idx;
                }
            } else if (back && cur != path[size_t(idx)]) {
                const Section& S = sections[size_t(sec)];
                // No section before the trunk to hand the way back to: keep it.
                if (sec > 0 && idx - S.returnIndex == S.turnIndex - S.firstIndex) {
                    erase(sec);
                    int32_t k = sec - 1;
                    for (int32_t j = sec - 1; j >= 0; --j)
                        if (sections[size_t(j)].lastIndex == -1) {
                            k = j;
                            break;
                        }
                    sections[size_t(k)].returnIndex = idx;
                    sec = k;
                }
                path.push_back(cur);
                ++idx;
            }
            if (!back) {
                Section& S = sections[size_t(sec)];
                S.turnIndex = S.returnIndex = idx;
            }
            {
                Section& S = sections[size_t(sec)];
                // Once the way back is as long as the way out, the section closes: out from 100 to
                // 140 and back from 140 closes at 180. The walk then resumes in the nearest
                // earlier section still open.
                if (idx - S.returnIndex >= S.turnIndex - S.firstIndex) {
                    S.lastIndex = idx;
                    if (S.firstIndex == idx && S.turnIndex == idx && S.returnIndex == idx && sec > 0) {
                        erase(sec);
                        --sec;
                    }
                    for (int32_t k = sec; k >= 0; --k) {
                        Section& o = sections[size_t(k)];
                        if (o.lastIndex != -1)
                            continue;
                        if (o.firstIndex == o.turnIndex) {
                            o.returnIndex = o.lastIndex = o.firstIndex;
                            continue;
                        }
                        sec = k;
                        break;
                    }
                    Section& now = sections[size_t(sec)];
                    now.returnIndex = idx;
                    if (exists(sec + 1)) {
                        const Section n = sections[size_t(sec + 1)];
                        // A closed section that starts where the open one turned and ends here
                        // just prolongs it: 0 to 100, followed by 100 to 140 and back to 180,
                        // becomes 0 to 140 with its return at 140.
                        if (n.Complete() && now.turnIndex == n.firstIndex && idx == n.lastIndex) {
                            now.turnIndex = n.turnIndex;
                            now.returnIndex = n.returnIndex;
                            erase(sec + 1);
                        }
                    }
                }
            }
            // Reversing the heading makes the next search look for a gap along the way back.
            prev = cur;
            cur = history[history.size() - 2];
            history.pop_back();
            back = true;
            continue;
        }
        if (cur != path[size_t(idx)]) {
            path.push_back(cur);
            ++idx;
        }
        if (!back) {
            if (counter > 0)
                ++counter;
        } else {
            mergeAhead(sec);
            Section& S = sections[size_t(sec)];
            // t is the point on the way out that matches idx on the way back. Out from 0 to 140
            // and branching at 160 gives t = 140 + 140 - 160 = 120. The section is cut to 0 to 120
            // and stays open, 120 to 140 and back to 160 becomes a closed one, and the new branch
            // opens at 160.
            const int32_t t = S.turnIndex + S.returnIndex - idx;
            if (t == 0 && sec == 0) {
                sections[0].lastIndex = idx;
                return;
            }
            const int32_t oldTurn = S.turnIndex, oldReturn = S.returnIndex;
            S.turnIndex = t;
            S.returnIndex = -1;
            if (sec > 0) {
                Section& P = sections[size_t(sec - 1)];
                if (P.returnIndex == -1 && P.lastIndex == -1 && P.turnIndex == S.firstIndex) {
                    P.turnIndex = t;
                    erase(sec);
                    --sec;
                }
            }
            if (!(t == idx && idx == oldReturn) && sec >= 0) {
                sections.insert(sections.begin() + sec + 1, Section{t, oldTurn, oldReturn, idx, 0});
                mergeAhead(sec);
            }
            sections.push_back({idx, -1, -1, -1, 0});
            sec = int32_t(sections.size()) - 1;
            counter = 1;
        }
        const PointI next = Plus(cur, {xOffset[d], yOffset[d]});
        for (int32_t k = 6; k <= 9; ++k)
            Mark(next, d + k, kCovered);
        path.push_back(next);
        history.push_back(next);
        ++idx;
        prev = cur;
        cur = next;
        back = false;
    }
}

// ---- section order ----------------------------------------------------------------

void CContourSpiralFill::SetupSectionOrder()
{
    if (sections.empty())
        return;
    // k stands for the way out over section k and -k for its way back; g is the route index
    // reached, h the current section, and state is 1 once out and 2 once back. Sections with
    // first, turn, return and last of 0, 120, 240, 360, then 120, 140, 140, 160, then 160, 200,
    // 200, 240 give the order 0, 1, -1, 2, -2, 0. Two entries a section is the limit that bounds
    // the loop.
    sectionOrder.clear();
    const size_t limit = 2 * sections.size();
    const int32_t last = int32_t(sections.size()) - 1;
    auto S = [&](int32_t k) -> Section& { return sections[size_t(k)]; };
    int32_t g = 0, h = 0, top = 0;
    auto enter = [&](int32_t k) {
        sectionOrder.push_back(k);
        g = S(k).turnIndex;
        S(k).state = 1;
        h = k;
    };
    enter(0);
    while (sectionOrder.size() < limit) {
        top = std::max(top, h);
        if (S(h).state == 1 && g == S(h).returnIndex) {
            sectionOrder.push_back(-h);
            g = S(h).lastIndex;
            S(h).state = 2;
        } else if (h < last && g == S(h + 1).firstIndex && S(h + 1).state == 0) {
            enter(h + 1);
        } else if (top < last && g == S(top + 1).firstIndex && S(top + 1).state == 0) {
            enter(top + 1);
        } else if (h == 0) {
            sectionOrder.push_back(0);
            break;
        } else if (g == S(h - 1).returnIndex && S(h - 1).state == 1) {
            sectionOrder.push_back(-(h - 1));
            g = S(h - 1).lastIndex;
            S(h - 1).state = 2;
            --h;
        } else if (S(h - 1).state == 2) {
            int32_t k = h;
            while (k >= 1 && !(S(k - 1).returnIndex == g && S(k - 1).state == 1))
                --k;
            // No section to come back over: the order ends here.
            if (k < 1)
                break;
            sectionOrder.push_back(-(k - 1));
            g = S(k - 1).lastIndex;
            h = k - 1;
        } else {
            break; // stuck: the order ends here
        }
    }
}

void CContourSpiralFill::AdjustSectionOrder(const std::vector<PointI>& outline, int32_t& endSection,
                                            int32_t& endPosition)
{
    if (outline.empty() || sections.empty() || sectionOrder.empty())
        return;
    Maths::CFastPixelLookup lookup;
    lookup.SetPoints(outline.data(), int(outline.size()));
    const int32_t b = lookup.GetNearestPoint(endPoint);
    if (b < sections[0].turnIndex) {
        endSection = 0;
        endPosition = b;
        sectionOrder.pop_back();
        return;
    }
    // Follows the tour until b falls within a stretch: with lengths 120 and 20 for sections 0 and
    // 1, b = 130 stops at section 1 with endPosition 130 - 120 = 10.
    int64_t e = 0;
    int64_t found = -1;
    for (size_t i = 0; i < sectionOrder.size(); ++i) {
        const Section& s = sections[size_t(std::abs(sectionOrder[i]))];
        const int64_t g = e + s.turnIndex - s.firstIndex;
        if (g >= b) {
            endPosition = int32_t(b - e);
            found = int64_t(i);
            break;
        }
        e = g;
    }
    // The end is never reached: the order stays and the line ends where the tour ends.
    if (found < 0)
        return;
    const int64_t m = int64_t(sectionOrder.size());
    const int32_t wanted = -sectionOrder[size_t(found)];
    int64_t last = 0;
    for (int64_t j = m - 1; j >= 0; --j)
        if (sectionOrder[size_t(j)] == wanted) {
            last = j;
            break;
        }
    endSection = wanted;
    // The tail of the tour is run the other way round, reversed and negated, up to the section
    // holding the end; then comes what lay between. From 0, 1, -1, 2, -2, 0 with the end in
    // section 1 this gives 0, 2, -2, 1, and MakeStitchPoints adds the way back to endPosition.
    std::vector<int32_t> order;
    for (int64_t j = m - 1; j >= last; --j)
        order.push_back(-sectionOrder[size_t(j)]);
    for (int64_t j = found + 1; j < last; ++j)
        order.push_back(sectionOrder[size_t(j)]);
    order.resize(size_t(std::min<int64_t>(int64_t(order.size()), m - 1 - found)));
    sectionOrder = std::move(order);
}

// ---- stitch points ----------------------------------------------------------------

void CContourSpiralFill::CollectPointsOnFixedStep(const PointI* points, int32_t count, const int32_t* flags,
                                                  std::vector<PointI>& out, int32_t step, std::vector<int32_t>* indices)
{
    out.clear();
    if (indices)
        indices->clear();
    auto write = [&](int32_t i) {
        out.push_back(points[i]);
        if (indices)
            indices->push_back(i);
    };
    std::vector<int32_t> corners;
    for (int32_t j = 0; j < count; ++j)
        if (flags[j] == 1)
            corners.push_back(j);
    if (count < 2)
        return;
    step = std::max(step, kSettingMin);
    if (step < count) {
        // step is a straight-line distance while c counts pixels, so adj shifts c until the
        // rounded distance fits. On a diagonal with step 30, c = 30 measures 42 and shrinks to 21,
        // which measures 29.7. Corners at or before c are written first and restart the measuring.
        int32_t o = 0, c = step, adj = 0, tries = 0;
        size_t corner = 0;
        while (c < count) {
            if (corner < corners.size() && corners[corner] <= c) {
                const int32_t k = corners[corner++];
                if (out.empty() || out.back() != points[k])
                    write(k);
                o = k;
            } else {
                const int32_t e = RoundHalfAwayFromZero(
                    std::hypot(double(points[c].x) - points[o].x, double(points[c].y) - points[o].y));
                // After kMaxTries the candidate is taken as it is, since the rounded distance can
                // skip from too short to too long without ever hitting step.
                if (tries == kMaxTries || e == step) {
                    write(c);
                    o = c;
                    adj = tries = 0;
                } else {
                    adj += e < step ? 1 : -1;
                    ++tries;
                }
            }
            c = std::max(o + step + adj, o);
        }
    }
    if (out.empty() || out.back() != points[count - 1])
        write(count - 1);
}

void CContourSpiralFill::MakeStitchPoints(const std::vector<PointI>& route, bool prune, int32_t endSection,
                                          int32_t endPosition, std::deque<std::vector<PointI>>& out)
{
    const int32_t size = int32_t(route.size());
    std::vector<int32_t> flags(route.size(), 0);
    if (size > 0)
        Maths::FindCornersOnPixelLine(route.data(), size, flags.data());
    for (const Section& s : sections)
        if (s.turnIndex - s.firstIndex >= kLongSection)
            for (int32_t i : {s.firstIndex, s.turnIndex, s.returnIndex, s.lastIndex})
                if (i >= 0 && i < size)
                    flags[size_t(i)] = 1;
    auto section = [&](int32_t o) -> const Section& { return sections[size_t(std::abs(o))]; };
    if (prune)
        for (int64_t j = int64_t(sectionOrder.size()) - 2; j >= 1;) {
            const Section& s = section(sectionOrder[size_t(j - 1)]);
            // Entries k and -k side by side are a spur out and back; one shorter than a stitch is
            // dropped as a pair, so the tour stays joined.
            if (sectionOrder[size_t(j - 1)] + sectionOrder[size_t(j)] == 0 && s.turnIndex - s.firstIndex < stitchLength) {
                sectionOrder.erase(sectionOrder.begin() + (j - 1), sectionOrder.begin() + (j + 1));
                j -= 2;
            } else {
                --j;
            }
        }
    // These types sew each stretch as a line of its own, so the ways back are dropped, and the
    // closing 0 too.
    if (stitchType == 0 || stitchType == 2) {
        for (int64_t j = int64_t(sectionOrder.size()) - 2; j >= 1; --j)
            if (sectionOrder[size_t(j)] < 0)
                sectionOrder.erase(sectionOrder.begin() + j);
        if (sectionOrder.size() >= 2 && sectionOrder.front() == sectionOrder.back())
            sectionOrder.pop_back();
    }
    std::vector<PointI> pts(route.size());
    for (size_t i = 0; i < route.size(); ++i)
        pts[i] = Plus(route[i], origin);
    startPoint = Plus(startPoint, origin);
    endPoint = Plus(endPoint, origin);
    std::vector<PointI> poly{startPoint};
    if (!pts.empty())
        poly.push_back(pts[0]);
    std::vector<PointI> seg;
    std::vector<int32_t> indices;
    auto stretch = [&](const Section& s, std::vector<int32_t>* idx) {
        seg.clear();
        if (idx)
            idx->clear();
        if (s.firstIndex < 0 || s.turnIndex < s.firstIndex || s.turnIndex >= size)
            return;
        CollectPointsOnFixedStep(pts.data() + s.firstIndex, s.turnIndex - s.firstIndex + 1,
                                 flags.data() + s.firstIndex, seg, stitchLength, idx);
    };
    for (size_t i = 0; i < sectionOrder.size(); ++i) {
        const int32_t o = sectionOrder[i];
        stretch(section(o), nullptr);
        // Minus zero is zero, so the way back over section 0 is known by being the last entry. A
        // way back reuses the needle points of the way out in reverse instead of sampling its own
        // pixels.
        if (o < 0 || (o == 0 && i + 1 == sectionOrder.size())) {
            if (stitchType == 1)
                poly.insert(poly.end(), seg.rbegin(), seg.rend());
            continue;
        }
        if (stitchType == 1) {
            poly.insert(poly.end(), seg.begin(), seg.end());
            continue;
        }
        if (seg.size() < 2)
            continue;
        out.push_back(std::move(poly));
        poly = {seg[0]};
        PointI last = seg[0];
        for (size_t k = 1; k < seg.size(); ++k) {
            const PointI p = seg[k];
            if (std::hypot(double(p.x) - last.x, double(p.y) - last.y) <= kMinSeparate)
                continue;
            poly.push_back(p);
            // Each step is sewn forward, back and forward: from 0 to 15 the points added are 15,
            // 0, 15.
            if (stitchType == 2) {
                poly.push_back(last);
                poly.push_back(p);
            }
            last = p;
        }
    }
    if (stitchType == 1 && (endSection != 0 || endPosition != 0) && size_t(std::abs(endSection)) < sections.size()) {
        stretch(section(endSection), &indices);
        if (!seg.empty()) {
            poly.push_back(seg.back());
            // With points at 0, 30, 60 and 90 and endPosition 40, 90 and 60 are added and 30 ends
            // the loop.
            for (int64_t j = int64_t(seg.size()) - 2; j >= 0; --j) {
                if (indices[size_t(j)] <= endPosition)
                    break;
                poly.push_back(seg[size_t(j)]);
            }
        }
    }
    out.push_back(std::move(poly));
}

void CContourSpiralFill::MakeStitches(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                                      const std::vector<int32_t>& counts, std::deque<std::vector<PointI>>& out)
{
    // A ring spacing or stitch length below one unit would leave no disc or no step.
    density = std::max(density, kSettingMin);
    stitchLength = std::max(stitchLength, kSettingMin);
    if (!GetScanLines(points, types, counts))
        return;
    Maths::CreateBitmapFromScanlines(scanLines, bitmapSize, bitmap);
    const int32_t n = pixelCounts[0];
    const size_t outlinePoints = std::min(points.size(), size_t(std::max(counts.empty() ? 0 : counts[0], 0)));
    // The direction search favours one side, so the outline needs one fixed winding for that side
    // to face the ring already laid.
    if (Maths::AreaOfPolygon(points.data(), unsigned(outlinePoints), false) <= 0 && n > 1)
        std::reverse(pixels.begin(), pixels.begin() + (n - 1));
    CreateSubsectionPixels();
    std::vector<PointI> outline(pixels.begin(), pixels.begin() + n);
    MarkPixelsForOutlinePath(outline);
    std::vector<PointI> path = outline;
    FindFurtherPath(path);
    SetupSectionOrder();
    int32_t endSection = 0, endPosition = 0;
    if (endIndex != startIndex)
        AdjustSectionOrder(outline, endSection, endPosition);
    MakeStitchPoints(path, true, endSection, endPosition, out);
}

} // namespace QorSoftware
