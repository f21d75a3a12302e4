#pragma once
// The line or area that texts, appliqué and basting are laid on.

#include <list>

#include "Seamio/Framework/OMString.h"
#include "Seamio/Interfaces/SDTypes.h"
#include "Seamio/Services/AffineTransform.h"
#include "Seamio/Services/VFIXED.h"

class ifcSDEmbroideryShape {
public:
    // A point the shape's line is made from, in design units. endPoint marks
    // the first point of a segment and the last point of every part; connected
    // is 0 on the last point of a segment (a jump follows).
    struct ControlPoint_T {
        int x = 0;
        int y = 0;
        VFIXED parameter;
        unsigned char endPoint = 0;
        unsigned char connected = 0;
        unsigned char closed = 0;
    };
    // A point of the computed line; connected is false where the line is
    // interrupted after the point.
    struct LinePoint_T {
        int x = 0;
        int y = 0;
        bool connected = true;
    };
    // Defined with the shape classes.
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

// Placement of windows along a shape's line.
enum SD_ALIGNMENT_WIDTH : int {
    // spread over the whole line
    SD_ALIGNMENT_WIDTH_SPREAD = 0,
    // from the start forward
    SD_ALIGNMENT_WIDTH_START = 1,
    // no placement
    SD_ALIGNMENT_WIDTH_NONE = 2,
    // from the end backward
    SD_ALIGNMENT_WIDTH_END = 3
};

// Which edge of a window lies on the line.
enum SD_ALIGNMENT_HEIGHT : int { SD_ALIGNMENT_HEIGHT_BOTTOM = 0, SD_ALIGNMENT_HEIGHT_CENTRE = 1, SD_ALIGNMENT_HEIGHT_TOP = 2 };
