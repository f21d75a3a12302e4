// Part records and stitch data as a file gives them: stitch-data numbers out of
// range, associations that loop, huge repetition counts and any settings. The
// property update, the covered area and the part queries end without a crash;
// a buttonhole built from the same records fits its slit without a hang, and the
// part-pattern stitch iterator walks them.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <memory>

#include "fuzz/FuzzBytes.h"
#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"
#include "Seamio/PatternModel/SDS_ButtonHolePattern.h"
#include "Seamio/PatternModel/SDS_PartPattern.h"
#include "Seamio/StitchIterators/SDS_PartIterator.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorPartPattern.h"

namespace {
// One stream of fuzzed bytes fills two patterns side by side: this minimal concrete part pattern
// and a buttonhole with four, six or seven parts. Stitch data goes in first, then the part records
// that refer to it by number, then settings and scales. The queries and size changes that follow
// work on that state, and the stitch walk comes last, so it sees the pattern as those changes left
// it.
class FuzzPartPattern : public SDS_PartPattern {
public:
    FuzzPartPattern()
    {
        // Work set 0 is registered and made current at once, so the pattern has a current set
        // before any record or setting arrives.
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
    // No sewing iterator is offered; the fuzz function builds its own stitch iterator for the
    // walk.
    SDS_IfcSewingIterator* createSewingIterator(unsigned int) override { return nullptr; }
};

// The bound applies to each direction separately, so one input takes at most 40000 steps.
constexpr int kWalkBound = 20000;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SDC_StitchDataContainerFactory factory;
    static SDS_MachineSettings machine;
    QorFuzz::Reader in {data, size};
    FuzzPartPattern pattern;
    std::unique_ptr<SDS_ButtonHolePattern> hole;
    // The input's length picks the class and uses up no byte: 30 bytes give the four-part
    // buttonhole, 31 the six-part one.
    switch (size % 3) {
    case 0: hole = std::make_unique<SDS_ButtonHolePattern4Part>(SD_TYPE_BUTTONHOLE4); break;
    case 1: hole = std::make_unique<SDS_ButtonHolePattern6Part>(SD_TYPE_BUTTONHOLE6); break;
    default: hole = std::make_unique<SDS_ButtonHolePattern7Part>(SD_TYPE_BUTTONHOLE7); break;
    }
    int containers = in.byte() % 5;
    for (int c = 0; c < containers; ++c) {
        SD_PART_STITCH_DATA d;
        d.stitchData.containerType = in.byte() % 4; // 3 builds nothing
        d.stitchData.resolutionX = d.stitchData.resolutionY = 1 + in.byte();
        unsigned int length = in.byte();
        // The run is cut to the bytes that remain: with size 50, at 45 and a length of 20, 5 are
        // copied. The inner min keeps the unsigned subtraction from wrapping should at ever pass
        // size.
        length = static_cast<unsigned int>(std::min<size_t>(length, size - std::min(size, in.at)));
        d.stitchData.size = length;
        d.stitchData.data = length ? new unsigned char[length] : nullptr;
        if (length) std::memcpy(d.stitchData.data, data + in.at, length);
        in.at += length;
        SD_PART_STITCH_DATA copy = d;
        // The struct copy duplicates only the pointer, so the buttonhole gets a buffer of its own
        // and the two patterns never share one.
        copy.stitchData.data = length ? new unsigned char[length] : nullptr;
        if (length) std::memcpy(copy.stitchData.data, d.stitchData.data, length);
        hole->AddPartStitchdata(copy);
        // With type 3 no container is built to take the buffer over, so it is released here; for
        // types 0 to 2 it stays with the pattern.
        if (d.stitchData.containerType == 3) delete[] copy.stitchData.data;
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
        // Numbers run from 0 to 6 while at most four runs were added, so a part can refer to
        // stitch data that is not there.
        part.stitchDataNumber = in.byte() % 7;
        part.startPositionX = static_cast<int>(in.word());
        uint8_t flags = in.byte();
        part.scaleXDisabled = flags & 1;
        part.scaleYDisabled = (flags >> 1) & 1;
        part.notRepeatable = (flags >> 2) & 1;
        // The signed cast gives -128 to 127, with byte 255 becoming -1, so a part can name itself,
        // a later part or none at all.
        part.associatedPart = static_cast<int8_t>(in.byte());
        // Bit 3 of flags chooses a full word over a single byte. Flags 9, for example, disables X
        // scaling and allows a huge count.
        part.numberOfRepetitions = (flags & 8) ? in.word() : in.byte();
        part.positionAndDirection = in.byte();
        pattern.AddPartdata(part);
        hole->AddPartdata(part);
    }
    // Settings are fetched, changed and stored back, so fields not assigned here keep the
    // pattern's own values.
    SD_SETTING s = pattern.GetUserSettings();
    s.density = in.byte();
    s.width = (in.byte() & 1) ? in.word() : SD_SIZE_NOT_SET;
    s.length = (in.byte() & 1) ? in.word() : SD_SIZE_NOT_SET;
    s.widthMirrored = in.byte() & 1;
    s.scaleKind = 1 + (in.byte() & 1);
    // The remainder is taken before the cast, which keeps the result between -10000 and 10000;
    // word 0 gives -10000.
    s.needleStartPos = static_cast<int>(in.word() % 20001) - 10000;
    pattern.SetUserSettings(s);
    SD_SCALE_SETTINGS scale = pattern.GetScaleSettings();
    // This kind is drawn afresh and may differ from the one just stored in the user settings.
    scale.scaleKind = 1 + (in.byte() & 1);
    scale.lengthStepCount = in.byte();
    scale.widthStepCount = in.byte();
    scale.lengthSteps[in.byte() % SD_SCALE_STEPS_MAX] = 0;
    pattern.SetScaleSettings(scale);
    SD_PATTERN_STATIC_PARAMETERS sp = pattern.GetStaticParameters();
    // The walker below is given this same baseline, 0 to 3, so it and the pattern agree.
    sp.widthBaseline = in.byte() % 4;
    sp.sdType = in.byte() & 1 ? SD_TYPE_BUTTONHOLE4 : SD_TYPE_PATTERN;
    pattern.SetStaticParameters(sp);
    hole->SetUserSettings(s);
    SD_SETTING base = hole->GetSettings();
    // Density goes into the buttonhole's base settings as well as its user settings, so both hold
    // the same value.
    base.density = s.density;
    hole->SetSettings(base);
    hole->SetScaleSettings(scale);

