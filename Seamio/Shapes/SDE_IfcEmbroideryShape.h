#pragma once
// The library's face of an embroidery shape beyond the public one: laying
// windows along its line, taking over another shape and its kind.
#include <list>

#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Interfaces/ifcSDEmbroideryShape.h"

class SDE_IfcEmbroideryShape : public ifcSDEmbroideryShape {
public:
    // Answers of Align.
    static constexpr int kAlignFits = 0;
    static constexpr int kAlignLineTooShort = -1;
    static constexpr int kAlignInvalid = -2;
    static constexpr int kAlignUnsupported = -3;

    SDE_IfcEmbroideryShape* Clone() const override = 0;
    // Rewrites each window's centre and angle so that it lies on the line by
    // the width and height alignment and the gap, keeping its size.
    virtual int Align(bool reserved, std::list<Window_T<float>>& windows) = 0;
    // Becomes a copy of the other shape.
    virtual SDE_IfcEmbroideryShape& operator=(ifcSDEmbroideryShape const& other) = 0;
    virtual void SetType(Shape_T type) = 0;
};
