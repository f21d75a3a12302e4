#pragma once
// A stand-in for the stitch-object model's appliqué drawing that takes every setting and
// ignores it; tests derive from it and make the stitch they need.
#include "StitchCreation/Applique/CreateAppliqueStitches.h"

namespace QorSoftware::StitchCreation::Testing {

class NullAppliqueDrawing : public IAppliqueDrawing {
public:
    void SetOutlinePointsCorners(const CommonTypes::PointI*, const int32_t*, size_t) override {}
    void SetAppliqueOriginFromOutline() override {}
    void SetPieceMargin(optional<int32_t>) override {}
    void SetAplqType(Qh4::AppliqueType) override {}
    void SetAplqFabricUUID(const std::string&) override {}
    void SetAplqSharedImageBytes(const std::shared_ptr<const std::vector<uint8_t>>&) override {}
    void SetAplqImageType(int32_t) override {}
    void SetAplqFabricRotation(int32_t) override {}
    void SetAplqTileRenderSize(CommonTypes::SizeF) override {}
    void SetAplqRGBForQuickType(uint32_t) override {}
    void SetAplqFabricForQuickType(uint8_t) override {}
    optional<Qh4::CEmbStitch> CreateAppliqueStitch(float, float, Maths::ReduceControlPointsPrecision) override
    {
        return {};
    }
};

} // namespace QorSoftware::StitchCreation::Testing
