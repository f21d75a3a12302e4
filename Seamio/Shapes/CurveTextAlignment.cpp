// A row of windows laid along a computed curve: where each centre lies, which
// way each window turns and which windows begin or end a run between jumps.
#include <algorithm>
#include <cmath>

#include "Seamio/Services/MathUtil.h"
#include "Seamio/Shapes/Curve.h"

namespace {

// The first window after a jump and the last before one.
constexpr std::uint8_t kFlagRunStart = 1;
constexpr std::uint8_t kFlagRunEnd = 2;

short wholeDegrees(float degrees)
{
    // An angle of a non-finite line has no direction.
    if (!std::isfinite(degrees) || degrees < -32768.0f || degrees > 32767.0f) return 0;
    return static_cast<short>(static_cast<int>(degrees));
}

} // namespace

std::span<Curve<float>::Coordinate const> Curve<float>::run(int first, int last) const
{
    const int count = static_cast<int>(m_coordinates.size());
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    if (first > last) return {};
    return std::span<Coordinate const>(m_coordinates.data() + first, static_cast<std::size_t>(last - first + 1));
}

float Curve<float>::getLengthWindows(std::span<Window_T<float> const> windows)
{
    float sum = 0.0f;
    for (Window_T<float> const& w : windows) sum += w.Width;
    return sum;
}

float Curve<float>::getLengthGap(float length, float widths, int count, bool closed)
{
    int divisor = closed ? count : count - 1;
    if (divisor < 1) divisor = 1;
    return (length - widths) / static_cast<float>(divisor);
}

bool Curve<float>::allWindowsAreIdentical(std::vector<Window_T<float>> const& windows)
{
    for (Window_T<float> const& w : windows) {
        if (windows.front() != w) return false;
    }
    return true;
}

Curve<float>::CURVE_ALIGNMENT_WIDTH Curve<float>::adjustAlignments(CURVE_ALIGNMENT_WIDTH width,
                                                                   std::vector<Window_T<float>> const& windows) const
{
    if (!m_jumps.empty()) {
        if (width == CURVE_ALIGNMENT_WIDTH_EVENLY || width == CURVE_ALIGNMENT_WIDTH_EVENLY_PRETTY) {
            width = CURVE_ALIGNMENT_WIDTH_EVENLY_JUMP;
        }
        if (width == CURVE_ALIGNMENT_WIDTH_EVENLY_JUMP && allWindowsAreIdentical(windows)) {
            width = CURVE_ALIGNMENT_WIDTH_EVENLY_IDENTICAL_JUMP;
        }
    }
    if (width == CURVE_ALIGNMENT_WIDTH_EVENLY_PRETTY && !isSymmetrical()) width = CURVE_ALIGNMENT_WIDTH_EVENLY;
    return width;
}

void Curve<float>::placeWindow(Window_T<float>& window, Coordinate const& point, float angle,
                               CURVE_ALIGNMENT_HEIGHT height, bool chord) const
{
    float degrees = m_180 * angle / m_pi;
    if (!chord) degrees += m_half;
    const short whole = wholeDegrees(degrees);
    window.Angle = whole;
    float s = 0.0f;
    float c = 0.0f;
    SinCosCalculator::GetSinCos(whole, &s, &c);
    const float k = window.Height / m_2;
    float ox = 0.0f;
    float oy = 0.0f;
    if (height == CURVE_ALIGNMENT_HEIGHT_BOTTOM || height == CURVE_ALIGNMENT_HEIGHT_CHORD) {
        ox = -k * s;
        oy = k * c;
    } else if (height == CURVE_ALIGNMENT_HEIGHT_TOP) {
        ox = k * s;
        oy = -k * c;
    }
    if ((m_mirrorX != 0) != (m_mirrorY != 0)) {
        ox = -ox;
        oy = -oy;
    }
    window.CentreX = point.x + ox;
    window.CentreY = point.y + oy;
}

