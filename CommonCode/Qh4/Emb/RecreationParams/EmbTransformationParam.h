#pragma once
// Kept with a sub-design made by scaling, rotating, moving or mirroring another
// design: the source design, the transformation and the colour replacements, so the
// result can be made again from the source.
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"
#include "Qh4/IO/StreamArchiver.h"

#include <memory>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

class CEmbTransformationParam : public CEmbRecreationParameters {
public:
    std::unique_ptr<libQh4::RecreationParameters> Clone() const override;
    void UpdateBounds(CommonTypes::RectI&) const override {}
    void Transform(const Maths::AffineTransform& t) override;
    static void Register();

    std::shared_ptr<IEmbSubDesign> design; // shared by copies
    float ScaleX = 1;
    float ScaleY = 1;
    uint16_t Rotation = 0;
    libQh4::Qh4PointF Translation;
    bool IsResize = false;
    bool IsFlipLeftToRight = false;
    bool IsFlipTopToBottom = false;
    std::vector<ThreadReplacement> replacements;
};

} // namespace QorSoftware::Qh4::RecreationParams
