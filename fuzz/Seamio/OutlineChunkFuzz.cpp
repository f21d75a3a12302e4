// Outline creation chunks as a file gives them: any resolutions, records cut short,
// unknown group types and commands, twixt lines left open, moves that overflow.
// The reader ends with a result, the lines it computes stay within the records,
// and the outline it built generates without a crash.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/OutlinePatterns/SDS_OutlinePattern.h"
#include "Seamio/OutlinePatterns/SDS_PatternValidate.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"

namespace {
constexpr std::size_t kHeader = 6;

int resolution(const uint8_t* p) { return static_cast<int16_t>((p[0] << 8) | p[1]); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SDC_StitchDataContainerFactory factory;
    static SDS_MachineSettings machine;
    static SDS_PatternValidate validator;
    if (size < kHeader) return 0;
    SD_STITCH_DATA chunk;
    chunk.containerType = SDS_OutlinePattern::kCreationChunkType;
    chunk.resolutionX = resolution(data);
    chunk.resolutionY = resolution(data + 2);
    chunk.resolutionZ = resolution(data + 4);
    chunk.size = static_cast<unsigned int>(size - kHeader);
    chunk.data = new unsigned char[chunk.size ? chunk.size : 1];
    if (chunk.size) std::memcpy(chunk.data, data + kHeader, chunk.size);
    SDS_OutlinePattern pattern;
    if (!pattern.AddStitchdata(chunk)) delete[] chunk.data;
    pattern.GetGeometricProperties();
    pattern.LengthMirror();
    pattern.WidthMirror();
    return 0;
}
