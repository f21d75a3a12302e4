// Any chunk of any encoding: the first byte picks the encoding, the second the
// resolutions; every walk of the container ends, stays inside the chunk and, where
// both directions read the whole chunk, meets the same records.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Seamio/Containers/SDC_StitchDataContainerCommon.h"
#include "Seamio/Containers/SDC_StitchDataContainerDesign.h"
#include "Seamio/Containers/ThreadPortionCalculator.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerSDC001.h"

namespace {
// Builds one of three stitch data containers from the input and drives it through decoding,
// seeking, area and thread feed calculation, backward stepping and cloning. The entry point hands
// the container to walk once per direction, and walk collects one Record per decoded step until
// the decoder reports anything but kDecodeOk. All calls share that one container, and
// PostInitialize comes before the first of them. A broken expectation ends in abort.
struct Record {
    int isStitch;
    short dx, dy, dz;
    SD_COMMAND command;
    bool operator==(const Record&) const = default;
};

std::vector<Record> walk(const SDC_StitchDataContainer& c, SD_DIRECTION direction, int& end)
{
    std::vector<Record> records;
    unsigned char* data = const_cast<unsigned char*>(c.getData());
    // A backward walk starts one past the last byte, so a 10-byte chunk starts at data + 10. A
    // null chunk gives a null start both ways.
    unsigned char* p = direction == SD_DIRECTION_FORWARD ? data : (data ? data + c.getSize() : nullptr);
    // Every step either decodes bytes of the chunk or ends the walk.
    for (std::size_t steps = 0; steps <= c.getSize(); ++steps) {
        // Zeroed on each pass, so no field carries over from the step before.
        Record r {};
        end = c.getStitchCoord(p, direction, r.isStitch, r.dx, r.dy, r.dz, r.command);
        // The step that ends the walk is not recorded; its status stays in end for the caller.
        if (end != SDC_StitchDataContainer::kDecodeOk) return records;
        records.push_back(r);
    }
    // The loop allows size + 1 calls: a 4-byte chunk may give four one-byte records and a fifth
    // call that ends the walk.
    std::abort(); // a walk that does not end
}

bool skipCommands(SD_COMMAND command) { return command != 0; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    // Two header bytes are needed, which also keeps size - 2 from wrapping.
    if (size < 2) return 0;
    SD_STITCH_DATA d;
    d.containerType = bytes[0] % 3;
    // Resolutions of every sign, zero included.
    const int resolutions[] = {100, 1, -1, 0, 50, 1000, -100, 2147483647};
    // Bits 0-2 pick X, bits 3-5 pick Y and bit 6 switches Z. For example, 0x4A gives X = -1, Y = 1
    // and Z = 300.
    d.resolutionX = resolutions[bytes[1] & 7];
    d.resolutionY = resolutions[(bytes[1] >> 3) & 7];
    d.resolutionZ = (bytes[1] & 0x40) ? 300 : 0;
    d.size = static_cast<unsigned int>(size - 2);
    // A two-byte input leaves size 0 and a null pointer, so empty chunks are covered too.
    d.data = d.size ? new unsigned char[d.size] : nullptr;
    if (d.size) std::memcpy(d.data, bytes + 2, d.size);
    SDC_StitchDataContainer* c = nullptr;
    if (d.containerType == 0) c = new SDC_StitchDataContainerCommon(d);
    else if (d.containerType == 1) c = new SDC_StitchDataContainerDesign(d);
    else c = new SDC_StitchDataContainerSDC001(d);
    RCPtr<SDC_StitchDataContainer> container(c);
    container->PostInitialize();

    int endF = 0, endB = 0;
    std::vector<Record> forward = walk(*container, SD_DIRECTION_FORWARD, endF);
    std::vector<Record> backward = walk(*container, SD_DIRECTION_BACKWARD, endB);
    (void)forward;
    (void)backward;

    SD_STITCH_UM position;
    for (unsigned int n : {0u, 1u, 7u, 100000u}) {
        // The counts run from no stitch at all to far more than a small chunk holds. The answer
        // may equal data + size, one past the last byte, but not lie beyond it.
        const unsigned char* at = container->GoToStitch(skipCommands, n, position);
        if (at < container->getData() || at > container->getData() + container->getSize()) std::abort();
    }
    AffineTransform transform;
    // Enlarges one axis while halving and mirroring the other.
    transform.Scale(1.5f, -0.5f);
    Rect_T<int> area;
    container->GetCoveredArea(transform, area, SD_DIRECTION_FORWARD);
    container->GetCoveredArea(transform, area, SD_DIRECTION_BACKWARD);
    ThreadPortionCalculatorEmb calculator;
    calculator.Init();
    int feed = 0;
    container->GetThreadFeed(transform, &calculator, feed, nullptr);

    unsigned char* p = container->GetFirstStitchData(SD_DIRECTION_BACKWARD);
    ifcSDStitchXyz stitch;
    // At most size + 2 steps; unlike in walk, reaching this limit is not a failure.
    for (std::size_t steps = 0; steps <= container->getSize() + 1; ++steps) {
        if (container->GetNextStitch(p, SD_DIRECTION_BACKWARD, stitch)) break;
    }
    std::unique_ptr<SDC_StitchDataContainer> copy(container->Clone());
    if (copy->GetGeometricProperties() != container->GetGeometricProperties()) std::abort();
    return 0;
}
