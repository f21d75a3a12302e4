// The first byte picks the reader: 0 the parameter record, 1 one image area, 2 an area
// list, 3 a colour list with areas, 4 one compact colour record; the rest is its data.
// A record that reads is written again and must read back. Areas that read are
// classified and given their stitch types and creators, as a digitizing run does with
// them. Any input must end in a result or the reader's refusal: never a crash, a hang
// or an allocation larger than the input.
#include "CanFileManager/ColourDataArchive.h"
#include "QuickDesign/ImageToStitches/ITCParameters.h"
#include "QuickDesign/ImageToStitches/ImageArea.h"
#include "QuickDesign/ImageToStitches/ImageAreaClassification.h"
#include "QuickDesign/ImageToStitches/ImageToStitches.h"
#include "QuickDesign/ImageToStitches/OrderStitchObjects.h"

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

// Areas of pictures up to this size on each side are digitized; larger ones stand for
// pictures the picture splitter never makes.
constexpr int32_t kMostPictureSide = 512;

bool Digitizable(const CImageArea& area)
{
    if (!area.bitmap)
        return false;
    const auto size = area.bitmap->GetSize();
    const auto within = [](int64_t v) { return v >= -kMostPictureSide && v <= kMostPictureSide; };
    return size.width <= kMostPictureSide && size.height <= kMostPictureSide && within(area.offset.x) &&
           within(area.offset.y);
}

// The width classification over the area's own outline pairs, then the stitch-type
// decision, on every area of a bounded picture.
void Digitize(ImageAreaList& areas, const std::vector<ColourData>& colours)
{
    CImageToStitches run;
    run.colours = colours;
    for (const auto& area : areas) {
        if (!Digitizable(*area))
            continue;
        std::vector<PointI> outline;
        COrderStitchObjects::GetOutlinePoints(*area, outline);
        std::vector<CImageAreaClassification::WidthEdge> widths;
        for (size_t i = 0; i + 1 < outline.size() / 2; ++i)
            widths.push_back({outline[i], outline[outline.size() - 1 - i]});
        CImageAreaClassification classification;
        classification.ClassifyImageArea(*area, widths, int32_t(outline.size()), 1);
        run.DetermineStitchType(*area, run.parameters);
        if (area->colourIndex >= colours.size() && !colours.empty())
            std::abort();
    }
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
        Digitize(areas, {});
        break;
    }
    case 3: {
        ImageAreaList areas;
        std::vector<ColourData> colours;
        if (Serialize(areas, colours, in))
            RoundTrip([&](CBaseArchiver& ar) { return Serialize(areas, colours, ar); });
        Digitize(areas, colours);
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
