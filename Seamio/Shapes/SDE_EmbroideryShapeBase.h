#pragma once
// What every embroidery shape shares: its node id and registration, name,
// user id, the alignment settings that travel with it, and the flag that has
// its computed line made again before it is read.
#include "Seamio/Framework/OMString.h"
#include "Seamio/Shapes/Curve.h"
#include "Seamio/Shapes/SDE_IfcEmbroideryShape.h"
#include "Seamio/Shapes/SDE_IfcNode.h"
#include "Seamio/Shapes/SDE_NodeDB.h"

class ifcSDEmbroideryShapeSegment;

enum ifcSDEmbroideryShape::Shape_T : int {
    SHAPE_TYPE_BEZIER = 1,
    // spirograph figures and fill lines
    SHAPE_TYPE_GENERATED = 2,
    SHAPE_TYPE_BSPLINE = 3
};

class SDE_EmbroideryShapeBase : public SDE_IfcNode, public SDE_IfcEmbroideryShape {
public:
    SDE_EmbroideryShapeBase();
    // A node of its own: a new id, the common settings of the source.
    explicit SDE_EmbroideryShapeBase(SDE_EmbroideryShapeBase const* source);
    SDE_EmbroideryShapeBase(SDE_EmbroideryShapeBase const&) = delete;
    SDE_EmbroideryShapeBase& operator=(SDE_EmbroideryShapeBase const&) = delete;
    ~SDE_EmbroideryShapeBase() override;

    SDE_IfcColourBlock* GetNodeColourBlockIfc() const override { return nullptr; }
    SDE_Design* GetNodeDesignIfc() const override { return nullptr; }
    SDE_IfcEmbroideryShape* GetNodeEmbroideryShapeIfc() const override;
    ifcSDEditSelection* GetNodeSelectionIfc() const override { return nullptr; }

    void GetAlignment(SD_ALIGNMENT_WIDTH& width, SD_ALIGNMENT_HEIGHT& height, int& gap) const override;
    void GetAlignmentFixAngle(bool& fixed, short& angle) const override;
    void GetAlignmentGap(int& gap) const override { gap = alignmentGap; }
    void GetAlignmentHeight(SD_ALIGNMENT_HEIGHT& height) const override { height = alignmentHeight; }
    void GetAlignmentSide(SD_ALIGNMENT_SIDE& side) const override { side = alignmentSide; }
    void GetAlignmentWidth(SD_ALIGNMENT_WIDTH& width) const override { width = alignmentWidth; }
    void GetLineLength(unsigned int& length) const override;
    void GetName(OMString& out) const override { out = name; }
    void GetNodeId(unsigned int& id) const override { id = m_registration.GetId(); }
    void GetUserId(unsigned int& id) const override { id = userId; }
    void SetAlignment(SD_ALIGNMENT_WIDTH width, SD_ALIGNMENT_HEIGHT height, int gap) override;
    void SetAlignmentFixAngle(bool fixed, short angle) override;
    void SetAlignmentGap(int gap) override { alignmentGap = gap; }
    void SetAlignmentHeight(SD_ALIGNMENT_HEIGHT height) override { alignmentHeight = height; }
    void SetAlignmentSide(SD_ALIGNMENT_SIDE side) override { alignmentSide = side; }
    void SetAlignmentWidth(SD_ALIGNMENT_WIDTH width) override { alignmentWidth = width; }
    virtual void SetName(OMString const& text) { name = text; }
    void SetUserId(unsigned int id) override { userId = id; }

    // Building and editing, which only the curve shape offers.
    virtual void AddSegment(ifcSDEmbroideryShapeSegment* segment) = 0;
    virtual ifcSDEmbroideryShapeSegment* CreateSegment() = 0;
    virtual void Recentre() = 0;
    virtual void GetCurve(Curve<float>& curve) const = 0;
    virtual Curve<float> const* GetCurve() const = 0;
    virtual void Mirror(int mirrorY, int mirrorX, float const& cx, float const& cy) = 0;
    virtual void Rotate(short degrees, float const& cx, float const& cy) = 0;
    virtual void Scale(float const& sx, float const& sy, float const& cx, float const& cy) = 0;
    virtual void SetCurve(Curve<float> const& curve) = 0;
    virtual void Translate(float const& dx, float const& dy) = 0;

    // False when every node id was out.
    bool HasNodeId() const { return m_registration.HasId(); }

protected:
    // The length of the computed line.
    virtual float getCurveLength() const = 0;
    // Makes the line again when it is marked.
    virtual void refreshLine() const {}
    // Settings compared and assigned by the shapes of one kind.
    bool sameSettings(SDE_EmbroideryShapeBase const& other) const;
    void copySettings(SDE_EmbroideryShapeBase const& other);
    // Only after the most derived part is complete.
    void registerNode() { m_registration.Register(this); }

    mutable bool lineDirty = true;
    bool fixAngleEnabled = false;
    OMString name;
    short fixAngle = 0;
    SD_ALIGNMENT_HEIGHT alignmentHeight = SD_ALIGNMENT_HEIGHT_CENTRE;
    SD_ALIGNMENT_SIDE alignmentSide = SD_ALIGNMENT_SIDE_0;
    SD_ALIGNMENT_WIDTH alignmentWidth = SD_ALIGNMENT_WIDTH_SPREAD;
    int alignmentGap = 0;
    unsigned int userId = 0;

private:
    SDE_NodeRegistration m_registration;
};
