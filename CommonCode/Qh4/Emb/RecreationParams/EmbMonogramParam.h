#pragma once
// Kept with a sub-design made by the monogram editor: its placement, the editor's
// opaque settings and the colour replacements.
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"
#include "Qh4/IO/StreamArchiver.h"

#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

class CEmbMonogramParam : public CEmbRecreationParameters {
public:
    std::unique_ptr<libQh4::RecreationParameters> Clone() const override;
    void UpdateBounds(CommonTypes::RectI&) const override {}
    // Moves the position only; the monogram keeps its rotation.
    void Transform(const Maths::AffineTransform& t) override;
    static void Register();

    uint16_t Rotation = 0;
    libQh4::Qh4PointF Translation;
    bool IsResize = false;
    std::vector<uint8_t> MonogramData; // opaque, kept as read
    std::vector<ThreadReplacement> replacements;
};

} // namespace QorSoftware::Qh4::RecreationParams
