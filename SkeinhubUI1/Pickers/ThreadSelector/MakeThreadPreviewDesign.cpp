// Writes the colour data view's sample design, a small satin leaf of one colour block,
// through the VP3 writer at build time: qor_make_thread_preview_design <output.vp3>.
#include "Fundamentals/TextConversions.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"
#include "StitchList/SimpleDesign.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kLength = 260; // 26 mm along the leaf
constexpr int kWidth = 110;  // 11 mm at its widest
constexpr int kSteps = 64;

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.vp3>\n", argv[0]);
        return 2;
    }
    using namespace QorSoftware;
    CSimpleDesign design;
    ColourData colour;
    colour.colours[0] = 0x0000C0;
    std::strncpy(colour.code, "1", sizeof colour.code - 1);
    std::strncpy(colour.manufacturer, "Sample", sizeof colour.manufacturer - 1);
    design.AddColourStitch(colour, PointI{-kLength / 2, 0}, false);
    // Satin across the leaf, zig-zagging from tip to tip.
    for (int i = 0; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        const int x = int(std::lround(-kLength / 2.0 + t * kLength));
        const int half = int(std::lround(std::sin(t * kPi) * kWidth / 2.0));
        CAbsStitch s;
        s.position = PointI{x, (i % 2 == 0) ? half : -half};
        design.AddStitch(s);
    }
    // The vein back along the middle.
    for (int i = kSteps; i >= 0; i -= 4) {
        CAbsStitch s;
        s.position = PointI{int(std::lround(-kLength / 2.0 + double(i) / kSteps * kLength)), 0};
        design.AddStitch(s);
    }
    Vp3Lib::CVP3ReadWrite writer;
    const std::wstring path = makeWString(argv[1]);
    if (writer.WriteToFile(Vp3Lib::CDesignHolder(static_cast<const IDesign&>(design)), path.c_str(), PointI{0, 0}, true) != 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
