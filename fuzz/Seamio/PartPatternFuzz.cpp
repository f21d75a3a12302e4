// Part records and stitch data as a file gives them: stitch-data numbers out of
// range, associations that loop, huge repetition counts and any settings. The
// property update, the covered area and the part queries end without a crash.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/PatternModel/SDS_PartPattern.h"

namespace {
class FuzzPartPattern : public SDS_PartPattern {
public:
    FuzzPartPattern()
    {
        auto* base = new SDS_PartPatternWorkSet(0u, nullptr);
        addItsSDS_PatternWorkSet(0, base);
        setItsCurrentWorkSet(base);
    }
    ifcSDPatternCreate* GetPatternCreateIfc() override { return nullptr; }
    ifcSD4DirPattern* Get4DirPatternIfc() override { return nullptr; }
    ifcSDButtonHolePattern* GetButtonHolePatternIfc() override { return nullptr; }
    ifcSDSewButtonPattern* GetSewButtonPatternIfc() override { return nullptr; }
    using SDS_PartPattern::calculateTwinNeedleStartOffset;

protected:
    SDS_IfcSewingIterator* createSewingIterator(unsigned int) override { return nullptr; }
};

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    uint32_t word()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return v;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SDC_StitchDataContainerFactory factory;
    static SDS_MachineSettings machine;
    Reader in {data, size};
    FuzzPartPattern pattern;
    int containers = in.byte() % 5;
    for (int c = 0; c < containers; ++c) {
        SD_PART_STITCH_DATA d;
        d.stitchData.containerType = in.byte() % 4; // 3 builds nothing
        d.stitchData.resolutionX = d.stitchData.resolutionY = 1 + in.byte();
        unsigned int length = in.byte();
        length = static_cast<unsigned int>(std::min<size_t>(length, size - std::min(size, in.at)));
        d.stitchData.size = length;
        d.stitchData.data = length ? new unsigned char[length] : nullptr;
        if (length) std::memcpy(d.stitchData.data, data + in.at, length);
        in.at += length;
        if (d.stitchData.containerType == 3) {
            pattern.AddPartStitchdata(d);
            delete[] d.stitchData.data;
        } else {
            pattern.AddPartStitchdata(d);
        }
    }
    int parts = in.byte() % 8;
    for (int p = 0; p < parts; ++p) {
        SD_PART_DATA part;
        part.stitchDataNumber = in.byte() % 7;
        part.startPositionX = static_cast<int>(in.word());
        uint8_t flags = in.byte();
        part.scaleXDisabled = flags & 1;
        part.scaleYDisabled = (flags >> 1) & 1;
        part.notRepeatable = (flags >> 2) & 1;
        part.associatedPart = static_cast<int8_t>(in.byte());
        part.numberOfRepetitions = (flags & 8) ? in.word() : in.byte();
        part.positionAndDirection = in.byte();
        pattern.AddPartdata(part);
    }
    SD_SETTING s = pattern.GetUserSettings();
    s.density = in.byte();
    s.width = (in.byte() & 1) ? in.word() : SD_SIZE_NOT_SET;
    s.length = (in.byte() & 1) ? in.word() : SD_SIZE_NOT_SET;
    s.widthMirrored = in.byte() & 1;
    s.scaleKind = 1 + (in.byte() & 1);
    s.needleStartPos = static_cast<int>(in.word() % 20001) - 10000;
    pattern.SetUserSettings(s);
    SD_SCALE_SETTINGS scale = pattern.GetScaleSettings();
    scale.scaleKind = 1 + (in.byte() & 1);
    scale.lengthStepCount = in.byte();
    scale.widthStepCount = in.byte();
    scale.lengthSteps[in.byte() % SD_SCALE_STEPS_MAX] = 0;
    pattern.SetScaleSettings(scale);
    SD_PATTERN_STATIC_PARAMETERS sp = pattern.GetStaticParameters();
    sp.widthBaseline = in.byte() % 4;
    sp.sdType = in.byte() & 1 ? SD_TYPE_BUTTONHOLE4 : SD_TYPE_PATTERN;
    pattern.SetStaticParameters(sp);

    pattern.GetGeometricProperties();
    for (unsigned int p = 0; p <= static_cast<unsigned int>(parts) + 1; ++p) {
        pattern.GetGeometricProperties(p);
        pattern.GetNumberOfRepetitions(p);
        pattern.GetPartRepetitionSizeY(p);
        pattern.GetPartArrow(p);
    }
    Rect_T<int> area;
    pattern.GetCoveredArea(AffineTransform(), area);
    pattern.calculateTwinNeedleStartOffset(static_cast<int>(in.word() % 9001));
    pattern.LengthInc();
    pattern.WidthDec();
    pattern.SetNumberOfRepetitions(in.byte(), in.word());
    pattern.GetLength();
    pattern.GetWidth();
    return 0;
}