    pattern.GetGeometricProperties();
    // The loop runs two numbers past the last part added: with three parts, 3 and 4 are asked for
    // too.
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

    hole->SetSlitUpperSizeFactor(in.word());
    hole->SetSlitLowerSizeFactor(in.word());
    SD_SCALE_SETTINGS holeScale = hole->GetScaleSettings();
    // Minimum and maximum are drawn independently, so the minimum may be the larger.
    holeScale.lengthMin = in.word();
    holeScale.lengthMax = in.word();
    hole->SetScaleSettings(holeScale);
    hole->GetSlitSize();
    hole->SlitSizeSet(in.word(), in.byte() & 1);
    hole->SlitSizeInc(in.word());
    hole->DensityInc();
    int low = 0, high = 0;
    hole->SlitSizeLimit(in.word(), low, high);
    hole->CreateFabric(in.byte() % 8);
    // The selected number is drawn apart from the created one, so it may name a fabric not created
    // here.
    hole->SelectFabric(in.byte() % 8, 0);
    hole->SetNumberOfRepetitions(4, in.word());
    hole->GetUserSetColumnLength();
    for (unsigned int p = 0; p <= static_cast<unsigned int>(parts) + 1; ++p) hole->GetPartSize(p);

    // The same records walked stitch by stitch, both ways and by index; counts from
    // a file may be large, so each walk is cut off after a bound (it must not fault).
    unsigned int mode = in.byte() & 0x07;
    // Walker and part iterator must get the same pattern, mutex, baseline and mode. The pattern is
    // declared earlier and so outlives the walker that points to it.
    SDS_StitchIteratorPartPattern walker(&pattern,
        new SDS_PartIterator(&pattern, pattern.getM_mutex(), sp.widthBaseline, mode), pattern.getM_mutex(),
        sp.widthBaseline, mode);
    walker.SetProgrammingMode(in.byte() & 1);
    for (SD_DIRECTION d : {SD_DIRECTION_FORWARD, SD_DIRECTION_BACKWARD}) {
        walker.First(d);
        for (int steps = 0; steps < kWalkBound && !walker.IsDone(d); ++steps) {
            SD_STITCH_UM stitch;
            walker.GetCurrentStitch(stitch);
            walker.GetCurrentStitchPosition();
            walker.GetPartArrow();
            // On the fourth step the walk jumps a part ahead, and NextStitch follows with no
            // IsDone check between, so stepping on from the end is exercised as well.
            if (steps == 3) walker.NextPart(d);
            walker.NextStitch(d);
        }
    }
    // The index is 0 to 255 whatever the number of stitches.
    walker.GoToStitch(in.byte());
    std::unique_ptr<SDS_IfcStitchIterator> copy(walker.Clone());
    // The cast selects the overload that takes another iterator instead of an index.
    copy->GoToStitch(static_cast<ifcSDStitchIterator*>(&walker));
    walker.GetGeometricProperties();
    walker.GetScaleCenter();
    return 0;
}
