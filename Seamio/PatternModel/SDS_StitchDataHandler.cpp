/*
 * Supplies a pattern's stitch data together with the start position that suits its current width.
 * The public getters all go through getStitchData, which works out a scale factor and the start
 * from the pattern's width, needle start and baseline. Data without command 11 is handed out as it
 * was added. Otherwise buildAdapted walks the stitches, scales the x positions that may change and
 * encodes the result as a new SDC001 container, which is cached here. Init must supply the data
 * and the pattern first, and the pattern is held by plain pointer.
 */
#include "Seamio/PatternModel/SDS_StitchDataHandler.h"

#include <vector>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerSDC001.h"
#include "Seamio/PatternModel/SDS_IfcPattern.h"
#include "Seamio/PatternModel/ifcSDStitchDataContainerFactory.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Services/StreamedBlockMemory.h"

namespace {
using SDC001 = SDC_StitchDataContainerSDC001;
constexpr unsigned int kBlockSize = 10000;
constexpr long long kWideStepMax = 32767;

int commandCode(SD_COMMAND command)
{
    // Command 0 ends in the default too; buildAdapted writes a -1 as a pair of zero bytes.
    switch (command) {
    case 1: return 0x04;
    case 2: return 0x06;
    case 4: return 0x08;
    case 8: return 0x02;
    default: return -1;
    }
}

unsigned char extensionOf(SD_COMMAND command)
{
    switch (command) {
    case 5: return 0x01;
    case 7: return 0x02;
    case 9: return 0x04;
    case 10: return 0x08;
    case 11: return 0x10;
    default: return 0x00;
    }
}

// One extended stitch with 16-bit x and y steps.
void writeExtended(StreamedBlockMemory& out, int x, int y, int z, SD_COMMAND command)
{
    // The flags announce which optional bytes follow, so each condition here must match the one
    // that writes its byte below. A plain move takes 8 bytes, and one with both extension and side
    // step takes 10, which kMaxRecord has to cover.
    unsigned char f = SDC001::kFlagHead | SDC001::kFlagWideX | SDC001::kFlagWideY | SDC001::kFlagAlways;
    if (command != 0) f |= SDC001::kFlagExtension;
    if (z != 0) f |= SDC001::kFlagSideStep;
    unsigned char record[SDC001::kMaxRecord];
    unsigned int n = 0;
    record[n++] = 0x80;
    record[n++] = f;
    if (command != 0) record[n++] = extensionOf(command);
    // High byte first: a step of 300 goes out as 0x01, 0x2C.
    record[n++] = static_cast<unsigned char>(x >> 8);
    record[n++] = static_cast<unsigned char>(x);
    record[n++] = static_cast<unsigned char>(y >> 8);
    record[n++] = static_cast<unsigned char>(y);
    if (z != 0) record[n++] = static_cast<unsigned char>(z);
    record[n++] = 0x80;
    record[n++] = static_cast<unsigned char>(f & ~SDC001::kFlagHead);
    out.Write(record, n);
}

bool widthSafetyOn(const SDS_IfcPattern* pattern)
{
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    return pattern->GetMachineSettingsAwareness() && machine && machine->GetSDWidthSafetyMode();
}
} // namespace

void SDS_StitchDataHandler::Init(RCPtr<SDC_StitchDataContainer> data, SDS_IfcPattern* pattern, unsigned int baseline)
{
    addedStitchData = data;
    // The adapted copy derives from the previous data, so it must go when that is replaced.
    adaptedStitchData = RCPtr<SDC_StitchDataContainer>();
    widthBaseline = baseline;
    itsSDS_IfcPattern = pattern;
}

SD_DYNAMIC_PROPERTIES SDS_StitchDataHandler::GetDynamicProperties() const
{
    int start = 0;
    RCPtr<SDC_StitchDataContainer> data = getStitchData(start);
    return data.get() ? data->GetDynamicProperties() : SD_DYNAMIC_PROPERTIES();
}

SD_GEOMETRIC_PROPERTIES SDS_StitchDataHandler::GetGeometricProperties() const
{
    int start = 0;
    RCPtr<SDC_StitchDataContainer> data = getStitchData(start);
    SD_GEOMETRIC_PROPERTIES g = data.get() ? data->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
    // The container's own start is replaced by the one computed for the current width and
    // baseline.
    g.startPosition = start;
    return g;
}

RCPtr<SDC_StitchDataContainer> SDS_StitchDataHandler::GetStitchData() const
{
    int start = 0;
    return getStitchData(start);
}