void Curve<float>::alignGap1C(std::span<Coordinate const> list, float length, CURVE_ALIGNMENT_WIDTH width,
                              CURVE_ALIGNMENT_HEIGHT height, float gap, int wrapAround,
                              std::span<Window_T<float>> windows, CURVE_STATUS& status) const
{
    if (!IsValid() || windows.empty() || list.empty()) {
        status = CURVE_STATUS_INVALID;
        return;
    }
    status = CURVE_STATUS_OK;
    const bool forward = width == CURVE_ALIGNMENT_WIDTH_START;
    if (!forward && width != CURVE_ALIGNMENT_WIDTH_END) {
        status = CURVE_STATUS_UNSUPPORTED;
        return;
    }
    float p = forward ? m_0 : length;
    Coordinate const& fallback = forward ? list.back() : list.front();
    const std::size_t n = windows.size();
    for (std::size_t i = 0; i < n; ++i) {
        Window_T<float>& window = windows[forward ? i : n - 1 - i];
        const float half = window.Width / m_2;
        float advance = 0.0f;
        if (forward) {
            p = p + half;
            advance = gap + half;
            if (wrapAround != 0 && p > length) p = p - length;
        } else {
            p = p - half;
            advance = -(gap + half);
            if (wrapAround != 0 && p < m_0) p = p + length;
        }
        Coordinate point = fallback;
        float angle = m_0;
        if (status != CURVE_STATUS_OK || p < m_0) {
            status = CURVE_STATUS_OUTSIDE;
        } else {
            int index = 0;
            Jumps::const_iterator jump;
            float at = 0.0f;
            if (getCurvePoint(false, list, p, index, jump, at, point, angle)) {
                status = CURVE_STATUS_OUTSIDE;
                point = fallback;
                angle = m_0;
            }
        }
        placeWindow(window, point, angle, height, false);
        p = p + advance;
    }
}

void Curve<float>::alignGap2E(CURVE_ALIGNMENT_WIDTH width, CURVE_ALIGNMENT_HEIGHT height, float gap,
                              std::vector<Window_T<float>>& windows, CURVE_STATUS& status) const
{
    if (!IsValid() || windows.empty()) {
        status = CURVE_STATUS_INVALID;
        return;
    }
    if (width != CURVE_ALIGNMENT_WIDTH_START) {
        status = CURVE_STATUS_UNSUPPORTED;
        return;
    }
    status = CURVE_STATUS_OK;
    float p = m_0;
    Coordinate s;
    Coordinate e;
    for (Window_T<float>& window : windows) {
        if (status != CURVE_STATUS_OK || p < m_0) {
            status = CURVE_STATUS_OUTSIDE;
        } else {
            Coordinate newStart = s;
            Coordinate newEnd = e;
            float length = p;
            const RadiusResult r = radiusQuery(p, window.Width, length, newStart, newEnd);
            if (r == RadiusResult::Both) {
                s = newStart;
                e = newEnd;
                p = length;
            } else {
                // Too short a curve for this window: reported, not stacked silently.
                status = CURVE_STATUS_OUTSIDE;
            }
        }
        float angle = 0.0f;
        getAdjustedAngle(e.x - s.x, e.y - s.y, angle);
        Coordinate middle((s.x + e.x) / m_2, (s.y + e.y) / m_2, m_0);
        placeWindow(window, middle, angle,
                    height == CURVE_ALIGNMENT_HEIGHT_CHORD ? CURVE_ALIGNMENT_HEIGHT_CHORD : CURVE_ALIGNMENT_HEIGHT_CENTRE,
                    true);
        p = p + gap;
    }
}

void Curve<float>::alignEvenlyNormal1C(CURVE_ALIGNMENT_HEIGHT height, std::vector<Window_T<float>>& windows,
                                       CURVE_STATUS& status)
{
    if (!IsValid() || windows.empty()) {
        status = CURVE_STATUS_INVALID;
        return;
    }
    const float length = GetCurveLength();
    const float gap = getLengthGap(length, getLengthWindows(windows), static_cast<int>(windows.size()), isClosed());
    alignGap1C(m_coordinates, length, CURVE_ALIGNMENT_WIDTH_START, height, gap, 1, windows, status);
}

void Curve<float>::alignSegmentGap1C(CoordinateIterator sectionStart, std::span<Window_T<float>> windows, float gap,
                                     CURVE_ALIGNMENT_HEIGHT height) const
{
    float p = m_0;
    Coordinate point = *sectionStart;
    float angle = m_0;
    for (Window_T<float>& window : windows) {
        const float half = window.Width / m_2;
        if (p == m_0) {
            point = *sectionStart;
            getCurvePointSharp(sectionStart, point, angle);
        } else {
            p = p + half;
            Coordinate found = point;
            float direction = angle;
            if (!getCurvePoint(sectionStart, p, found, direction)) {
                point = found;
                angle = direction;
            }
        }
        placeWindow(window, point, angle, height, false);
        p = p + half + gap;
    }
}

