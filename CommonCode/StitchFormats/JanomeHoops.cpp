// The Janome hoops: the catalogue hoops by file version and hoop code, the sewing field
// and shape of every hoop id, and the hoop codes a file names.
#include "StitchFormats/JanomeHoops.h"

#include "StitchFormats/Stitches.h"

#include <cstdlib>
#include <iterator>

namespace QorSoftware::StitchFormats {

// Rows are hoop id, name, file version and hoop code. Some ids, such as 18 and 26, come twice
// under different names; their rows agree in version and code and must stay equal, because JefSave
// stops at the first match. Ids without a row, such as 40, leave it at its defaults.
std::vector<JanomeJefData> MakeJanomeJefVersionHoopIdMap()
{
    return {
        {8, "Janome_HH10_100x90", 20, 14},
        {9, "Janome_MC15000_180x140", 20, 37},
        {0, "Janome_FA10", 20, 30},
        {1, "Janome_SQ14", 20, 15},
        {2, "Janome_SQ23", 20, 28},
        {3, "Janome_GR", 20, 29},
        {4, "Janome_Acufil_220x220", 20, 31},
        {10, "JanomeMc11000_110x126", 20, 3},
        {11, "JanomeMC11000_200x140", 20, 2},
        {12, "JanomeMc11000_200x200", 20, 4},
        {13, "JanomeMc11000_50x50", 20, 1},
        {14, "", 20, 5},
        {15, "Janome_Acufil_200x140", 20, 26},
        {16, "Janome_Acufil_180x180", 20, 27},
        {17, "JanomeMC11000_110x126_Hat_Hoop_Insert", 20, 14},
        {18, "JanomeMC10000_110x126_Spring_F", 10, 3},
        {18, "JanomeMc10000_110x126", 10, 3},
        {19, "JanomeMc10000_200x140", 10, 2},
        {20, "JanomeMc10000_50x50", 10, 1},
        {21, "Janome_Giga_Hoop_220", 10, 2},
        {17, "JanomeMC10000_110x126_Hat_Hoop_Insert", 20, 14},
        {22, "JanomeMc10000_110x126_v221", 10, 0},
        {22, "JanomeMC10000_110x126_v221_Spring_F", 10, 0},
        {5, "Janome_FA10a", 20, 30},
        {6, "Janome_MC9900_200x170", 20, 32},
        {7, "Janome_SQ14a", 20, 15},
        {26, "JanomeMC200E_140x140", 20, 15},
        {27, "JanomeMC200E_50x50", 20, 1},
        {26, "DaltroS10_140x140", 20, 15},
        {27, "DaltroS10_50x50", 20, 1},
        {29, "JanomeMB4_240x200_M1", 20, 6},
        {30, "JanomeMB4_110x126_M2", 20, 3},
        {31, "JanomeMB4_50x50_M3", 20, 1},
        {32, "JanomeMB4_100x126_Flat_Hat_Hoop", 20, 14},
        {33, "JanomeMB4_30x30_J1", 20, 18},
        {35, "JanomeMB4_24x54_J2", 20, 19},
        {36, "JanomeMB4_64x28_J3", 20, 20},
        {37, "JanomeMB4_42x67_J4", 20, 21},
        {38, "JanomeMB4_46x46_J5", 20, 22},
        {39, "JanomeMB4_66x66_J6", 20, 23},
        {41, "JanomeMB4_110x95_J7", 20, 24},
        {42, "JanomeMB4_120x121_J8", 20, 25},
        {43, "JanomeS1_37x59", 20, 16},
        {44, "JanomeS2_28x50", 20, 17},
        {45, "JanomeT1_34x34", 20, 8},
        {46, "JanomeT2_54x54", 20, 9},
        {47, "JanomeT3_84x84", 20, 10},
        {48, "JanomeT4_112x112", 20, 11},
        {49, "JanomeT5_142x142", 20, 12},
        {50, "JanomeT6_78x168", 20, 13},
    };
}

const std::vector<JanomeJefData>& JanomeJefVersionHoopIdMap()
{
    static const std::vector<JanomeJefData> map = MakeJanomeJefVersionHoopIdMap();
    return map;
}

namespace {

// Upright and Lying are a rectangle with a half circle at both short ends, Arc is cut by a circle
// at the top, and Lens is the overlap of two circles. Never refuses every design; Always accepts
// every design and stands for an id without a row.
enum class Shape { Rectangle, Circle, Upright, Lying, Arc, Lens, Never, Always };

struct HoopShape {
    int w, h;
    Shape shape;
};

// The maker's hoops by hoop id: the sewing field in mm and its shape. The usual hoops
// (one of each size of the current machines) are those a hoop size is matched to.
struct JanomeHoop {
    JanomeHoopId id;
    int w, h;
    Shape shape;
    bool usual = false;
};

// All rows marked usual are rectangles of different sizes, which lets SmallestJanomeHoopHolding
// compare plain widths, heights and areas. A curved hoop marked usual could be chosen for designs
// that reach into its missing corners.
constexpr JanomeHoop kJanomeHoops[] = {
    {0, 100, 40, Shape::Rectangle, true},
    {1, 140, 140, Shape::Rectangle, true},
    {2, 230, 230, Shape::Rectangle, true},
    {3, 230, 300, Shape::Rectangle, true},
    {4, 220, 220, Shape::Rectangle, true},
    {5, 100, 40, Shape::Rectangle},
    {6, 170, 200, Shape::Rectangle, true},
    {7, 140, 140, Shape::Rectangle},
    {8, 100, 90, Shape::Rectangle, true},
    {9, 140, 180, Shape::Rectangle, true},
    {10, 126, 110, Shape::Rectangle, true},
    {11, 140, 200, Shape::Rectangle, true},
    {12, 200, 200, Shape::Rectangle, true},
    {13, 50, 50, Shape::Rectangle, true},
    {14, 0, 0, Shape::Never},
    {15, 140, 200, Shape::Rectangle},
    {16, 180, 180, Shape::Rectangle},
    {17, 100, 90, Shape::Rectangle},
    {18, 126, 110, Shape::Rectangle},
    {19, 140, 200, Shape::Rectangle},
    {20, 50, 50, Shape::Rectangle},
    {21, 220, 190, Shape::Rectangle},
    {22, 110, 110, Shape::Rectangle},
    {23, 140, 200, Shape::Rectangle},
    {24, 50, 50, Shape::Rectangle},
    {25, 220, 190, Shape::Rectangle},
    {26, 140, 140, Shape::Rectangle},
    {27, 50, 50, Shape::Rectangle},
    {29, 240, 200, Shape::Rectangle},
    {30, 126, 110, Shape::Rectangle},
    {31, 50, 50, Shape::Rectangle},
    {32, 100, 90, Shape::Rectangle},
    {33, 30, 30, Shape::Circle},
    {34, 30, 30, Shape::Circle},
    {35, 24, 54, Shape::Upright},
    {36, 64, 28, Shape::Lying},
    {37, 42, 67, Shape::Upright},
    {38, 47, 47, Shape::Rectangle},
    {39, 66, 66, Shape::Rectangle},
    {40, 66, 66, Shape::Rectangle},
    {41, 110, 95, Shape::Rectangle},
    {42, 120, 121, Shape::Arc},
    {43, 37, 59, Shape::Upright},
    {44, 28, 50, Shape::Upright},
    {45, 34, 34, Shape::Circle},
    {46, 54, 54, Shape::Circle},
    {47, 84, 84, Shape::Circle},
    {48, 112, 112, Shape::Circle},
    {49, 142, 142, Shape::Circle},
    {50, 78, 168, Shape::Lens},
};

HoopShape ShapeOf(JanomeHoopId id)
{
    for (const JanomeHoop& hoop : kJanomeHoops)
        if (hoop.id == id)
            return {hoop.w, hoop.h, hoop.shape};
    return {0, 0, Shape::Always};
}

// Tests one point, in 0.1 mm from the hoop centre, and relies on DesignFitJanomeHoop having
// checked the bounding box first: the Upright and Lying tests accept the straight middle part
// without looking at the sides.
bool InsideShape(const HoopShape& s, long long x, long long y)
{
    switch (s.shape) {
    case Shape::Circle:
        // The radius is 5 * w, so 25 * w * w is its square. For w = 34 the limit is 28900: the
        // point (120, 120) gives 28800 and is inside, (121, 120) gives 29041 and is outside.
        return x * x + y * y <= 25LL * s.w * s.w;
    case Shape::Upright: {
        // The end circles have their centres at a and -a and the radius r. A 24 by 54 hoop has a =
        // 150 and r = 120, together the half height 270. The point (100, 230) is outside, as 10000
        // + 6400 exceeds 14400.
        const long long a = 5LL * (s.h - s.w), r = 5LL * s.w;
        return std::llabs(y) <= a || x * x + (y - a) * (y - a) <= r * r || x * x + (y + a) * (y + a) <= r * r;
    }
    case Shape::Lying: {
        const long long a = 5LL * (s.w - s.h), r = 5LL * s.h;
        return std::llabs(x) <= a || (x - a) * (x - a) + y * y <= r * r || (x + a) * (x + a) + y * y <= r * r;
    }
    case Shape::Arc:
        // The fixed numbers fit the one Arc row, 120 by 121 mm, and do not scale with w and h. The
        // circle has its centre at (0, -110) and radius 710, so y may reach 600 in the middle and
        // 269 at x = 600.
        return y <= 0 || x * x + (y + 110) * (y + 110) <= 710LL * 710;
    case Shape::Lens:
        // Circles of radius 1800 around (-1410, -40) and (1410, -40) overlap by 390 to each side
        // at y = -40, half of the 78 mm of the one Lens row. At y = 840, x may reach 160.
        return (x + 1410) * (x + 1410) + (y + 40) * (y + 40) <= 1800LL * 1800 &&
               (x - 1410) * (x - 1410) + (y + 40) * (y + 40) <= 1800LL * 1800;
    default:
        return true;
    }
}

// A code names a hoop only together with the file version: code 3 is a different catalogue entry
// in each list. A code with no row, such as 8, is not an error; JefLoad then sets no hoop data.
constexpr JanomeHoopCode kV20Hoops[] = {
    {1, "JanomeMc11000_50x50", 50, 50},       {2, "JanomeMC11000_200x140", 140, 200},
    {3, "JanomeMc11000_110x126", 126, 110},   {4, "JanomeMc11000_200x200", 200, 200},
    {6, "JanomeMB4_240x200_M1", 240, 200},    {14, "Janome_HH10_100x90", 100, 90},
    {15, "Janome_SQ14a", 140, 140},           {18, "JanomeMB4_30x30_J1", 30, 30},
    {19, "JanomeMB4_24x54_J2", 24, 54},       {20, "JanomeMB4_64x28_J3", 64, 28},
    {21, "JanomeMB4_42x67_J4", 42, 67},       {22, "JanomeMB4_46x46_J5", 46, 46},
    {23, "JanomeMB4_66x66_J6", 66, 66},       {24, "JanomeMB4_110x95_J7", 110, 95},
    {25, "JanomeMB4_120x121_J8", 120, 121},   {26, "Janome_Acufil_200x140", 140, 200},
    {27, "Janome_Acufil_180x180", 180, 180},  {28, "Janome_SQ23", 230, 230},
    {29, "Janome_GR", 230, 300},              {30, "Janome_FA10", 100, 40},
    {31, "Janome_Acufil_220x220", 220, 220},  {32, "Janome_MC9900_200x170", 170, 200},
    {37, "Janome_MC15000_180x140", 140, 180},
};
constexpr JanomeHoopCode kV10Hoops[] = {
    {1, "JanomeMc10000_50x50", 50, 50},
    {2, "JanomeMc10000_200x140", 140, 200},
    {3, "JanomeMc10000_110x126", 126, 110},
};

} // namespace

// The design is not turned to make it fit. An extent of 1300 by 1100 is too wide for 126 by 110
// and gets id 1, 140 by 140. One of 4000 by 100 fits none and gets id 3. At least one row must be
// usual, or largest would stay null.
JanomeHoopId SmallestJanomeHoopHolding(int width, int height)
{
    const JanomeHoop* best = nullptr;
    const JanomeHoop* largest = nullptr;
    for (const JanomeHoop& hoop : kJanomeHoops) {
        if (!hoop.usual)
            continue;
        const int area = hoop.w * hoop.h;
        if (largest == nullptr || area > largest->w * largest->h)
            largest = &hoop;
        if (10 * hoop.w >= width && 10 * hoop.h >= height && (best == nullptr || area < best->w * best->h))
            best = &hoop;
    }
    return best != nullptr ? best->id : largest->id;
}

// Judges the design where it lies, not whether moving it would help. The extents must be current,
// so JefSave measures the design before calling. They settle rectangles at once; the curved shapes
// need the walk below.
bool DesignFitJanomeHoop(JanomeHoopId id, CStitches& design)
{
    const HoopShape s = ShapeOf(id);
    if (s.shape == Shape::Always)
        return true;
    if (s.shape == Shape::Never)
        return false;
    if (design.GetMaxX() > 5 * s.w || design.GetMinX() < -5 * s.w || design.GetMaxY() > 5 * s.h ||
        design.GetMinY() < -5 * s.h)
        return false;
    if (s.shape == Shape::Rectangle)
        return true;
    // Adds up the moves from the origin and tests the position after each record, whatever its
    // type, so a jump that lands outside refuses the design too.
    long long x = 0, y = 0;
    for (int i = 0; i < design.GetCount(); ++i) {
        const CStitch* r = design.GetStitch(i);
        x += r->dx;
        y += r->dy;
        if (!InsideShape(s, x, y))
            return false;
    }
    return true;
}

const JanomeHoopCode* FindJanomeHoopCode(int fileVersion, int code)
{
    const auto find = [code](const JanomeHoopCode* begin, const JanomeHoopCode* end) -> const JanomeHoopCode* {
        for (const JanomeHoopCode* h = begin; h != end; ++h)
            if (h->code == code)
                return h;
        return nullptr;
    };
    if (fileVersion == 20)
        return find(std::begin(kV20Hoops), std::end(kV20Hoops));
    if (fileVersion == 10)
        return find(std::begin(kV10Hoops), std::end(kV10Hoops));
    return nullptr;
}

} // namespace QorSoftware::StitchFormats
