/*
 * Closes the horizontal space between neighbouring letters until they touch at their nearest row.
 * Each letter's points are rasterised into a profile holding the smallest and largest x per row,
 * and rows left empty between filled ones are interpolated. ApplyTransform goes from left to right
 * through the letters: it compares a letter's left edge with the right edge of the one before,
 * then shifts that letter and all later ones together. The first letter never moves, and the order
 * matters because each comparison relies on the previous letter's profile being in its final
 * place.
 */
#include "Monogramming/Transforms/XKern.h"

#include "Monogramming/Transforms/ShapeListData.h"

#include <algorithm>
#include <cstdlib>

namespace MonoTransforms::Scripting {

namespace {

constexpr size_t kReservedSlots = 1000;
// A segment of more steps than a profile can hold rows is not rasterised.
constexpr int64_t kMaxSegmentSteps = int64_t(XKern::XBoundaries::kMaxSlots);

// Sloping segments are stretched by three rows at both ends, then sampled without the end samples.
// From (0,0) to (10,4), y runs from -3 to 7 in n = 10 steps, recording rows -2 to 6 and x 1 to 9.
// As n is at least the row difference, no row in between is skipped. Level segments are not
// stretched, and those shorter than two units record nothing.
void Rasterise(XKern::XBoundaries& profile, PointI a, PointI b)
{
    int64_t y0 = a.y, y1 = b.y;
    if (a.y < b.y) {
        y0 -= 3;
        y1 += 3;
    } else if (a.y > b.y) {
        y0 += 3;
        y1 -= 3;
    }
    const int64_t dx = int64_t(b.x) - a.x, dy = y1 - y0;
    const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
    if (n < 2 || n > kMaxSegmentSteps)
        return;
    for (int64_t j = 1; j < n; ++j)
        profile.Record(int32_t(y0 + dy * j / n), int32_t(a.x + dx * j / n));
}

} // namespace

XKern::XScan* XKern::XBoundaries::Write(int32_t y)
{
    // 2147483647 marks a profile without rows; the first row written becomes the origin of all
    // slots.
    if (origin == 2147483647)
        origin = y;
    const int64_t slot = SlotOf(int64_t(y) - origin);
    // Rows beyond the slot limit are refused, and Record then drops the sample silently.
    if (slot < 0 || size_t(slot) >= kMaxSlots)
        return nullptr;
    if (size_t(slot) >= scans.size())
        scans.resize(size_t(slot) + 1);
    // Valid until the next Write, since growing the vector can move the scans.
    return &scans[size_t(slot)];
}

void XKern::XBoundaries::Record(int32_t y, int32_t x)
{
    if (XScan* s = Write(y)) {
        s->minX = std::min(s->minX, x);
        s->maxX = std::max(s->maxX, x);
    }
}

// A non-null result may still be an empty row; check IsValid before using its minX and maxX.
const XKern::XScan* XKern::XBoundaries::Find(int32_t y) const
{
    if (origin == 2147483647)
        return nullptr;
    const int64_t slot = SlotOf(int64_t(y) - origin);
    return slot >= 0 && size_t(slot) < scans.size() ? &scans[size_t(slot)] : nullptr;
}

bool XKern::XBoundaries::IsValid(int32_t y) const
{
    const XScan* s = Find(y);
    return s && !s->IsEmpty();
}

bool XKern::XBoundaries::ExtremeRows(int64_t& low, int64_t& high) const
{
    if (origin == 2147483647 || scans.empty())
        return false;
    // Relies on the two highest slots standing for the two ends of the range. With a single slot
    // both ends are the same row. Rows inside the range can be empty, so callers test each one.
    const int64_t last = int64_t(scans.size()) - 1;
    const int64_t a = RowOf(last), b = RowOf(std::max<int64_t>(last - 1, 0));
    low = std::min(a, b);
    high = std::max(a, b);
    return true;
}

void XKern::CalculateBoundaries(TransformData::Pts& letter, XBoundaries& profile)
{
    if (!letter.enumerator)
        return;
    IPointEnumerator& e = *letter.enumerator;
    e.Reset();
    PointI p[3]{};
    int64_t m = 0;
    while (e.MoveNext()) {
        p[0] = p[1];
        p[1] = p[2];
        p[2] = e.GetCurrent();
        // Rasterising starts with the fourth point, joining the second to the third and to the
        // fourth. A letter of three points or fewer therefore gets no profile and takes no part in
        // the kerning.
        if (m >= 3) {
            Rasterise(profile, p[0], p[1]);
            Rasterise(profile, p[0], p[2]);
        }
        ++m;
    }

    int64_t low = 0, high = 0;
    if (!profile.ExtremeRows(low, high))
        return;
    for (int64_t y = low; y <= high;) {
        if (!profile.IsValid(int32_t(y)) || y >= high) {
            ++y;
            continue;
        }
        int64_t y2 = y + 1;
        // Looks for the next filled row. If there is none, the rows after y stay empty, as there
        // is nothing to interpolate towards.
        while (y2 <= high && !profile.IsValid(int32_t(y2)))
            ++y2;
        if (y2 > high) {
            ++y;
            continue;
        }
        if (y2 > y + 1) {
            const XScan from = *profile.Find(int32_t(y)), to = *profile.Find(int32_t(y2));
            const int64_t span = y2 - y;
            for (int64_t s = 1; s < span; ++s) {
                XScan* row = profile.Find(int32_t(y + s));
                // With minX 100 in row 10 and 120 in row 14, rows 11 to 13 get 105, 110 and 115.
                row->minX = int32_t(from.minX + (int64_t(to.minX) - from.minX) * s / span);
                row->maxX = int32_t(from.maxX + (int64_t(to.maxX) - from.maxX) * s / span);
            }
        }
        y = y2;
    }
}

void XKern::ApplyTransform(TransformData& data) const
{
    if (data.chars.empty())
        return;
    std::vector<XBoundaries> profiles(data.chars.size());
    for (auto& profile : profiles)
        profile.scans.reserve(kReservedSlots);
    CalculateBoundaries(data.chars[0], profiles[0]);
    for (size_t i = 1; i < data.chars.size(); ++i) {
        CalculateBoundaries(data.chars[i], profiles[i]);
        int64_t low = 0, high = 0;
        if (!profiles[i].ExtremeRows(low, high))
            continue;
        bool found = false;
        int64_t gap = 0;
        for (int64_t y = low; y <= high; ++y) {
            const int32_t row = int32_t(y);
            // Only rows filled in both letters count. Letters that share none, or whose neighbour
            // has no enumerator, are not moved against each other.
            if (!profiles[i].IsValid(row) || !profiles[i - 1].IsValid(row))
                continue;
            const int64_t g = int64_t(profiles[i].Find(row)->minX) - profiles[i - 1].Find(row)->maxX;
            // The smallest distance decides: 30, 12 and 45 give 12, a move to the left by 12.
            // Overlapping letters give a negative gap, which moves them apart.
            gap = found ? std::min(gap, g) : g;
            found = true;
        }
        if (!found)
            continue;
        for (size_t j = i; j < data.chars.size(); ++j) {
            // Profile i has to follow its letter because letter i + 1 is measured against it.
            // Later profiles are still empty here and are computed from points that have already
            // moved.
            for (XScan& s : profiles[j].scans) {
                if (s.IsEmpty())
                    continue;
                s.minX = int32_t(s.minX - gap);
                s.maxX = int32_t(s.maxX - gap);
            }
            if (IPointEnumerator* e = data.chars[j].enumerator) {
                e->Reset();
                while (e->MoveNext())
                    e->GetCurrent().x = int32_t(e->GetCurrent().x - gap);
            }
        }
    }
}

} // namespace MonoTransforms::Scripting
