#pragma once
// FCM cutting files for home cutting machines: a header with names and a 92 x 100
// one-bit thumbnail, then one piece per outline, in 0.01 mm file units. Outlines are
// first placed on the cutting area with OffsetAndCheckFCMPoints.
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::Graphics {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;

// The outlines, held by reference; the integer lists win when both are set.
struct FCMPointSource {
    const std::vector<std::vector<PointF>>* floatPointLists = nullptr;
    const std::vector<std::vector<PointI>>* intPointLists = nullptr;
};

// Points after the group's start point; kind 1 comes in threes (handle, handle, end).
struct FcmPointSequence {
    int32_t kind = 0; // 0 straight, 1 cubic Bézier
    std::vector<PointF> points;
};

struct FcmPointSequenceGroup {
    PointF start{};
    std::vector<FcmPointSequence> sequences;
    std::vector<PointF> outline; // polyline for bounds, closure and thumbnail; never empty
};

// The cutting area in design units: (0, 0, 2966, 2988), right and bottom exclusive.
RectI WriteFCMBoundsRect();

// Moves the outlines onto the cutting area, centred on it or else with their top-left
// corner at (2, 2); false, with the points unchanged, when neither fits.
bool OffsetAndCheckFCMPoints(std::vector<std::vector<PointF>>& pointLists);

// One group per usable outline, in file units: straight when every flag is non-zero,
// otherwise fitted with Bézier segments. Pairs lists by index up to the shorter list.
std::vector<FcmPointSequenceGroup> MakeFcmPointSequenceGroups(const FCMPointSource& source,
                                                              const std::vector<std::vector<int32_t>>& cornerFlags);

namespace Fcm {

class IBitmap {
public:
    virtual ~IBitmap() = default;
    virtual std::vector<uint8_t> Finish() const = 0;
    virtual void SetPixel(uint32_t x, uint32_t y, bool on) = 0;
};

// A complete 92 x 100 one-bit BMP file, bottom-up, all white to start with; "on"
// pixels are black.
class Bitmap final : public IBitmap {
public:
    Bitmap();
    std::vector<uint8_t> Finish() const override { return m_bytes; }
    void SetPixel(uint32_t x, uint32_t y, bool on) override;

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_stride = 12;
    uint32_t m_width = 92;
    uint32_t m_height = 100;
    uint32_t m_dataOffset = 62;
};

} // namespace Fcm

// Every point is a corner.
bool WriteFCM(const FCMPointSource& source, IArchiverStream& out, const std::string& name);
// Writes the whole file at the stream's position; false when the stream did not take
// every byte.
bool WriteFCM(const FCMPointSource& source, const std::vector<std::vector<int32_t>>& cornerFlags,
              IArchiverStream& out, const std::string& name);

} // namespace QorSoftware::Graphics
