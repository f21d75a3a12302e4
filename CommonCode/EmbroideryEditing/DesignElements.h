#pragma once
// The design-element operations other parts of the engine call. The element model
// of the embroidery editor implements them.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::EmbroideryEditing {

class IBaseElement {
public:
    virtual ~IBaseElement() = default;
};

// An element that can be resized; reached from an IBaseElement by a checked cast.
class IResizableDesignElement : public virtual IBaseElement {
public:
    // Scales by the two factors about the point; EndScaleOp finishes the operation.
    virtual void ScaleOperation(CommonTypes::PointF origin, float xFactor, float yFactor) = 0;
    virtual void EndScaleOp() = 0;
};

class CElementsContainer {
public:
    virtual ~CElementsContainer() = default;
    virtual uint64_t GetCount() const = 0;
    virtual std::shared_ptr<IBaseElement> GetAt(uint64_t index) const = 0;
};

class CDesignElementList : public CElementsContainer {
public:
    // The displayed stitches of all elements, in design units (0.1 mm).
    virtual CommonTypes::RectI GetDisplayStitchesRectangle(bool selectedOnly) const = 0;
};

} // namespace QorSoftware::EmbroideryEditing
