#pragma once
// The line or area that texts, appliqué and basting are laid on.

#include <list>

#include "Seamio/Framework/OMString.h"
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/AffineTransform.h"

class ifcSDEmbroideryShape {
public:
    // Defined with the shape classes.
    struct ControlPoint_T;
    struct LinePoint_T;
    enum Shape_T : int;

    virtual ~ifcSDEmbroideryShape() = default;
    virtual ifcSDEmbroideryShape* Clone() const = 0;
    virtual void GetAlignment(SD_ALIGNMENT_WIDTH& width, SD_ALIGNMENT_HEIGHT& height, int& gap) const = 0;
    virtual void GetAlignmentFixAngle(bool& fixed, short& angle) const = 0;
    virtual void GetAlignmentGap(int& gap) const = 0;
    virtual void GetAlignmentHeight(SD_ALIGNMENT_HEIGHT& height) const = 0;
    virtual void GetAlignmentSide(SD_ALIGNMENT_SIDE& side) const = 0;
    virtual void GetAlignmentWidth(SD_ALIGNMENT_WIDTH& width) const = 0;
    virtual int GetControlPointAt(int index, ControlPoint_T& point) const = 0;
    virtual void GetControlPoints(std::list<ControlPoint_T>& points) const = 0;
    virtual void GetLine(std::list<LinePoint_T>& line) const = 0;
    virtual void GetLineLength(unsigned int& length) const = 0;
    virtual void GetName(OMString& name) const = 0;
    virtual void GetNodeId(unsigned int& nodeId) const = 0;
    virtual void GetType(Shape_T& type) const = 0;
    virtual void GetUserId(unsigned int& userId) const = 0;
    virtual void SetAlignment(SD_ALIGNMENT_WIDTH width, SD_ALIGNMENT_HEIGHT height, int gap) = 0;
    virtual void SetAlignmentFixAngle(bool fixed, short angle) = 0;
    virtual void SetAlignmentGap(int gap) = 0;
    virtual void SetAlignmentHeight(SD_ALIGNMENT_HEIGHT height) = 0;
    virtual void SetAlignmentSide(SD_ALIGNMENT_SIDE side) = 0;
    virtual void SetAlignmentWidth(SD_ALIGNMENT_WIDTH width) = 0;
    virtual void SetControlPoints(std::list<ControlPoint_T> const& points) = 0;
    virtual void SetLineFragments(int fragments) = 0;
    virtual void SetUserId(unsigned int userId) = 0;
    virtual void Transform(AffineTransform const& transform) = 0;
    virtual int operator==(ifcSDEmbroideryShape const& other) const = 0;
};
