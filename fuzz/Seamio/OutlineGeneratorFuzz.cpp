// Outline objects as a file's records give them: lines of any shape and order,
// twixt lines, stitch runs of any bytes, any density, scale, needle start and
// mirroring. Generation ends with a chunk (its own or the fallback) and no crash.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/OutlinePatterns/SDS_OutlineStitchGenerator.h"
#include "Seamio/OutlinePatterns/SDS_PatternValidate.h"
#include "Seamio/PatternModel/SDC_StitchDataContainerFactory.h"

namespace {
// Each input is decoded front to back into generator settings and up to 16 container objects, and
// one Generate call then turns the container into a stitch chunk. Reader supplies zeros once the
// bytes run out, so an object already begun is still completed, while more() stops another from
// starting. The order of the reads is the input format: moving one gives stored inputs another
// meaning.
constexpr unsigned kMaxObjects = 16;
constexpr unsigned kMaxPoints = 32;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int16_t half() { return static_cast<int16_t>((byte() << 8) | byte()); }
    bool more() const { return at < size; }
};

SD_OUTLINE_LINE line(Reader& in)
{
    SD_OUTLINE_LINE points;
    unsigned n = in.byte() % kMaxPoints;
    for (unsigned i = 0; i < n; ++i) {
        // Sixteen-bit values times 4 span -131072 to 131068, well inside int.
        int x = in.half() * 4;
        int y = in.half() * 4;
        points.push_back({x, y});
    }
    return points;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SDC_StitchDataContainerFactory factory;
    static SDS_MachineSettings machine;
    static SDS_PatternValidate validator;
    Reader in {data, size};
    SDS_OutlineStitchGenerator generator;
    generator.setM_densityFeed(in.half());
    // The byte becomes a factor from 0 to about 3.98; 64 gives exactly 1.
    generator.setM_scaleLength(static_cast<float>(in.byte()) / 64.0f);
    generator.setM_needleStartPos(in.half());
    uint8_t flags = in.byte();
    generator.setM_mirrorLength(flags & 1);
    generator.setM_mirrorWidth((flags >> 1) & 1);
    SDC_OutlineDataContainer container;
    for (unsigned k = 0; k < kMaxObjects && in.more(); ++k) {
        if (in.byte() & 1) {
            SD_OUTLINE_OBJECT_DATA o;
            o.position = {in.half(), in.half()};
            // Both are drawn as 0 to 2 before the lines are read, so they bear no relation to how
            // many points a line gets.
            o.start = in.byte() % 3;
            o.end = in.byte() % 3;
            o.left = line(in);
            o.right = line(in);
            unsigned twixt = in.byte() % 4;
            for (unsigned t = 0; t < twixt; ++t) o.twixtLines.push_back(line(in));
            container.AddObject(o);
        } else {
            SD_OUTLINE_STITCH_DATA s;
            s.position = {in.half(), in.half()};
            unsigned n = in.byte() % 64;
            s.stitchData.containerType = SD_STITCH_DATA_SDC001;
            s.stitchData.resolutionX = s.stitchData.resolutionY = 1 + in.byte() % 8;
            s.stitchData.resolutionZ = 1000;
            s.stitchData.size = n;
            // One byte is allocated even for an empty run, so data is never null.
            s.stitchData.data = new unsigned char[n ? n : 1];
            for (unsigned i = 0; i < n; ++i) s.stitchData.data[i] = in.byte();
            // Only a refused run is freed here; an accepted one leaves its buffer with the
            // container.
            if (!container.AddObject(s)) delete[] s.stitchData.data;
        }
    }
    generator.setItsSDC_OutlineDataContainer(&container);
    SD_STITCH_DATA out;
    int needle = 0;
    generator.Generate(out, needle);
    delete[] out.data;
    return 0;
}
