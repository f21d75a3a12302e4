/*
 * Holds the settings of two crosshatch fills on top of the shape they inherit from
 * MyObjectFillCommon, and plugs both into the common object interface for copying, storing,
 * converting, stitching and visiting. The straight fill keeps its settings as public fields. The
 * curved fill keeps its crosshatch settings in a separately allocated CurvedCrosshatchParams
 * reached through accessors, and its motif line settings as public fields.
 * CalculateCurveRadiusPoints turns an outline, two angles and four radii into guide segments,
 * handle points and offsets, and the curved fill also overrides the point enumeration and point
 * setting calls.
 */
#pragma once
// The straight crosshatch fill (type 33) and the curved crosshatch fill (type 42).
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/LineObjects.h"

#include <array>
#include <cstdint>
#include <memory>

namespace ShapeListObjects {

class SCrosshatchFill : public MyObjectFillCommon {
public:
    // The same value that the factory registers this class under, so an object created by id
    // reports that id from ObjectName.
    static constexpr ObjectTypes kObjectType = ObjectTypes::CrosshatchFill;
    // ObjectSchema returns this. A change to the layout that Serialize writes needs a new number
    // here, so that a reader can tell the layouts apart.
    static constexpr unsigned kSchema = 1;

    SCrosshatchFill();
    SCrosshatchFill(const PointI* points, PointTypeView types, int32_t count);
    ~SCrosshatchFill() override;

    uint32_t gap = 50;
    // Signed because -1 is a marker and not an angle. The defaults differ by 90, so the two
    // families cross at right angles.
    int32_t angles[2] = {60, 150}; // angles[1] -1: one family of lines
    int32_t stitchLengthEdge = 20;  // travel along the outline; not stored
    uint32_t stitchLengthInner = 20;
    uint32_t zigzagWidth = 6;
    uint32_t stitchType = 0; // 0 running, 1 double, 2 double zigzag, 3 triple

    void SetDefaults();
    // 0 square, 1 diamond, 2 parallel, 3 entered angles.
    int32_t DetermineAngleType() const;

    // Gives a new object with default settings and takes nothing from this one. Clone is the call
    // that makes a copy.
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SCrosshatchFill>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    ObjectTypes ObjectName() const override { return kObjectType; }
    unsigned ObjectSchema() const override { return kSchema; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    // The body is repeated in each class on purpose: *this has the static type of the class it
    // stands in, so the visitor sees the concrete fill and not its base.
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

private:
    void StitchShapeImpl(ICreateStitchesContext& context) const;
};

// Values 0 to 3 mean the same as in SCrosshatchFill::stitchType. Motif exists only here and brings
// the motif line settings of SCurvedCrosshatchFill into use.
enum class ECurvedCrosshatchFillType : uint32_t { Running = 0, Double = 1, DoubleZigzag = 2, Triple = 3, Motif = 4 };

struct CurvedCrosshatchParams {
    uint32_t spacing = 50;
    // Index 0 to 3 here is CurveRadius1 to CurveRadius4 in the accessors, so the names run one
    // ahead of the index.
    float curveRadius[4] = {0.5f, 0.5f, 0.5f, 0.5f}; // -1 to 1
    int32_t angle1 = 45;
    int32_t angle2 = 135; // -1: one family of lines
    PointI curveRadiusPoints[4] = {};
    uint32_t innerStitchLength = 20;
    ECurvedCrosshatchFillType stitchType = ECurvedCrosshatchFillType::Running;
};

// The four guide segments of the curve radii on an outline, the handle points and
// generator offsets the radii give on them.
struct CurveRadiusGuides {
    std::array<std::pair<PointI, PointI>, 4> segments;
    std::array<PointI, 4> handles;
    std::array<int32_t, 4> offsets;
};
// The array parameter is really a pointer, so the compiler does not check its size: the caller
// must pass at least four radii.
CurveRadiusGuides CalculateCurveRadiusPoints(const std::vector<PointI>& outline, int32_t angle1, int32_t angle2,
                                             const float radii[4]);

class SCurvedCrosshatchFill : public MyObjectFillCommon {
public:
    static constexpr ObjectTypes kObjectType = ObjectTypes::CurvedCrosshatchFill;
    static constexpr unsigned kSchema = 1;

    SCurvedCrosshatchFill();
    SCurvedCrosshatchFill(const PointI* points, PointTypeView types, int32_t count);
    ~SCurvedCrosshatchFill() override;

    // The motif line settings, used with stitch type 4.
    bool isSingleRun = true;
    uint32_t motifWidth = 80;
    uint32_t motifHeight = 80;
    uint32_t minimumGap = 0;
    bool fitToLine = false;
    uint32_t motifId = 575;
    bool reverse = false;
    bool mirror = false;
    bool kerning = false;

    void SetDefaults();
    int32_t DetermineAngleType() const;

    uint32_t GetSpacing() const { return m_params->spacing; }
    void SetSpacing(uint32_t v) { m_params->spacing = v; }
    float GetCurveRadius1() const { return m_params->curveRadius[0]; }
    float GetCurveRadius2() const { return m_params->curveRadius[1]; }
    float GetCurveRadius3() const { return m_params->curveRadius[2]; }
    float GetCurveRadius4() const { return m_params->curveRadius[3]; }
    // The setters store the value as given, so the caller keeps it within -1 to 1.
    void SetCurveRadius1(float v) { m_params->curveRadius[0] = v; }
    void SetCurveRadius2(float v) { m_params->curveRadius[1] = v; }
    void SetCurveRadius3(float v) { m_params->curveRadius[2] = v; }
    void SetCurveRadius4(float v) { m_params->curveRadius[3] = v; }
    int32_t GetAngle1() const { return m_params->angle1; }
    void SetAngle1(int32_t v) { m_params->angle1 = v; }
    int32_t GetAngle2() const { return m_params->angle2; }
    void SetAngle2(int32_t v) { m_params->angle2 = v; }
    uint32_t GetInnerStitchLength() const { return m_params->innerStitchLength; }
    void SetInnerStitchLength(uint32_t v) { m_params->innerStitchLength = v; }
    ECurvedCrosshatchFillType GetStitchType() const { return m_params->stitchType; }
    void SetStitchType(ECurvedCrosshatchFillType v) { m_params->stitchType = v; }
    // A read-only view into this object, valid only while the object lives.
    const CurvedCrosshatchParams& Params() const { return *m_params; }

    // Overriding one overload hides the others of that name, which is why the using declaration
    // below brings them back.
    void EnumPointData(const EnumCallback& callback, const char* group,
                       const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    std::vector<ExposedPointGroup> ExposedPoints() const override;
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SCurvedCrosshatchFill>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    ObjectTypes ObjectName() const override { return kObjectType; }
    unsigned ObjectSchema() const override { return kSchema; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

private:
    // The accessors dereference this without a check, so a constructor must allocate it before any
    // of them runs, and it must stay set. A unique_ptr also rules out memberwise copying, so
    // copying the settings means copying the struct's contents.
    std::unique_ptr<CurvedCrosshatchParams> m_params;
};

} // namespace ShapeListObjects
