#pragma once
// A drawn outline and a chosen fabric become one appliqué stitch. The geometry is the
// appliqué drawing's: the stitch-object model's drawing object unless tests install a
// stand-in, and this entry point only loads the outline and fabric into it.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/ControlPointFitting.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4Values/EmbStitch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::StitchCreation {

// The operations of the stitch-object model's appliqué drawing that the entry point uses.
class IAppliqueDrawing {
public:
    virtual ~IAppliqueDrawing() = default;
    virtual void SetOutlinePointsCorners(const CommonTypes::PointI* points, const int32_t* types, size_t count) = 0;
    virtual void SetAppliqueOriginFromOutline() = 0;
    virtual void SetPieceMargin(optional<int32_t> margin) = 0; // 0.1 mm; absent cuts with 0
    virtual void SetAplqType(Qh4::AppliqueType type) = 0;
    virtual void SetAplqFabricUUID(const std::string& uuid) = 0;
    virtual void SetAplqSharedImageBytes(const std::shared_ptr<const std::vector<uint8_t>>& bytes) = 0;
    virtual void SetAplqImageType(int32_t imageType) = 0;     // 1 or 2
    virtual void SetAplqFabricRotation(int32_t degrees) = 0; // whole degrees
    virtual void SetAplqTileRenderSize(CommonTypes::SizeF size) = 0;
    virtual void SetAplqRGBForQuickType(uint32_t colour) = 0; // 0x00BBGGRR
    virtual void SetAplqFabricForQuickType(uint8_t texture) = 0;
    virtual optional<Qh4::CEmbStitch> CreateAppliqueStitch(float scaleX, float scaleY,
                                                           Maths::ReduceControlPointsPrecision precision) = 0;
};

using AppliqueDrawingMaker = std::function<std::unique_ptr<IAppliqueDrawing>()>;

// A stand-in for tests; an empty maker goes back to the object model's drawing.
void SetAppliqueDrawingMaker(AppliqueDrawingMaker maker);

// Null when the lists are empty or differ in length, a fabric or picture appliqué has
// no picture bytes, the type is unknown or the drawing
// makes no stitch.
std::unique_ptr<Qh4::CEmbStitch> CreateAppliqueStitches(const std::vector<CommonTypes::PointI>& outline,
                                                        const std::vector<int32_t>& pointTypes,
                                                        const Qh4::AppliqueData& data,
                                                        optional<int32_t> pieceMargin,
                                                        Maths::ReduceControlPointsPrecision precision);

} // namespace QorSoftware::StitchCreation
