// Reshaping a bridge: corner, middle and inner point drags under the 20-unit limit
// between the lines, the style corrections, and the scaling operations.
#include "Lettering/Trackers/LLBridgeTracker.h"

#include <algorithm>

namespace LetterLib {

namespace {
// The gap kept between the two lines in y, and also between a corner and its neighbour in x.
float Limit() { return float(GetLetterLibMinimumY()); }
bool IsMiddleStyle(uint8_t s) { return s <= 7; }
// In these styles each corner has its own height and takes the opposite corner of its edge along.
// Style 1 is a middle style too, so the corner handlers exclude it from their first branch.
bool IsSlantOrBent(uint8_t s) { return s == 1 || s == 9 || s == 10; }
} // namespace

// Changes x only, so the wave or curve keeps its heights. The divisor is the index of the last
// point: in style 8, corners at 0 and 100 put the inner points at 20, 40, 60 and 80.
void LLBridgeTracker::Respace(float left, float right)
{
    const int m = bridgeStyle == 8 ? 5 : 3;
    for (int k = 1; k < m; ++k) {
        const float x = left + float(k) * (right - left) / float(m);
        topPoints[k].x = x;
        bottomPoints[k].x = x;
    }
}

// A drag that breaks a limit is dropped whole and leaves the points as they were. Each accepted
// move gives b[0] the same x, which keeps the left edge upright. The other three corner handlers
// follow the same plan for their own side.
void LLBridgeTracker::HandleTopLeft(float x, float y, bool f)
{
    auto& t = topPoints;
    auto& b = bottomPoints;
    const float L = Limit();
    if (IsMiddleStyle(bridgeStyle) && bridgeStyle != 1) {
        // The new height is tested against the bottom middle as well as the corner, since either
        // may be the nearer. The right corner then takes the same y, so the top corners stay
        // level.
        if (x < t[1].x - L && y < b[0].y - L && y < b[1].y - L) {
            t[0] = {x, y};
            b[0].x = x;
            t[2].y = y;
        }
    } else if (IsSlantOrBent(bridgeStyle)) {
        if (x < t[1].x - L) {
            // k is how far the corner moves up. With top 0, bottom 100 and y -10, k is 10: without
            // f the bottom mirrors the move to 110, with f it goes along to 90 and the gap stays
            // 100.
            const float k = t[0].y - y;
            if (b[0].y + k > y + L) {
                b[0].y = f ? b[0].y - k : b[0].y + k;
                t[0] = {x, y};
                b[0].x = x;
            }
        }
    } else if (bridgeStyle == 8) {
        // Wave corners move singly: the opposite corner takes over the x but keeps its height, and
        // the far corner is untouched.
        if (x < t[1].x - L && y < b[0].y - L) {
            t[0] = {x, y};
            b[0].x = x;
            Respace(x, t[5].x);
        }
    } else if (bridgeStyle == 11) {
        if (x < t[1].x - L) {
            // n is the bottom height after a mirrored move: top 0, bottom 100 and y 10 give 90.
            // Both bottom corners take n and both top corners take y, so the ends stay level and
            // mirrored.
            const float n = t[0].y - y + b[0].y;
            if (n > y + L) {
                b[0].y = n;
                b[3].y = n;
                t[0] = {x, y};
                b[0].x = x;
                t[3].y = y;
                Respace(x, t[3].x);
            }
        }
    }
}

void LLBridgeTracker::HandleTopRight(float x, float y, bool f)
{
    auto& t = topPoints;
    auto& b = bottomPoints;
    const float L = Limit();
    if (IsMiddleStyle(bridgeStyle) && bridgeStyle != 1) {
        if (x > t[1].x + L && y < b[2].y - L && y < b[1].y - L) {
            t[2] = {x, y};
            b[2].x = x;
            t[0].y = y;
        }
    } else if (IsSlantOrBent(bridgeStyle)) {
        // The right corner is point 2 in style 1 and point 1 in styles 9 and 10. Its left
        // neighbour is the middle point in the first case and the left corner in the second.
        const size_t last = bridgeStyle == 1 ? 2 : 1;
        const size_t inner = bridgeStyle == 1 ? 1 : 0;
        if (x > t[inner].x + L) {
            const float k = t[last].y - y;
            if (b[last].y + k > y + L) {
                b[last].y = f ? b[last].y - k : b[last].y + k;
                t[last] = {x, y};
                b[last].x = x;
            }
        }
    } else if (bridgeStyle == 8) {
        // The limit is measured from the inner point's position before this step; Respace moves
        // the inner points only once the corner is accepted.
        if (x > t[4].x + L && y < b[5].y - L) {
            t[5] = {x, y};
            b[5].x = x;
            Respace(t[0].x, x);
        }
    } else if (bridgeStyle == 11) {
        if (x > t[2].x + L) {
            const float n = t[3].y - y + b[3].y;
            if (n > y + L) {
                b[3].y = n;
                b[0].y = n;
                t[3] = {x, y};
                b[3].x = x;
                t[0].y = y;
                Respace(t[0].x, x);
            }
        }
    }
}

void LLBridgeTracker::HandleBottomLeft(float x, float y, bool f)
{
    auto& t = topPoints;
    auto& b = bottomPoints;
    const float L = Limit();
    if (IsMiddleStyle(bridgeStyle) && bridgeStyle != 1) {
        // The mirror image of the top handler: the bottom has to stay below both the top corner
        // and the top middle by more than the limit.
        if (x < b[1].x - L && y > t[0].y + L && y > t[1].y + L) {
            b[0] = {x, y};
            t[0].x = x;
            b[2].y = y;
        }
    } else if (IsSlantOrBent(bridgeStyle)) {
        if (x < b[1].x - L) {
            // k is again the upward distance, so a downward drag makes it negative. From bottom
            // 100 to 110 with top 0, k is -10: the top goes to -10 without f and to 10 with it.
            const float k = b[0].y - y;
            if (y - L > t[0].y + k) {
                t[0].y = f ? t[0].y - k : t[0].y + k;
                b[0] = {x, y};
                t[0].x = x;
            }
        }
    } else if (bridgeStyle == 8) {
        if (x < b[1].x - L && y > t[0].y + L) {
            b[0] = {x, y};
            t[0].x = x;
            Respace(x, t[5].x);
        }
    } else if (bridgeStyle == 11) {
        if (x < b[1].x - L) {
            // The top height after a mirrored move, given to both top corners while both bottom
            // corners take y.
            const float n = b[0].y - y + t[0].y;
            if (y - L > n) {
                t[0].y = n;
                t[3].y = n;
                b[0] = {x, y};
                t[0].x = x;
                b[3].y = y;
                Respace(x, t[3].x);
            }
        }
    }
}

void LLBridgeTracker::HandleBottomRight(float x, float y, bool f)
{
    auto& t = topPoints;
    auto& b = bottomPoints;
    const float L = Limit();
    if (IsMiddleStyle(bridgeStyle) && bridgeStyle != 1) {
        if (x > b[1].x + L && y > t[2].y + L && y > t[1].y + L) {
            b[2] = {x, y};
            t[2].x = x;
            b[0].y = y;
        }
    } else if (IsSlantOrBent(bridgeStyle)) {
        const size_t last = bridgeStyle == 1 ? 2 : 1;
        const size_t inner = bridgeStyle == 1 ? 1 : 0;
        if (x > b[inner].x + L) {
            // Worked out before b[last] is overwritten, because it needs the old height.
            const float k = b[last].y - y;
            if (y - L > t[last].y + k) {
                t[last].y = f ? t[last].y - k : t[last].y + k;
                b[last] = {x, y};
                t[last].x = x;
            }
        }
    } else if (bridgeStyle == 8) {
        if (x > b[4].x + L && y > t[5].y + L) {
            b[5] = {x, y};
            t[5].x = x;
            Respace(t[0].x, x);
        }
    } else if (bridgeStyle == 11) {
        if (x > b[2].x + L) {
            // Based on the right corners, which match the left ones in height as long as the
            // corner handlers set both ends together.
            const float n = b[3].y - y + t[3].y;
            if (y - L > n) {
                t[3].y = n;
                t[0].y = n;
                b[3] = {x, y};
                t[3].x = x;
                b[0].y = y;
                Respace(t[0].x, x);
            }
        }
    }
}

// The x is ignored because MoveHandle centres the middle points afterwards. Styles 2 and 3 have a
// straight top, so nothing happens for them here.
void LLBridgeTracker::HandleTopCenter(float, float y, bool f)
{
    auto& t = topPoints;
    auto& b = bottomPoints;
    const float L = Limit();
    if (bridgeStyle == 0) {
        if (y < b[1].y - L)
            t[1].y = y;
    } else if (bridgeStyle == 1) {
        if (f) {
            // The bottom has to be shifted first, while t[1].y still holds the old height. Both
            // middles move by the same amount, so the gap does not change and needs no limit test:
            // -25 and 125 with y -35 become -35 and 115.
            b[1].y -= t[1].y - y;
            t[1].y = y;
        } else {
            const float n = t[1].y - y + b[1].y;
            if (n > y + L) {
                b[1].y = n;
                t[1].y = y;
            }
        }
    } else if (bridgeStyle >= 4 && bridgeStyle <= 7) {
        // Here a drag that goes too far is held at the limit instead of being dropped. With the
        // bottom middle at 100 and a limit of 20, a y of 95 gives 80.
        t[1].y = std::min(y, b[1].y - L);
    }
}

void LLBridgeTracker::HandleBottomCenter(float, float y, bool f)
{
    auto& t = topPoints;
    auto& b = bottomPoints;
    const float L = Limit();
    if (bridgeStyle == 0) {
        if (y > t[1].y + L)
            b[1].y = y;
    } else if (bridgeStyle == 1) {
        if (f) {
            // Same order as in the top handler: the shift is taken from the old b[1].y before that
            // is replaced.
            t[1].y -= b[1].y - y;
            b[1].y = y;
        } else {
            const float n = b[1].y - y + t[1].y;
            if (y - L > n) {
                t[1].y = n;
                b[1].y = y;
            }
        }
    } else if (bridgeStyle == 2 || bridgeStyle == 3 || bridgeStyle == 6 || bridgeStyle == 7) {
        // Styles 4 and 5 are left out because their bottom is straight.
        b[1].y = std::max(y, t[1].y + L);
    }
}

// Holds the top middle on the side of the corners that its style calls for. The left corner stands
// for both, as the top corners are level in these styles; style 1 is left free.
void LLBridgeTracker::CorrectTopCenterPoint()
{
    auto& t = topPoints;
    const auto& b = bottomPoints;
    switch (bridgeStyle) {
    case 0:
        // A middle above the corners is brought down level with them, so this style's top bends
        // inwards. The second condition leaves it alone when it is already within the limit of the
        // bottom middle.
        if (t[0].y > t[1].y && b[1].y - Limit() > t[1].y)
            t[1].y = t[0].y;
        break;
    case 2:
    case 3:
        t[1].y = t[0].y;
        break;
    case 4:
    case 6:
        // Smaller y is higher, so these styles keep the middle at or above the corners: with
        // corners at 0, a middle dragged to 10 returns to 0. Styles 5 and 7 do the opposite.
        t[1].y = std::min(t[0].y, t[1].y);
        break;
    case 5:
    case 7:
        t[1].y = std::max(t[0].y, t[1].y);
        break;
    default:
        break;
    }
}

// The bottom counterpart: styles 2 and 7 keep the middle at or below the corners, 3 and 6 at or
// above them, and 4 and 5 level with them.
void LLBridgeTracker::CorrectBottomCenterPoint()
{
    const auto& t = topPoints;
    auto& b = bottomPoints;
    switch (bridgeStyle) {
    case 0:
        if (b[1].y > b[0].y && b[1].y > t[1].y + Limit())
            b[1].y = b[0].y;
        break;
    case 2:
    case 7:
        b[1].y = std::max(b[0].y, b[1].y);
        break;
    case 3:
    case 6:
        b[1].y = std::min(b[0].y, b[1].y);
        break;
    case 4:
    case 5:
        b[1].y = b[0].y;
        break;
    default:
        break;
    }
}

// Meant for three points per line, where index 2 is the right corner; in the other styles it is an
// inner or unused point.
void LLBridgeTracker::KeepPointsCentral()
{
    topPoints[1].x = (topPoints[0].x + topPoints[2].x) / 2;
    bottomPoints[1].x = (bottomPoints[0].x + bottomPoints[2].x) / 2;
}

// Here n is the index of the last point, not a count, and values outside 2 to 5 do nothing. Both
// lines get the spacing of the top one: n of 3 with top corners at 0 and 90 gives 30 and 60.
void LLBridgeTracker::KeepPointsEqualSpaced(int n)
{
    if (n < 2 || size_t(n) >= kMaxLinePoints)
        return;
    const float e = (topPoints[n].x - topPoints[0].x) / float(n);
    for (int k = 1; k < n; ++k) {
        topPoints[k].x = topPoints[0].x + float(k) * e;
        bottomPoints[k].x = topPoints[0].x + float(k) * e;
    }
}

// The position arrives in design coordinates and is converted once; if that gives no point,
// nothing changes. An anchor that does not belong to the current style moves nothing, though the
// corrections and UpdateScale still run.
void LLBridgeTracker::MoveHandle(int x, int y, LLAnchor anchor, bool f, bool)
{
    const auto p = ToTrackerCoordinates(PointF{float(x), float(y)});
    if (!p)
        return;
    const uint32_t a = anchor.Value();
    auto& t = topPoints;
    auto& b = bottomPoints;
    const float L = Limit();
    const auto corner = [&](uint32_t which) {
        switch (which) {
        case TopLeft:
            HandleTopLeft(p->x, p->y, f);
            break;
        case TopRight:
            HandleTopRight(p->x, p->y, f);
            break;
        case BottomRight:
            HandleBottomRight(p->x, p->y, f);
            break;
        case BottomLeft:
            HandleBottomLeft(p->x, p->y, f);
            break;
        default:
            break;
        }
    };
    if (IsMiddleStyle(bridgeStyle) || bridgeStyle == 9 || bridgeStyle == 10) {
        // The range test needs the four corner anchors to have consecutive values.
        if (a >= TopLeft && a <= BottomLeft)
            corner(a);
        else if (IsMiddleStyle(bridgeStyle) && a == TopCentre)
            HandleTopCenter(p->x, p->y, f);
        else if (IsMiddleStyle(bridgeStyle) && a == BottomCentre)
            HandleBottomCenter(p->x, p->y, f);
    } else if (bridgeStyle == 8) {
        if (a == WaveTop0)
            corner(TopLeft);
        else if (a == WaveTop5)
            corner(TopRight);
        else if (a == WaveBottom0)
            corner(BottomLeft);
        else if (a == WaveBottom5)
            corner(BottomRight);
        else if (a > WaveTop0 && a < WaveTop5) {
            // Inner wave points move up and down only, each limited by the point with the same
            // index on the other line; their x belongs to Respace.
            const size_t k = a - WaveTop0;
            if (p->y < b[k].y - L)
                t[k].y = p->y;
        } else if (a > WaveBottom0 && a < WaveBottom5) {
            const size_t k = a - WaveBottom0;
            if (p->y > t[k].y + L)
                b[k].y = p->y;
        }
    } else if (bridgeStyle == 11) {
        if (a == CurveTop0)
            corner(TopLeft);
        else if (a == CurveTop3)
            corner(TopRight);
        else if (a == CurveBottom0)
            corner(BottomLeft);
        else if (a == CurveBottom3)
            corner(BottomRight);
        else if (a == CurveTop1 || a == CurveTop2) {
            // j is the other inner point, 2 for 1 and 1 for 2. With heights 25 and 75 and y 15, n
            // is 85; f gives point j the same two heights.
            const size_t k = a - CurveTop0, j = 3 - k;
            const float n = t[k].y - p->y + b[k].y;
            if (n > p->y + L) {
                b[k].y = n;
                t[k].y = p->y;
                if (f) {
                    b[j].y = n;
                    t[j].y = p->y;
                }
            }
        } else if (a == CurveBottom1 || a == CurveBottom2) {
            const size_t k = a - CurveBottom0, j = 3 - k;
            const float n = b[k].y - p->y + t[k].y;
            if (p->y - L > n) {
                t[k].y = n;
                b[k].y = p->y;
                if (f) {
                    t[j].y = n;
                    b[j].y = p->y;
                }
            }
        }
    }
    if (IsMiddleStyle(bridgeStyle)) {
        // Needed after corner drags as well: a moved corner shifts both the level a straight line
        // has to follow and the centre between the ends.
        CorrectTopCenterPoint();
        CorrectBottomCenterPoint();
        KeepPointsCentral();
    }
    UpdateScale();
}

// Covers all twelve entries, so its result can be larger than that of GetTrackerRect, which stops
// at the points in use.
RectF LLBridgeTracker::BoxOfAllPoints() const
{
    float left = topPoints[0].x, right = left, top = topPoints[0].y, bottom = top;
    for (const auto* line : {&topPoints, &bottomPoints})
        for (const PointF& p : *line) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    return RectF{left, top, right - left, bottom - top};
}

void LLBridgeTracker::ScaleOperation(float s)
{
    // Copies are taken before anything moves, because the size can be judged only after the
    // scaling and the corrections.
    const auto keepTop = topPoints;
    const auto keepBottom = bottomPoints;
    // The unused points at the origin take part, as they always have.
    const RectF box = BoxOfAllPoints();
    // Each point keeps its direction from the box centre. For a box from 0 to 200 the centre is
    // 100, so a factor of 2 moves 200 to 300 and 0 to -100.
    const PointF c{box.left + box.width / 2, box.top + box.height / 2};
    for (auto* line : {&topPoints, &bottomPoints})
        for (PointF& p : *line)
            p = PointF{c.x + s * (p.x - c.x), c.y + s * (p.y - c.y)};
    if (IsMiddleStyle(bridgeStyle)) {
        CorrectTopCenterPoint();
        CorrectBottomCenterPoint();
        KeepPointsCentral();
    }
    const RectF now = BoxOfAllPoints();
    // One side below the minimum is enough to restore both lines: a box 80 wide scaled by 0.5
    // would be 40, under 50.
    if (now.width < kMinimumScaledSize || now.height < kMinimumScaledSize) {
        topPoints = keepTop;
        bottomPoints = keepBottom;
    }
    UpdateScale();
}

void LLBridgeTracker::ScaleOperation(PointF fixedPoint, float sx, float sy)
{
    // Both lines go into one buffer, top first, so that a single call scales them about the same
    // fixed point. The copies back rely on the same split at kMaxLinePoints.
    PointF points[2 * kMaxLinePoints];
    std::copy(topPoints.begin(), topPoints.end(), points);
    std::copy(bottomPoints.begin(), bottomPoints.end(), points + kMaxLinePoints);
    ScaleTrackerPoints(fixedPoint, sx, sy, rotation, points, 2 * kMaxLinePoints);
    std::copy(points, points + kMaxLinePoints, topPoints.begin());
    std::copy(points + kMaxLinePoints, points + 2 * kMaxLinePoints, bottomPoints.begin());
}

// Moves the origin of the tracker coordinates to the mean of the points in use. Top heights of 0
// and bottom heights of 100 have a mean of 50, so they become -50 and 50. Unused points are not
// shifted.
void LLBridgeTracker::ScaleOperationEnd()
{
    if (bridgeStyle > kLastStyle)
        return;
    const size_t n = PointsInUse();
    double sumX = 0, sumY = 0;
    for (size_t i = 0; i < n; ++i) {
        sumX += double(topPoints[i].x) + bottomPoints[i].x;
        sumY += double(topPoints[i].y) + bottomPoints[i].y;
    }
    const PointF c{float(sumX / double(2 * n)), float(sumY / double(2 * n))};
    for (size_t i = 0; i < n; ++i) {
        topPoints[i] = PointF{topPoints[i].x - c.x, topPoints[i].y - c.y};
        bottomPoints[i] = PointF{bottomPoints[i].x - c.x, bottomPoints[i].y - c.y};
    }
    // The shift was measured in tracker coordinates, so it is turned by the rotation before Offset
    // gets it to make up for what the points lost.
    const PointF moved = rotation.Apply(c);
    Offset(moved.x, moved.y);
}

} // namespace LetterLib
