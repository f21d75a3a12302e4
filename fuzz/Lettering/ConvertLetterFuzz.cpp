// Any bytes as the stitches of a character design (three bytes a stitch: kind and
// visibility, x, y), converted to stitch objects: never a crash, whatever the kinds,
// colour changes, trims and hidden stitches.
#include "Lettering/ImportPurchasedFonts/ImportedFontDatabases.h"

#include "CanFileManager/ShapeList.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
constexpr std::size_t kBytesPerStitch = 3;
constexpr int kStitchKinds = 5;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware;
    Qh4::CEmbSubDesign design;
    // The first byte's low bit: whether the design starts with a colour of its own.
    if (size > 0 && (data[0] & 1) != 0)
        design.AddColourStitch(Qh4::MakeSoldierBlue(), {0, 0});
    for (std::size_t at = 1; at + kBytesPerStitch <= size; at += kBytesPerStitch) {
        const auto kind = Qh4::EmbStitchType(data[at] % kStitchKinds);
        const bool visible = (data[at] & 0x80) == 0;
        const CommonTypes::PointI p{int8_t(data[at + 1]) * 10, int8_t(data[at + 2]) * 10};
        // A colour change comes with its colour, as the design model keeps them.
        if (kind == Qh4::EmbStitchType::ColourChange)
            design.AddColourStitch(Qh4::MakeCrimson(), p, false, visible);
        else
            design.AddStitch(Qh4::CEmbStitch(p, kind, false, visible));
    }
    optional<Qh4::CEmbThread> thread;
    const auto list = Lettering::ConvertLetter(design, thread);
    if (!list)
        std::abort();
    return 0;
}
