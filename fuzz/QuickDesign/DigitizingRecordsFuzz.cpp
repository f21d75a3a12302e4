// The first byte picks the reader: 0 the parameter record, 1 one image area, 2 an area
// list, 3 a colour list with areas, 4 one compact colour record; the rest is its data.
// A record that reads is written again and must read back. Any input must end in a
// result or the reader's refusal: never a crash, a hang or an allocation larger than
// the input.
#include "CanFileManager/ColourDataArchive.h"
#include "QuickDesign/ImageToStitches/ITCParameters.h"
#include "QuickDesign/ImageToStitches/ImageArea.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace QorSoftware;

namespace {

template <class Body>
void RoundTrip(Body body)
{
    MemoryWriteArchiverT<CBaseArchiver> out;
    body(out);
    MemoryReadArchiverT<CBaseArchiver> in(out.GetBytes());
    if (!body(in))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    MemoryReadArchiverT<CBaseArchiver> in(bytes);
    switch (data[0] % 5) {
    case 0: {
        CITCParameters p;
        if (p.Serialize(in))
            RoundTrip([&](CBaseArchiver& ar) { return p.Serialize(ar); });
        break;
    }
    case 1: {
        CImageArea area;
        if (area.Serialize(in))
            RoundTrip([&](CBaseArchiver& ar) { return area.Serialize(ar); });
        break;
    }
    case 2: {
        ImageAreaList areas;
        if (Serialize(areas, in))
            RoundTrip([&](CBaseArchiver& ar) { return Serialize(areas, ar); });
        ImageAreaList copy;
        if (!CopyImageAreas(areas, copy))
            std::abort();
        break;
    }
    case 3: {
        ImageAreaList areas;
        std::vector<ColourData> colours;
        if (Serialize(areas, colours, in))
            RoundTrip([&](CBaseArchiver& ar) { return Serialize(areas, colours, ar); });
        break;
    }
    default: {
        ColourData c;
        try {
            Read(in, c);
        } catch (...) {
            break;
        }
        RoundTrip([&](CBaseArchiver& ar) {
            if (ar.IsStoring())
                Write(ar, c);
            else
                Read(ar, c);
            return true;
        });
        break;
    }
    }
    return 0;
}
