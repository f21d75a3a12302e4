#pragma once
// The express embroidery of a drawing: its parameters, its result and the slot the
// drawing export installs its conversion into. Empty until installed.
#include "Brushwise/Draw/Node.h"
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::Brushwise {

struct ExpressEmbroideryParams {
    optional<CommonTypes::RectI> drawingArea; // absent: (-1000, -1000, 1000, 1000)
    optional<std::uint32_t> underlayAreaThreadColour; // 0x00RRGGBB; absent: white
    std::function<Qh4::CEmbThread(std::uint8_t red, std::uint8_t green, std::uint8_t blue)> threadMapper;
    std::int32_t method = 0;
    std::int32_t outlineCreationMethod = 0;
    std::int32_t outlineFixedLineType = 2;
    std::uint32_t outlineFixedLineValue = 40;
    std::uint32_t outlineColour = 0xFF0000FF;
    bool makeApplique = false;
    bool appliquePreCut = true;
    std::int16_t appliquePieceMargin = 0;
    bool appliqueMatchPlacementLine = true;
    std::int32_t fabricType = 1;
    std::vector<std::uint8_t> underlayByLayerKind;
    std::vector<std::uint8_t> fillSatinBiasByLayerKind;
};

class IEmbroidery {
public:
    virtual ~IEmbroidery() = default;
    virtual const Qh4::IEmbSubDesign& GetEmbroidery() const = 0;
};

struct ExpressEmbroideryResult {
    std::unique_ptr<IEmbroidery> embroidery;
    std::unique_ptr<ShapeListObjects::CShapeList> shapes;
    optional<std::uint32_t> error;
};

using ExpressEmbroideryFromDrawingFn =
    std::function<ExpressEmbroideryResult(const CNode& drawing, const ExpressEmbroideryParams& params)>;

// Installed by the drawing export's set-up; an empty function clears the slot.
void SetExpressEmbroideryFromDrawing(ExpressEmbroideryFromDrawingFn conversion);
bool HasExpressEmbroideryFromDrawing();
// An empty result while nothing is installed.
ExpressEmbroideryResult MakeExpressEmbroideryFromDrawing(const CNode& drawing, const ExpressEmbroideryParams& params);

} // namespace QorSoftware::Brushwise
