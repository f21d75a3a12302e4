// A chunk of any encoding walked through a normal-pattern stitch iterator with
// settings from the input (scales, mirrors, needle start, balances, kerning):
// forward, backward, with GoToStitch and with a mirror turned mid-walk. Every walk
// ends within the records there are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/FuzzBytes.h"
#include "Seamio/Containers/SDC_StitchDataContainerCommon.h"
#include "Seamio/Containers/SDC_StitchDataContainerDesign.h"
#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerSDC001.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorNormalPattern.h"
#include "Seamio/tests/IteratorTestSupport.h"

namespace {
// Walks in one direction; no walk may take more steps than the chunk has bytes.
std::size_t walk(SDS_StitchIteratorNormalPattern& it, SD_DIRECTION direction, std::size_t bytes)
{
    // Counted across the whole walk and compared with the chunk size, because a record is expected
    // to take at least one byte.
    std::size_t steps = 0;
    // Repositions the iterator, so a walk does not depend on where the previous one or a seek
    // stopped.
    it.First(direction);
    while (!it.IsDone(direction)) {
        SD_STITCH_UM um;
        ifcSDStitchXyz xyz;
        it.GetCurrentStitch(um);
        it.GetCurrentStitch(xyz);
        it.GetCurrentStitchPosition();
        // With 10 bytes, 12 steps pass and the 13th aborts.
        if (++steps > bytes + 2) std::abort();
        it.NextStitch(direction);
    }
    return steps;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // The order of the reads below is the input layout; moving one changes what existing inputs
    // mean.
    QorFuzz::Reader in {bytes, size};
    unsigned int type = in.byte() % 3;
    FakePattern pattern {RCPtr<SDC_StitchDataContainer>()};
    unsigned int width = in.word();
    unsigned int length = in.word();
    pattern.baseline = in.byte() % 4;
    // The cast makes the balance signed: byte 0xFF becomes -1.
    pattern.lengthBalance = static_cast<int8_t>(in.byte());
    pattern.widthBalance = static_cast<int8_t>(in.byte());
    pattern.mirrorLength = in.byte() & 1;
    pattern.mirrorWidth = in.byte() & 1;
    pattern.needleStart = static_cast<int>(in.word());
    int kerning = static_cast<int>(in.word());
    unsigned int target = in.word();
    SD_STITCH_DATA d;
    d.containerType = type;
    // Stays within 1 to 100, so never zero, and is the same for all three axes.
    d.resolutionX = d.resolutionY = d.resolutionZ = 1 + in.byte() % 100;
    // The min keeps the subtraction from wrapping should the reader's position pass the end; rest
    // is then 0.
    std::size_t rest = size - std::min(size, in.at);
    d.size = static_cast<unsigned int>(rest);
    d.data = rest ? new unsigned char[rest] : nullptr;
    if (rest) std::memcpy(d.data, bytes + in.at, rest);
    SDC_StitchDataContainer* c = nullptr;
    if (type == SD_STITCH_DATA_COMMON) c = new SDC_StitchDataContainerCommon(d);
    else if (type == SD_STITCH_DATA_DESIGN) c = new SDC_StitchDataContainerDesign(d);
    else c = new SDC_StitchDataContainerSDC001(d);
    // The pattern starts with an empty pointer, since its settings come before the chunk in the
    // input. The container must be in place before the iterator is built.
    pattern.data = RCPtr<SDC_StitchDataContainer>(c);
    pattern.data->PostInitialize();
    pattern.width = width;
    pattern.length = length;

    // The iterator is given the pattern's address and mutex; declared later, it is destroyed
    // before the pattern.
    SDS_StitchIteratorNormalPattern it(&pattern, pattern.mutex, pattern.baseline, 0x07);
    it.SetAutoRefreshMode(0x7F);
    it.SetLengthBalanceMode(SD_BALANCE_MODE_1);
    it.SetWidthBalanceMode(SD_BALANCE_MODE_2);
    it.SetKerning(kerning);
    walk(it, SD_DIRECTION_FORWARD, rest);
    walk(it, SD_DIRECTION_BACKWARD, rest);
    it.GoToStitch(target);
    // The remainder gives a near target as well: 1000 becomes 40. The loop below goes on from
    // wherever this seek ends.
    it.GoToStitch(target % 64);
    // The field is flipped directly, so the notification that follows is what tells observers
    // about it.
    pattern.mirrorLength ^= 1;
    pattern.notifyPropertyStatusChanged(SDS_CHANGE_LENGTH_MIRROR | SDS_CHANGE_WIDTH);
    std::size_t steps = 0;
    // No First here, because the point is to continue mid-pattern after the change. The count
    // rises only while the iterator is not done, so it passes rest + 2 only when the walk failed
    // to end in time.
    while (!it.IsDone(SD_DIRECTION_FORWARD) && ++steps <= rest + 2) {
        SD_STITCH_UM um;
        it.GetCurrentStitch(um);
        it.NextStitch(SD_DIRECTION_FORWARD);
    }
    if (steps > rest + 2) std::abort();
    // Walks once more from the far end, now with the flipped mirror.
    walk(it, SD_DIRECTION_BACKWARD, rest);
    return 0;
}
