#pragma once
// The nine parametric quilt-block outlines. Each shape turns at most two user lengths
// A and B (0.1 mm units, meaning set by the sub-type) into a width and a height, and
// from these alone derives the closed outline, the two measurement segments and the
// two offsets by which copies of the block tile the plane.
#include "Fundamentals/CommonTypes.h"

#include <vector>

namespace QuiltBlockCreator {

using QorSoftware::CommonTypes::PointI;

// The range every length starts from: 10 mm to 1 m.
inline constexpr int kMinLength = 100;
inline constexpr int kMaxLength = 10000;
// Gap kept between a narrowed bound and the length it depends on.
inline constexpr int kBoundGap = 10;
// Room left before the box of a rotated or offset outline.
inline constexpr int kShapeMargin = 100;
// Corner point type reported by GetCorners.
inline constexpr int kCornerPointType = 1;

class CShape {
public:
    virtual ~CShape() = default;

    virtual void GetDefaults(int& a, int& b) = 0;
    // Lengths outside the shape's bounds are clamped into them first (B before A
    // only for its general range), so no formula sees a negative root or height.
    virtual void SetShape(int a, int b) = 0;
    virtual bool GetLengthABounds(int b, int& min, int& max);
    virtual bool GetLengthBBounds(int a, int& min, int& max);
    virtual void GetPoints(std::vector<PointI>& out) = 0;
    virtual void GetMeasurementPoints(std::vector<PointI>& out);
    virtual void GetOffsets(PointI& first, PointI& second);

    const std::vector<int>& SubTypes() const { return m_subTypes; }
    int SubType() const { return m_subType; }
    // The caption the assistant shows for one of the offered sub-types; empty otherwise.
    const char* SubTypeCaption(int subType) const;
    int Width() const { return m_w; }
    int Height() const { return m_h; }

    void SetType(int subType) { m_subType = subType; }

    static int ShapeMargin() { return kShapeMargin; }
    void GetRotatedPoints(int angle, std::vector<PointI>& outline, std::vector<PointI>* measure);
    static void RotateShape(std::vector<PointI>& points, PointI centre, int angle);
    static void OffsetShape(std::vector<PointI>& points, const PointI* offset);
    void GetCorners(std::vector<int>& types);
    static PointI RotatePoint(PointI p, PointI centre, double s, double c);

protected:
    explicit CShape(std::vector<const char*> captions);
    // Called by each subclass constructor once its vtable is in place.
    void Initialise();
    bool ValidSubType() const { return m_subType >= 0 && m_subType < static_cast<int>(m_subTypes.size()); }
    // Pulls B into the general range, A into its range given B, then B into its range
    // given A. Shapes without B leave it alone.
    void ClampLengths(int& a, int& b, bool usesB);

    std::vector<int> m_subTypes;
    int m_subType = 0;
    int m_w = 0;
    int m_h = 0;
    std::vector<PointI> m_measurementPoints;
    PointI m_firstOffset;
    PointI m_secondOffset;

private:
    std::vector<const char*> m_captions;
};

class CSquare final : public CShape {
public:
    CSquare();
    void GetDefaults(int& a, int& b) override;
    void SetShape(int a, int b) override;
    void GetPoints(std::vector<PointI>& out) override;
};

class CRectangle final : public CShape {
public:
    CRectangle();
    void GetDefaults(int& a, int& b) override;
    void SetShape(int a, int b) override;
    void GetPoints(std::vector<PointI>& out) override;
};

class CDiamond final : public CShape {
public:
    CDiamond();
    void GetDefaults(int& a, int& b) override;
    void SetShape(int a, int b) override;
    bool GetLengthABounds(int b, int& min, int& max) override;
    bool GetLengthBBounds(int a, int& min, int& max) override;
    void GetPoints(std::vector<PointI>& out) override;
};

class CTriangle final : public CShape {
public:
    CTriangle();
    void GetDefaults(int& a, int& b) override;
    void SetShape(int a, int b) override;
    void GetPoints(std::vector<PointI>& out) override;
};

class CIsoscelesTriangle final : public CShape {
public:
    CIsoscelesTriangle();
    void GetDefaults(int& a, int& b) override;
    void SetShape(int a, int b) override;
    bool GetLengthABounds(int b, int& min, int& max) override;
    bool GetLengthBBounds(int a, int& min, int& max) override;
    void GetPoints(std::vector<PointI>& out) override;
};

class CHexagon final : public CShape {
public:
    CHexagon();
    void GetDefaults(int& a, int& b) override;
    void SetShape(int a, int b) override;
    void GetPoints(std::vector<PointI>& out) override;
};

class COctogon final : public CShape {
public:
    COctogon();
    void GetDefaults(int& a, int& b) override;
    void SetShape(int a, int b) override;
    void GetPoints(std::vector<PointI>& out) override;
};

class CParallelogram final : public CShape {
public:
    CParallelogram();
    void GetDefaults(int& a, int& b) override;
    void SetShape(int a, int b) override;
    void GetPoints(std::vector<PointI>& out) override;
};

class CTrapezoid final : public CShape {
public:
    CTrapezoid();
    void GetDefaults(int& a, int& b) override;
    void SetShape(int a, int b) override;
    bool GetLengthABounds(int b, int& min, int& max) override;
    bool GetLengthBBounds(int a, int& min, int& max) override;
    void GetPoints(std::vector<PointI>& out) override;
};

} // namespace QuiltBlockCreator
