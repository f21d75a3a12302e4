#pragma once
// Kept with a sub-design taken from a super-design collection: the collection and
// the design in it, size, placement, opaque stitch attributes and colour replacements.
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"
#include "Qh4/IO/StreamArchiver.h"

#include <string>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

class CEmbSuperDesignParam : public CEmbRecreationParameters {
public:
    std::unique_ptr<libQh4::RecreationParameters> Clone() const override;
    void UpdateBounds(CommonTypes::RectI&) const override {}
    void Transform(const Maths::AffineTransform& t) override;
    static void Register();

    uint8_t Type = 0;
    std::string FontUUID; // 32 hexadecimal digits, or empty
    uint8_t DesignIndex = 0;
    uint16_t Height = 0;
    uint16_t Rotation = 0;
    libQh4::Qh4PointF Translation;
    float ScaleWidth = 1;
    float ScaleHeight = 1;
    bool IsFlipLeftRight = false;
    bool IsFlipTopBottom = false;
    std::vector<uint8_t> StitchAttributesData; // opaque, kept as read
    std::vector<ThreadReplacement> replacements;
};

} // namespace QorSoftware::Qh4::RecreationParams
