#pragma once
// The beads of a bead sub-design: single beads at positions and lines of beads along
// curves, each with kind, size, spacing, colour and orientation, and the thread that
// sews them on.
#include "Qh4Values/EmbThread.h"
#include "Qh4/Emb/RecreationParams/EmbRecreationParameters.h"
#include "Qh4/IO/StreamArchiver.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Qh4::RecreationParams {

struct BeadsElement {
    uint8_t ElemType = 0; // 0 single bead, 1 line of beads; others carry no geometry
    std::vector<std::pair<libQh4::Qh4PointF, uint8_t>> points; // a line's curve, with corner flags
    libQh4::Qh4PointF PtIndividual;
    std::string BeadType;
    uint16_t Size = 0;
    uint16_t Spacing = 0;
    libQh4::Qh4Rgb Colour;
    uint16_t Rotation = 0; // tenths of a degree
    bool FollowLine = false;

    void Transform(const Maths::AffineTransform& t);
    friend bool operator==(const BeadsElement&, const BeadsElement&) = default;
};

class CEmbBeadParam : public CEmbRecreationParameters {
public:
    std::unique_ptr<libQh4::RecreationParameters> Clone() const override;
    void UpdateBounds(CommonTypes::RectI& bounds) const override;
    void Transform(const Maths::AffineTransform& t) override;
    static void Register();

    // Lines become one single bead per placement; elements of other kinds are dropped.
    void ConvertToSingleBeads();

    CEmbThread thread = MakeSoldierBlue();
    std::vector<BeadsElement> elements;
};

} // namespace QorSoftware::Qh4::RecreationParams
