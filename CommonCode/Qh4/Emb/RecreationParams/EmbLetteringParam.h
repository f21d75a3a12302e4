#pragma once
// Kept with a lettered sub-design: the font, the text and the layout from which the
// lettering editor regenerates the stitches, two opaque blocks of that editor and the
// colour replacements.
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"
#include "Qh4/IO/StreamArchiver.h"

#include <string>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

class CEmbLetteringParam : public CEmbRecreationParameters {
public:
    std::unique_ptr<libQh4::RecreationParameters> Clone() const override;
    void UpdateBounds(CommonTypes::RectI&) const override {}
    void Transform(const Maths::AffineTransform& t) override;
    static void Register();

    std::string FontUUID; // 32 hexadecimal digits, or empty
    std::string Text;
    bool IsReverse = false;
    uint16_t Height = 0;
    int16_t Gap = 0;
    uint16_t Rotation = 0;
    libQh4::Qh4PointF Translation;
    float ScaleWidth = 1;
    float ScaleHeight = 1;
    uint8_t DivivirionType = 0;
    uint8_t Alignment = 0;
    uint16_t LineSpacing = 0;
    bool IsFlipLeftRight = false;
    bool IsFlipTopBottom = false;
    bool ColorSort = false;
    uint16_t EnvelopeType = 0;
    std::vector<uint8_t> EnvelopeData;         // opaque, kept as read
    std::vector<uint8_t> StitchAttributesData; // opaque, kept as read
    std::vector<ThreadReplacement> replacements;
};

} // namespace QorSoftware::Qh4::RecreationParams
