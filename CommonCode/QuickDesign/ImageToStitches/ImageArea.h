#pragma once
// One connected colour area of a picture, its stored form (version 3), the stored
// area and colour lists, and the deep copy of an area list through that form.
#include "Qh4/IO/BaseArchiver.h"
#include "Fundamentals/CommonTypes.h"
#include "Graphics/BWMap.h"
#include "QuickDesign/ImageToStitches/ImageToCanConverter.h"
#include "StitchList/ColourData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointI;

class CImageArea {
public:
    enum Flags : uint64_t {
        kBackground = 1u << 0,
        kNoStitches = 1u << 1,
        kBandLike = 1u << 2,
        kUnderlayLayer = 1u << 3,
    };
    static constexpr uint16_t kVersion = 3;
    // Bitmap header, record header, version, the four coordinates and the colour
    // index and pixel count of the oldest version.
    static constexpr uint64_t kLeastRecordBytes = 12 + 12 + 2 + 16 + 8;

    CImageArea();
    ~CImageArea();
    CImageArea(const CImageArea&) = delete;
    CImageArea& operator=(const CImageArea&) = delete;

    // Reading refuses (false) a wrong header, an unknown version or a record that
    // ends early; the bitmap is then whatever was read of it.
    bool Serialize(CBaseArchiver& ar);

    std::unique_ptr<Graphics::BWMap> bitmap;
    PointI offset;
    PointI startPixel;
    bool noInteriorPixel = true;
    uint32_t colourIndex = 0;
    uint64_t flags = 0;
    int32_t linkStitchType = 0;
    std::vector<PointI> linkPoints;
    std::unique_ptr<CImageToCanConverter> creator;
    PointI stitchStart;
    PointI stitchEnd;
    uint32_t pixelCount = 0;
    int32_t areaIndex = 0;
};

using ImageAreaList = std::vector<std::shared_ptr<CImageArea>>;

// A u32 count, then the records. Reading refuses a count the bytes cannot hold
// before sizing the list; a bad record ends the read with false, the list then
// holding the records read before it.
bool Serialize(ImageAreaList& areas, CBaseArchiver& ar);
// A u32 count and the compact colour records, then the area list.
bool Serialize(ImageAreaList& areas, std::vector<ColourData>& colours, CBaseArchiver& ar);

// Through the stored form: creators, sewing and link points and area indexes come
// back empty.
bool CopyImageAreas(const ImageAreaList& source, ImageAreaList& destination);

} // namespace QorSoftware
