#pragma once
// Kept with a sub-design stitched from an object-based VOD design: the complete bytes
// of that VOD file (never read here), the placement applied to it, the colour
// replacements and the embedded design's notes and settings.
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"
#include "Qh4/IO/StreamArchiver.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::Qh4::RecreationParams {

class CEmbVodSubDesignParam : public CEmbRecreationParameters {
public:
    std::unique_ptr<libQh4::RecreationParameters> Clone() const override;
    void UpdateBounds(CommonTypes::RectI&) const override {}
    void Transform(const Maths::AffineTransform& t) override;
    static void Register();

    uint16_t Rotation = 0;
    libQh4::Qh4PointF Translation;
    float ScaleWidth = 1;
    float ScaleHeight = 1;
    bool IsFlipLeftRight = false;
    bool IsFlipTopBottom = false;
    std::shared_ptr<const std::vector<uint8_t>> StitchAttributesData; // the VOD file; shared by copies
    std::vector<ThreadReplacement> replacements;
    std::string Notes;
    std::string Settings;
};

// False, and nothing changed, when the sub-design carries no VOD record; otherwise a new
// record (sharing the VOD bytes) is attached.
bool ApplyOffsetToEmbeddedVOD(IEmbSubDesign& sub, float dx, float dy);
bool ApplyNotesAndSettingsToEmbeddedVOD(IEmbSubDesign& sub, std::string notes, std::string settings);

} // namespace QorSoftware::Qh4::RecreationParams