void Curve<float>::alignEvenlyPretty1C(CURVE_ALIGNMENT_HEIGHT height, std::vector<Window_T<float>>& windows,
                                       CURVE_STATUS& status)
{
    if (!IsValid() || windows.empty()) {
        status = CURVE_STATUS_INVALID;
        return;
    }
    const std::size_t sections = m_sharps.size() > 1 ? m_sharps.size() - 1 : 0;
    if (!isClosed() || m_sharps.size() <= 2 || windows.size() % sections != 0 || m_coordinates.empty()) {
        alignEvenlyNormal1C(height, windows, status);
        return;
    }
    status = CURVE_STATUS_OK;
    const std::size_t perSection = windows.size() / sections;
    CoordinateIterator sectionStart = m_coordinates.begin();
    std::size_t next = 0;
    for (auto sharp = m_sharps.begin() + 1; sharp != m_sharps.end() && next < windows.size(); ++sharp) {
        CoordinateIterator sectionEnd = sectionStart;
        const float length = getLengthSegment(sharp, sectionStart, sectionEnd);
        std::span<Window_T<float>> group(windows.data() + next, perSection);
        const float gap = (length - getLengthWindows(group)) / static_cast<float>(perSection);
        alignSegmentGap1C(sectionStart, group, gap, height);
        sectionStart = sectionEnd;
        next += perSection;
    }
}

void Curve<float>::alignEvenlyJump1C(CURVE_ALIGNMENT_HEIGHT height, std::vector<Window_T<float>>& windows,
                                     CURVE_STATUS& status)
{
    const float length = GetCurveLength();
    if (length <= m_0) {
        status = CURVE_STATUS_INVALID;
        return;
    }
    const float widths = getLengthWindows(windows);
    float carry = m_0;
    std::size_t next = 0;
    int cursor = 0;
    float jumpLengths = m_0;
    std::vector<Window_T<float>> result;
    result.reserve(windows.size());
    auto placeRun = [&](std::span<Coordinate const> coordinates, float runLength, bool closed, std::size_t taken) {
        std::vector<Window_T<float>> runWindows(windows.begin() + static_cast<std::ptrdiff_t>(next),
                                                windows.begin() + static_cast<std::ptrdiff_t>(next + taken));
        next += taken;
        const float gap = getLengthGap(runLength, getLengthWindows(runWindows), static_cast<int>(taken), closed);
        CURVE_STATUS ignored = CURVE_STATUS_OK;
        alignGap1C(coordinates, runLength, CURVE_ALIGNMENT_WIDTH_START, height, gap, 1, runWindows, ignored);
        if (!runWindows.empty()) {
            runWindows.front().Flags = kFlagRunStart;
            runWindows.back().Flags |= kFlagRunEnd;
        }
        result.insert(result.end(), runWindows.begin(), runWindows.end());
    };
    for (CURVE_JUMP const& jump : m_jumps) {
        std::span<Coordinate const> coordinates = run(cursor, jump.coordIndex);
        cursor = std::max(cursor, jump.coordIndex + 1);
        const float quota = (jump.length / length) * widths;
        float room = quota + carry;
        std::size_t taken = 0;
        while (next + taken < windows.size() && windows[next + taken].Width < room) {
            room -= windows[next + taken].Width;
            ++taken;
        }
        const bool closed = jump.cpIndex >= 0 && jump.cpIndex < static_cast<int>(m_controlPoints.size()) &&
                            m_controlPoints[static_cast<std::size_t>(jump.cpIndex)].closed != 0;
        placeRun(coordinates, jump.length, closed, taken);
        jumpLengths += jump.length;
        carry = room;
    }
    placeRun(run(cursor, static_cast<int>(m_coordinates.size()) - 1), length - jumpLengths,
             m_controlPoints.back().closed != 0, windows.size() - next);
    windows = std::move(result);
    status = CURVE_STATUS_OK;
}

