#pragma once
// Every setting of one knockdown (the light fill sewn first on pile fabrics): the way it
// is made, the fabric and fill with the fill object they give, the shape, margin and
// offsets. The knockdown panel keeps one per way and hands it to the document.
#include "CanFileManager/MyObject.h"
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::EmbroideryEditing::Knockdown {

// One contour of a knockdown shape: its points and one kind per point (1 = corner).
struct ShapeContour {
    std::vector<CommonTypes::PointI> points;
    std::vector<int32_t> kinds;
};

class KnockdownProperties {
public:
    enum class FabricType : int32_t { Terrycloth = 0, Fleece = 1 };
    enum class FillType : int32_t { Utility = 0, Decorative = 1 };
    enum class KnockdownType : int32_t { Shape = 0, Trace = 1 };

    KnockdownProperties();
    KnockdownProperties(const KnockdownProperties&) = delete;
    KnockdownProperties& operator=(const KnockdownProperties&) = delete;
    virtual ~KnockdownProperties();

    FabricType GetFabricType() const { return fabricType; }
    FillType GetFillType() const { return fillType; }
    // A changed value re-applies the recommended fill.
    void SetFabricType(FabricType type);
    void SetFillType(FillType type);

    static std::shared_ptr<ShapeListObjects::MyObject> GetRecommendedFillStitch(FabricType fabric, FillType fill);
    // The object becomes the fill and the template is rebuilt; a null object is ignored.
    void ApplyFillOption(std::shared_ptr<ShapeListObjects::MyObject> fill);
    std::shared_ptr<ShapeListObjects::MyObject> GetFillPropertiesCopy() const;
    // The colour change followed by a copy of the fill.
    const ShapeListObjects::CShapeList& GetShapeList() const;

    std::vector<FabricType> GetFabricList() const;
    std::vector<FillType> GetFillListForFabric() const;
    static std::string GetFabricName(FabricType type);
    static std::string GetFillName(FillType type);
    static Qh4::CEmbThread Gold();

    KnockdownType knockdownType = KnockdownType::Shape;
    bool group = true;
    float margin = 0;            // mm
    bool keepProportions = true;
    // First contour outer, further ones inner; 0.1 mm.
    std::unique_ptr<std::vector<ShapeContour>> shapeContours;
    optional<CommonTypes::PointI> referencePoint;
    float traceOffset = 0; // mm; positive grows outward
    bool traceHoles = true;

private:
    struct Impl;
    // Before the constructor's setter calls, so that the first one counts as a change.
    FabricType fabricType = FabricType::Fleece;
    FillType fillType = FillType::Utility;
    std::unique_ptr<Impl> impl;
};

} // namespace QorSoftware::EmbroideryEditing::Knockdown
