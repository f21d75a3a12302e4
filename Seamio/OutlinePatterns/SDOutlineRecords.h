#pragma once
// The records through which outline data enters and leaves the library: points,
// outline objects (a left and a right line with twixt lines), stitch objects
// (a run of ready stitches at a position) and either kind as handed out.
#include <iterator>
#include <list>

#include "Seamio/Containers/SDC_StitchDataContainer.h"

struct SD_OUTLINE_POINT {
    int x = 0;
    int y = 0;
    bool operator==(const SD_OUTLINE_POINT&) const = default;
};

using SD_OUTLINE_LINE = std::list<SD_OUTLINE_POINT>;

enum SD_OUTLINE_OBJECT_TYPE : unsigned int { SD_OUTLINE_OBJECT_STITCH = 0, SD_OUTLINE_OBJECT_OUTLINE = 1 };

// Line codes of an outline object's start and end.
constexpr unsigned char SD_OUTLINE_LEFT_LINE = 1;
constexpr unsigned char SD_OUTLINE_RIGHT_LINE = 2;

struct SD_OUTLINE_OBJECT_DATA {
    SD_OUTLINE_POINT position;
    unsigned char start = 0;
    unsigned char end = 0;
    // Points relative to the position, by rising y.
    SD_OUTLINE_LINE left;
    SD_OUTLINE_LINE right;
    std::list<SD_OUTLINE_LINE> twixtLines;
};

struct SD_OUTLINE_STITCH_DATA {
    SD_OUTLINE_POINT position;
    SD_STITCH_DATA stitchData;
};

struct SD_OUTLINE_DATA {
    SD_OUTLINE_OBJECT_TYPE type = SD_OUTLINE_OBJECT_STITCH;
    SD_OUTLINE_OBJECT_DATA outline;
    SD_OUTLINE_STITCH_DATA stitch;
};

// x of a polyline (by rising y) at feed v: the end points' x beyond its ends, else
// the linear interpolation between the two points that enclose v, rounded.
template <class It>
int SDOutlineInterpolate(It first, It last, int v)
{
    if (first == last) return 0;
    It back = std::prev(last);
    if (v <= first->y) return first->x;
    if (v >= back->y) return back->x;
    It C = std::next(first);
    while (C->y < v && C != back) ++C;
    It D = std::prev(C);
    float dy = static_cast<float>(static_cast<long long>(D->y) - C->y);
    float dx = static_cast<float>(static_cast<long long>(C->x) - D->x);
    // Points out of order may meet at one y: the earlier point's x then.
    if (dy == 0.0f) return D->x;
    float r = (static_cast<float>(D->x) * dy + static_cast<float>(D->y) * dx - static_cast<float>(v) * dx) / dy;
    return SeamioDetail::truncToInt32(r > 0.0f ? r + 0.5f : r - 0.5f);
}
