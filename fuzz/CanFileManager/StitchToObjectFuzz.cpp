// Stitch-to-object conversion of any stitch list: each 9 bytes are one stitch (type
// byte, x and y as little-endian int32). Both result forms must come back without a
// crash, a hang or growth beyond the input's size.
#include "CanFileManager/StitchToObject/StitchToObject.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr size_t kStitchBytes = 9;
constexpr size_t kMaxStitches = size_t(1) << 16;
constexpr size_t kThreads = 2;

int32_t ReadInt32(const uint8_t* p)
{
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware;
    Qh4::CEmbSubDesign design;
    const size_t count = std::min(size / kStitchBytes, kMaxStitches);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * kStitchBytes;
        design.AddStitch(Qh4::CEmbStitch({ReadInt32(p + 1), ReadInt32(p + 5)}, Qh4::EmbStitchType(p[0] % 8), true,
                                         true));
    }
    design.SetColourCount(kThreads);
    for (size_t i = 0; i < kThreads; ++i)
        design.SetColour(i, Qh4::MakeSoldierBlue());

    StitchToCan::S2CObjects records;
    StitchToCan::ConvertDesignToObjects(design, records);
    if (records.size() > count)
        std::abort();
    ShapeListObjects::CShapeList list;
    StitchToCan::ConvertDesignToObjects(design, list);
    return 0;
}
