#pragma once
// The shape a user draws: control points that a curve makes into a smooth
// line of Bezier pieces or one B-spline, which designs are laid along.
#include <list>

#include "Seamio/Shapes/Curve.h"
#include "Seamio/Shapes/SDE_EmbroideryShapeBase.h"

class ifcSDEmbroideryShapeSegment;

class SDE_EmbroideryShapeCurve : public SDE_EmbroideryShapeBase {
public:
    static constexpr int kDefaultLineFragments = 130;

    SDE_EmbroideryShapeCurve();
    // Behind Clone: the source's curve and type, a new node id, 130 fragments.
    explicit SDE_EmbroideryShapeCurve(SDE_EmbroideryShapeCurve const* source);
    ~SDE_EmbroideryShapeCurve() override;

    // Appends the segment's points (weight 0, connected but for the last
    // point of all) and takes it over; no segment changes nothing.
    void AddSegment(ifcSDEmbroideryShapeSegment* segment) override;
    ifcSDEmbroideryShapeSegment* CreateSegment() override;
    void Recentre() override;

    int Align(bool wrapAround, std::list<Window_T<float>>& windows) override;
    int Align(bool wrapAround, std::vector<Window_T<float>>& windows);
    SDE_EmbroideryShapeCurve* Clone() const override;
    int GetControlPointAt(int index, ControlPoint_T& point) const override;
    void GetControlPoints(std::list<ControlPoint_T>& points) const override;
    void GetCurve(Curve<float>& curve) const override { curve = m_curve; }
    Curve<float> const* GetCurve() const override { return &m_curve; }
    void GetLine(std::list<LinePoint_T>& line) const override;
    void GetType(Shape_T& type) const override { type = m_type; }
    void Mirror(int mirrorY, int mirrorX, float const& cx, float const& cy) override;
    void Rotate(short degrees, float const& cx, float const& cy) override;
    void Scale(float const& sx, float const& sy, float const& cx, float const& cy) override;
    void SetControlPoints(std::list<ControlPoint_T> const& points) override;
    void SetCurve(Curve<float> const& curve) override { m_curve = curve; }
    void SetLineFragments(int fragments) override;
    void SetType(Shape_T type) override { m_type = type; }
    void Transform(AffineTransform const& transform) override;
    void Translate(float const& dx, float const& dy) override;
    // Another kind of shape is refused and nothing changes.
    SDE_IfcEmbroideryShape& operator=(ifcSDEmbroideryShape const& other) override;
    SDE_EmbroideryShapeCurve& operator=(SDE_EmbroideryShapeCurve const& other)
    {
        operator=(static_cast<ifcSDEmbroideryShape const&>(other));
        return *this;
    }
    // Settings only, not the geometry; another kind of shape is unequal.
    int operator==(ifcSDEmbroideryShape const& other) const override;

    int GetLineFragments() const { return m_lineFragments; }

protected:
    float getCurveLength() const override;
    void refreshLine() const override;

private:
    Curve<float>::CURVE_CALCULATION calculation() const;
    void adjustAlignment(Curve<float>::CURVE_ALIGNMENT_HEIGHT& height, Curve<float>::CURVE_ALIGNMENT_WIDTH& width) const;
    static ControlPoint_T fromCurve(Curve<float>::CURVE_CP const& cp);

    // Computed when first read after a change.
    mutable Curve<float> m_curve;
    int m_lineFragments = kDefaultLineFragments;
    Shape_T m_type = SHAPE_TYPE_BSPLINE;
};
