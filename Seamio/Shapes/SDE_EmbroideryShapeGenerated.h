#pragma once
// Shapes whose line the library generates from a few settings (spirograph
// figures, fill lines): read-only, not cloned, their control points the two
// ends of the line; every edit reports that it is not supported.
#include <list>

#include "Seamio/Shapes/SDE_EmbroideryShapeBase.h"

class SDE_EmbroideryShapeGenerated : public SDE_EmbroideryShapeBase {
public:
    explicit SDE_EmbroideryShapeGenerated(const char* source) : m_source(source) {}

    void GetType(Shape_T& type) const override { type = SHAPE_TYPE_GENERATED; }
    void GetLine(std::list<LinePoint_T>& line) const override;
    void GetControlPoints(std::list<ControlPoint_T>& points) const override;
    int GetControlPointAt(int index, ControlPoint_T& point) const override;
    SDE_IfcEmbroideryShape& operator=(ifcSDEmbroideryShape const&) override { return *this; }
    void Transform(AffineTransform const& transform) override;

    void SetType(Shape_T) override { notSupported("SetType"); }
    void SetLineFragments(int) override { notSupported("SetLineFragments"); }
    void SetCurve(Curve<float> const&) override { notSupported("SetCurve"); }
    void SetControlPoints(std::list<ControlPoint_T> const&) override { notSupported("SetControlPoints"); }
    void Scale(float const&, float const&, float const&, float const&) override { notSupported("Scale"); }
    void Rotate(short, float const&, float const&) override { notSupported("Rotate"); }
    void Recentre() override { notSupported("Recentre"); }
    void Mirror(int, int, float const&, float const&) override { notSupported("Mirror"); }
    void Translate(float const&, float const&) override { notSupported("Translate"); }
    void GetCurve(Curve<float>&) const override { notSupported("GetCurve"); }
    Curve<float> const* GetCurve() const override;
    ifcSDEmbroideryShapeSegment* CreateSegment() override;
    // The segment stays the caller's.
    void AddSegment(ifcSDEmbroideryShapeSegment*) override { notSupported("AddSegment"); }
    SDE_IfcEmbroideryShape* Clone() const override;
    int Align(bool, std::list<Window_T<float>>&) override;
    int operator==(ifcSDEmbroideryShape const&) const override;

protected:
    // The generated points in order, after the line was made.
    virtual void getCurveCoordinates(std::list<ControlPoint_T>& points) const = 0;
    void notSupported(const char* operation) const;

private:
    const char* m_source;
};
