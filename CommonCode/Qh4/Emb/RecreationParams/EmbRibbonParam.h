#pragma once
// The ribbons of a ribbon sub-design, laid along curves and held by attachment
// stitches; the stitches are regenerated from the record. The record also travels
// alone as a self-contained chunk in a byte vector.
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"
#include "Qh4/IO/StreamArchiver.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::Qh4::RecreationParams {

// The settings of one ribbon line as the panels hand them over.
struct RibbonParameters {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint16_t width = 0; // 0.1 mm
};

struct RibbonObject {
    libQh4::Qh4Rgb Colour;
    uint16_t Width = 0;
    std::vector<std::pair<libQh4::Qh4PointF, uint8_t>> points; // with corner flags
    uint8_t lineFlag = 0; // copied with the object, never stored

    void Transform(const Maths::AffineTransform& t);
};

class CEmbRibbonParam : public CEmbRecreationParameters {
public:
    std::unique_ptr<libQh4::RecreationParameters> Clone() const override;
    // Widens by the bands the attachment stitches cover.
    void UpdateBounds(CommonTypes::RectI& bounds) const override;
    void Transform(const Maths::AffineTransform& t) override;
    static void Register();

    // The complete "ribn" chunk: tag, version, size, body.
    std::vector<uint8_t> CreateRibbonChunkBytes() const;
    // Takes the ribbons of a "ribn" chunk; leaves the record as it is when the bytes hold
    // a chunk of another kind or version. Corrupt data throws libQh4::Qh4Exception.
    void ReadFromRibbonChunkBytes(const std::vector<uint8_t>& bytes);

    std::vector<RibbonObject> ribbons;
};

// Empties the sub-design, then appends the stitches of every ribbon.
void ReplaceEmbSubDesignStitchesFromRibbon(const CEmbRibbonParam& params, IEmbSubDesign& sub);
// Appends the stitches of one ribbon: its colour change, then needle points every 1.5 mm
// along its pixel line made sewable.
void ReplaceEmbSubDesignStitchesFromRibbon(const RibbonObject& ribbon, IEmbSubDesign& sub);

// The needle points of a pixel line with the indices of its section ends.
std::vector<CommonTypes::PointI> RibbonNeedlePoints(const std::vector<CommonTypes::PointI>& pixels,
                                                    const std::vector<int32_t>& breaks);

} // namespace QorSoftware::Qh4::RecreationParams