RCPtr<SDC_StitchDataContainer> SDS_StitchDataHandler::getStitchData(int& start) const
{
    // Without data or a pattern there is no width to fit, so the pointer goes back as it is, even
    // when empty.
    if (!addedStitchData.get() || !itsSDS_IfcPattern) {
        start = 0;
        return addedStitchData;
    }
    unsigned int W = itsSDS_IfcPattern->GetWidth();
    int p = itsSDS_IfcPattern->GetNeedleStartPos();
    SD_GEOMETRIC_PROPERTIES G = addedStitchData->GetGeometricProperties();
    long long extent = static_cast<long long>(G.maxX) - G.minX;
    // A zero extent has nothing to scale and would divide by zero, hence the factor 1.
    float d = extent == 0 ? 1.0f : static_cast<float>(W) / static_cast<float>(extent);
    start = p;
    int r = p;
    // The baseline picks the needle position that stays put while the width changes; r is that
    // position and start moves to suit it. With needle positions 0 to 6000, p = 0 and d = 0.5,
    // baseline 2 gives start 3000 and r 6000, baseline 1 gives 0 and 0, and the centre gives 1500
    // and 3000. With width safety on, both remain at p.
    if (!widthSafetyOn(itsSDS_IfcPattern)) {
        int a = G.minNeedleX, b = G.maxNeedleX;
        if (widthBaseline == 2) {
            start += FloatingPointUtility::ToInt32((1.0f - d) * static_cast<float>(b));
            r += b;
        } else if (widthBaseline == 1) {
            start += FloatingPointUtility::ToInt32((1.0f - d) * static_cast<float>(a));
            r += a;
        } else {
            long long sum = static_cast<long long>(a) + b;
            start += FloatingPointUtility::ToInt32((1.0f - d) * static_cast<float>(sum) / 2.0f);
            r += FloatingPointUtility::ToInt32(static_cast<double>(sum) / 2.0);
        }
    }
    if (!G.hasCommand11) return addedStitchData;
    if (adaptedStitchData.get()) {
        SD_GEOMETRIC_PROPERTIES a = adaptedStitchData->GetGeometricProperties();
        // The cached copy serves only while its own x extent equals the pattern's width.
        if (static_cast<long long>(a.maxX) - a.minX == static_cast<long long>(W)) return adaptedStitchData;
    }
    adaptedStitchData = buildAdapted(p, r, start, d);
    return adaptedStitchData;
}

RCPtr<SDC_StitchDataContainer> SDS_StitchDataHandler::buildAdapted(int p, int r, int start, float d) const
{
    const SDC_StitchDataContainer& added = *addedStitchData;
    int resY = added.getResolutionY(), resZ = added.getResolutionZ();
    // A resolution of 0 cannot turn micrometres back into steps: no stitch data.
    if (resY == 0 || (resZ == 0 && added.GetGeometricProperties().hasSideMotion)) return RCPtr<SDC_StitchDataContainer>();
    StreamedBlockMemory stream(kBlockSize);
    // x follows the unscaled position, while previous is the last written position relative to r.
    // In the baseline 2 example previous starts at 3000 - 6000 = -3000, which is also where the
    // unscaled start lands: (0 - 6000) * 0.5.
    long long x = p;
    long long previous = static_cast<long long>(start) - r;
    unsigned char* at = added.GetFirstStitchData(SD_DIRECTION_FORWARD);
    ifcSDStitchXyz stitch;
    while (!added.IsDone(at, SD_DIRECTION_FORWARD)) {
        // A nonzero result ends the walk, and the stitches written so far still form the
        // container.
        if (added.GetNextStitch(at, SD_DIRECTION_FORWARD, stitch)) break;
        x += static_cast<long long>(stitch.GetX());
        SD_COMMAND command = stitch.GetCommand();
        // Stitches carrying all the kWidthFixed bits keep their distance from r; the others are
        // scaled. Each target comes from the absolute position, so a fraction lost in one step
        // does not add up over the pattern.
        long long target = (command & kWidthFixed) == kWidthFixed
            ? x - r
            : FloatingPointUtility::ToInt32(static_cast<float>(x - r) * d);
        int y = SeamioDetail::truncToInt32(stitch.GetY() / static_cast<float>(resY));
        int z = resZ ? SeamioDetail::truncToInt32(stitch.GetZ() / static_cast<float>(resZ)) : 0;
        if (target == previous && y == 0 && z == 0) {
            int code = commandCode(command);
            const unsigned char record[2] = {static_cast<unsigned char>(code < 0 ? 0x00 : 0x80),
                static_cast<unsigned char>(code < 0 ? 0x00 : code)};
            stream.Write(record, 2);
        } else {
            // A step beyond 16 bits goes in pieces of plain moves, the last carrying the stitch.
            long long step = target - previous;
            // A step of 70000 becomes two moves of 32767 and a last one of 4466, which alone
            // carries y, z and the command.
            while (step > kWideStepMax || step < -kWideStepMax) {
                long long piece = step > 0 ? kWideStepMax : -kWideStepMax;
                writeExtended(stream, static_cast<int>(piece), 0, 0, 0);
                step -= piece;
            }
            writeExtended(stream, static_cast<int>(step), y, z, command);
        }
        previous = target;
    }
    SD_STITCH_DATA record = added.GetStitchDataInfo();
    record.containerType = SD_STITCH_DATA_SDC001;
    record.version = 0;
    // The x steps were written in micrometres, so their resolution is 1. y and z were divided by
    // their resolutions, which therefore stay as copied from the added data.
    record.resolutionX = 1;
    record.size = stream.GetStreamSize();
    record.data = nullptr;
    ifcSDStitchDataContainerFactory* factory = ifcSDStitchDataContainerFactory::Instance();
    // An empty result makes the getters fall back to default properties.
    if (record.size == 0 || !factory) return RCPtr<SDC_StitchDataContainer>();
    record.data = new unsigned char[record.size];
    // Writing leaves the stream at its end, so it is rewound before being copied out.
    stream.SeekStart();
    stream.Read(record.data, record.size);
    RCPtr<SDC_StitchDataContainer> container = factory->Create(record);
    if (container.get()) container->SetStartingPosition(start);
    return container;
}
