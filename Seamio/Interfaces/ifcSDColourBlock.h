#pragma once
// Colour blocks (the stitches a design sews with one thread), their cutwork-needle
// setting, and the embroidery shapes that texts and basting are laid on.
#include <list>

#include "Seamio/Interfaces/ifcSDDesign.h"

class ifcSDCuttingNeedleTechniqueColourBlock;

class ifcSDColourBlock {
public:
    virtual ~ifcSDColourBlock() = default;
    virtual unsigned int AddStitchData(SD_STITCH_DATA data, SD_STITCH_DATA_TYPE encoding) = 0;
    virtual void CalculateStaticWindow() = 0;
    virtual ifcSDColourEffect* CreateColourEffectClone() = 0;
    virtual void CreateThread() = 0;
    virtual ifcSDThread* CreateThreadClone() = 0;
    virtual void DeleteThread() = 0;
    virtual void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) = 0;
    virtual ifcSDCuttingNeedleTechniqueColourBlock* GetCuttingNeedleTechniqueColourBlockIfc() = 0;
    virtual unsigned short GetIndexInDesign(unsigned short option) = 0;
    virtual unsigned short GetNodeId() = 0;
    virtual Coordinate_T<int> GetOffset() = 0;
    virtual void GetParentShapeNodeId(unsigned short& first, unsigned short& second) = 0;
    virtual SD_DESIGN_PROPERTIES GetProperties() = 0;
    virtual SD_STITCH_DATA GetStitchdata(SD_STITCH_DATA_TYPE encoding) = 0;
    virtual ifcSDThread* GetThread() = 0;
    virtual void GetThreadLength(int& length) = 0;
    virtual void GetThreadPortioning(int& portion) = 0;
    virtual void GetUserOptions(SD_DESIGN_OPTIONS& options) = 0;
    virtual int HasColourEffect() const = 0;
    virtual int IsPartOfBasting() const = 0;
    virtual void SerializeColourEffect(unsigned char*& buffer, unsigned int& length) = 0;
    virtual void SetColourEffect(ifcSDColourEffect const* effect) = 0;
    virtual void SetOffset(Coordinate_T<int> const& offset) = 0;
    virtual void SetThread(ifcSDThread const* thread) = 0;
    virtual void SetUserOptions(SD_DESIGN_OPTIONS const& options) = 0;
};

class ifcSDCuttingNeedleTechniqueColourBlock {
public:
    virtual ~ifcSDCuttingNeedleTechniqueColourBlock() = default;
    virtual void GetType(SD_CUTTING_NEEDLE_TECHNIQUE_TYPE& type) const = 0;
};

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
