// Settings of a word sculpt read as fields (shape, sizes, angle, mirror, stitch type,
// margin, orientation, seed, colours and the text), then its border and words designs
// made with the test letterer; any input ends in designs or none.
#include "fuzz/FuzzBytes.h"
#include "WordSculpt/WordSculptData.h"
#include "WordSculpt/tests/FakeLettering.h"

#include <cstddef>
#include <cstdint>

using namespace QorSoftware;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<WordSculpt::Shape> shapes = WordSculpt::MakeShapes();
    // Never destroyed: it must outlive the size cache it clears.
    static WordSculptTest::FakeLettering* lettering = [] {
        auto* l = new WordSculptTest::FakeLettering;
        l->Install();
        return l;
    }();
    (void)lettering;

    QorFuzz::Reader in{data, size};
    WordSculpt::Data d;
    d.shape = shapes[in.byte() % shapes.size()];
    // Sizes a hoop can hold, so one input stays quick.
    d.width = int32_t(in.word() % 4000) - 100;
    d.height = int32_t(in.word() % 4000) - 100;
    d.angle = int32_t(in.word());
    d.mirror = in.byte() & 1;
    d.stitchType = WordSculpt::EStitchType(in.byte() % 6);
    d.margin = int32_t(in.word() % 64) - 8;
    d.orientation = Lettering::WordSculptSettings::Orientation(in.byte() % 7);
    d.seed = int32_t(in.word());
    d.fontSize = int32_t(in.byte()) - 8;
    d.upperCaseOnly = in.byte() & 1;
    if (in.byte() & 1)
        d.hoopWidth = int32_t(in.word() % 5000) - 100, d.hoopHeight = int32_t(in.word() % 5000) - 100;
    for (int n = in.byte() % 4; n > 0; --n)
        d.colors.push_back(in.word() & 0xFFFFFF);
    // The rest is the text, 40 characters at the most.
    for (int n = 0; n < 40 && in.at < in.size; ++n)
        d.text.push_back(wchar_t(in.byte() % 4 == 0 ? L',' : L'a' + in.byte() % 26));
    (void)WordSculpt::CreateBorderDesign(d);
    (void)WordSculpt::CreateWordsDesigns(d);
    return 0;
}