void Curve<float>::alignEvenlyIdenticalJump1C(CURVE_ALIGNMENT_HEIGHT height, std::vector<Window_T<float>>& windows,
                                              CURVE_STATUS& status)
{
    const float length = GetCurveLength();
    if (length <= m_0) {
        status = CURVE_STATUS_INVALID;
        return;
    }
    status = CURVE_STATUS_OK;
    const float b0 = windows.front().Width;
    const int n = static_cast<int>(windows.size());
    int left = n;
    for (Segment_T<float>& s : m_segments) {
        const float q = s.share * static_cast<float>(n);
        s.windowCount = static_cast<int>(MathUtil::Floor(q));
        if (s.windowCount < 0) s.windowCount = 0;
        s.remainder = q - static_cast<float>(s.windowCount);
        left -= s.windowCount;
    }
    if (left > 0) {
        struct Record {
            float key;
            int count;
            std::size_t index;
        };
        std::vector<Record> records;
        for (std::size_t i = 0; i < m_segments.size(); ++i) {
            if (m_segments[i].identicalTo == -1) {
                records.push_back({m_segments[i].remainder * static_cast<float>(m_segments[i].count),
                                   m_segments[i].count, i});
            }
        }
        // Largest key first; among equal keys the later segment.
        std::sort(records.begin(), records.end(), [](Record const& a, Record const& b) {
            return a.key != b.key ? a.key > b.key : a.index > b.index;
        });
        for (Record const& r : records) {
            if (left <= 0) break;
            if (r.count <= left) {
                ++m_segments[r.index].windowCount;
                left -= r.count;
            }
        }
    }
    // A raised representative took one window for each member of its group,
    // so the members are raised with it before any leftovers go out: every
    // window comes back placed.
    for (Segment_T<float>& s : m_segments) {
        if (s.identicalTo >= 0 && s.identicalTo < static_cast<int>(m_segments.size())) {
            s.windowCount = m_segments[static_cast<std::size_t>(s.identicalTo)].windowCount;
        }
    }
    int total = 0;
    for (Segment_T<float> const& s : m_segments) total += s.windowCount;
    left = n - total;
    while (left > 0 && !m_segments.empty()) {
        for (Segment_T<float>& s : m_segments) {
            if (left <= 0) break;
            ++s.windowCount;
            --left;
        }
    }
    // Too many after the raise (shares rounded up): taken back from the last runs.
    for (auto s = m_segments.rbegin(); left < 0 && s != m_segments.rend(); ++s) {
        const int back = std::min(s->windowCount, -left);
        s->windowCount -= back;
        left += back;
    }
    std::vector<Window_T<float>> result;
    result.reserve(windows.size());
    std::size_t next = 0;
    CURVE_STATUS last = CURVE_STATUS_INVALID;
    for (Segment_T<float>& s : m_segments) {
        const std::size_t taken = static_cast<std::size_t>(s.windowCount);
        std::vector<Window_T<float>> runWindows(windows.begin() + static_cast<std::ptrdiff_t>(next),
                                                windows.begin() + static_cast<std::ptrdiff_t>(next + taken));
        next += taken;
        const float gap = getLengthGap(s.length, static_cast<float>(s.windowCount) * b0, s.windowCount, s.closed);
        alignGap1C(run(s.coordStart, s.coordEnd), s.length, CURVE_ALIGNMENT_WIDTH_START, height, gap, 1, runWindows,
                   last);
        if (!runWindows.empty()) {
            runWindows.front().Flags = kFlagRunStart;
            runWindows.back().Flags |= kFlagRunEnd;
        }
        result.insert(result.end(), runWindows.begin(), runWindows.end());
        s.windowCount = 0;
        s.remainder = 0.0f;
    }
    windows = std::move(result);
    status = last;
}

void Curve<float>::AlignToCurve(CURVE_ALIGNMENT_HEIGHT height, CURVE_ALIGNMENT_WIDTH width, float const& gap,
                                int wrapAround, std::vector<Window_T<float>>& windows, CURVE_STATUS& status)
{
    if (!IsValid() || windows.empty()) {
        status = CURVE_STATUS_INVALID;
        return;
    }
    width = adjustAlignments(width, windows);
    if (height == CURVE_ALIGNMENT_HEIGHT_CHORD) {
        if (width < CURVE_ALIGNMENT_WIDTH_START || width > CURVE_ALIGNMENT_WIDTH_CENTRE) {
            status = CURVE_STATUS_INVALID;
        } else {
            alignGap2E(width, height, gap, windows, status);
        }
    } else if (height < CURVE_ALIGNMENT_HEIGHT_BOTTOM || height > CURVE_ALIGNMENT_HEIGHT_TOP ||
               width < CURVE_ALIGNMENT_WIDTH_START || width > CURVE_ALIGNMENT_WIDTH_EVENLY_IDENTICAL_JUMP) {
        status = CURVE_STATUS_INVALID;
    } else {
        switch (width) {
        case CURVE_ALIGNMENT_WIDTH_START:
        case CURVE_ALIGNMENT_WIDTH_CENTRE:
        case CURVE_ALIGNMENT_WIDTH_END:
            alignGap1C(m_coordinates, GetCurveLength(), width, height, gap, wrapAround, windows, status);
            break;
        case CURVE_ALIGNMENT_WIDTH_EVENLY:
            alignEvenlyNormal1C(height, windows, status);
            break;
        case CURVE_ALIGNMENT_WIDTH_EVENLY_PRETTY:
            alignEvenlyPretty1C(height, windows, status);
            break;
        case CURVE_ALIGNMENT_WIDTH_EVENLY_JUMP:
            alignEvenlyJump1C(height, windows, status);
            break;
        case CURVE_ALIGNMENT_WIDTH_EVENLY_IDENTICAL_JUMP:
            alignEvenlyIdenticalJump1C(height, windows, status);
            if (status != CURVE_STATUS_OK) alignEvenlyJump1C(height, windows, status);
            break;
        }
    }
    if (windows.empty()) return;
    windows.front().Flags = static_cast<std::uint8_t>(windows.front().Flags & ~kFlagRunStart);
    windows.back().Flags = static_cast<std::uint8_t>(windows.back().Flags & ~kFlagRunEnd);
}
