#pragma once
// The objects that survive from the first object model: the straight column of four
// points, the curved column and the two curved feathers of eight points, the satin
// ring of three points and the running ring of two. They are read, described, edited
// point by point and stitched, and the columns and feathers convert themselves into
// the current column types.
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/MyObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {

// The point operations of the legacy types that own a point list, held in rungs
// (0, 1), (2, 3), ... of N points; the group is "column". A damaged list of fewer
// than N points is neither enumerated nor stitched.
template <ObjectTypes Id, uint32_t N>
class LegacyPointListT : public MyObjectT<Id, 0> {
public:
    static constexpr uint32_t kPointCount = N;

    LegacyPointListT() : m_points(std::make_unique<MyObjPts>()) {}
    LegacyPointListT(const PointI* points, int32_t count);
    ~LegacyPointListT() override = default;

    // The first point; the point (0, 0) is appended first to an empty list.
    const PointI* GetPoints() const;
    uint32_t GetCount() const { return uint32_t(m_points->points.size()); }
    MyObjPts& Points() { return *m_points; }
    const MyObjPts& Points() const { return *m_points; }

    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    void EnumPointData(const MyObject::EnumCallback& callback, const char* group,
                       const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {{N == 4 ? 3u : 4u, "column"}}; }
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    const PointI* GetFirstPoint(std::string* path) const override;
    const PointI* GetLastPoint(std::string* path) const override;

protected:
    // The first N points scaled by the context, false when the list is short.
    bool ScaledPoints(const ICreateStitchesContext& context, PointI (&out)[N]) const;
    // Read schema 0 only: the settings (written or read by the callback), then the list.
    void SerializeBody(QorSoftware::CBaseArchiver& ar, SchemaTriple schema, const std::function<void()>& settings);

private:
    std::unique_ptr<MyObjPts> m_points;
};

class _Legacy_SColumnStitch : public LegacyPointListT<ObjectTypes::LegacyColumnStitch, 4> {
public:
    _Legacy_SColumnStitch() = default;
    // kUseDefaultValue for a setting stands for its default.
    _Legacy_SColumnStitch(const PointI (&points)[4], uint32_t density, uint32_t patternNumber, uint32_t compensation);
    _Legacy_SColumnStitch(uint32_t density, uint32_t patternNumber, uint32_t compensation);
    void SetDefaults(uint32_t density, uint32_t patternNumber, uint32_t compensation);

    uint32_t density = 4;
    uint32_t compensation = 0;
    uint32_t patternNumber = 0;

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<_Legacy_SColumnStitch>(); }
    void CopyProperties(const MyObject* other) override;
    // Satin columns (29) and their wrappers (37), from exactly four points.
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    // The points are copied only when there are exactly four.
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

class _Legacy_SCurvedColumn : public LegacyPointListT<ObjectTypes::LegacyCurvedColumn, 8> {
public:
    _Legacy_SCurvedColumn() = default;
    _Legacy_SCurvedColumn(const PointI* points, uint32_t density, uint32_t patternNumber, uint32_t compensation,
                          int32_t count);

    uint32_t density = 4;
    uint32_t compensation = 0;
    uint32_t patternNumber = 0;

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<_Legacy_SCurvedColumn>(); }
    void CopyProperties(const MyObject* other) override;
    // Feathers (14, 17) from any list; satin columns (29, 37) from exactly eight points,
    // with option bit 0 the sides smoothed into cardinal curves.
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

class _Legacy_SCurvedFeather : public LegacyPointListT<ObjectTypes::LegacyCurvedFeather, 8> {
public:
    _Legacy_SCurvedFeather() = default;
    _Legacy_SCurvedFeather(const PointI* points, uint32_t density, uint32_t stitchLength, int32_t count);

    uint32_t density = 4;
    uint32_t stitchLength = 30;

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<_Legacy_SCurvedFeather>(); }
    void CopyProperties(const MyObject* other) override;
    // The feathered satin's wrapper (37) from exactly eight points; the one-sided
    // feather (17) and the curved column (12) from any list.
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

class _Legacy_SCurvedFeatherOneSide : public LegacyPointListT<ObjectTypes::LegacyCurvedFeatherOneSide, 8> {
public:
    _Legacy_SCurvedFeatherOneSide() = default;
    _Legacy_SCurvedFeatherOneSide(const PointI* points, uint32_t density, uint32_t stitchLength, int32_t side,
                                  int32_t count);

    int32_t side = 0;
    uint32_t density = 4;
    uint32_t stitchLength = 30;

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<_Legacy_SCurvedFeatherOneSide>(); }
    void CopyProperties(const MyObject* other) override;
    // As the curved feather, with the wrapped satin's side taken from side and the
    // first rung's direction.
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

// The satin ring: enumerated and addressed as "circle" in the order p1, p2, p0.
class _Legacy_SCircleColumn : public MyObjectT<ObjectTypes::LegacyCircleColumn, 0> {
public:
    _Legacy_SCircleColumn() = default;
    // kUseDefaultValue for a setting stands for its default.
    _Legacy_SCircleColumn(PointI p0, PointI p1, PointI p2, uint32_t density, uint32_t patternNumber,
                          uint32_t compensation);
    _Legacy_SCircleColumn(uint32_t density, uint32_t patternNumber, uint32_t compensation);
    void SetDefaults(uint32_t density, uint32_t patternNumber, uint32_t compensation);

    uint32_t density = 4;
    uint32_t compensation = 0;
    uint32_t patternNumber = 0;
    PointI p0, p1, p2;

    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    void EnumPointData(const EnumCallback& callback, const char* group, const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {{2, "circle"}}; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<_Legacy_SCircleColumn>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    const PointI* GetFirstPoint(std::string* path) const override;
    const PointI* GetLastPoint(std::string* path) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

// The running ring: enumerated and addressed as "circle" in the order p1, p0.
class _Legacy_SCircleStitch : public MyObjectT<ObjectTypes::LegacyCircleStitch, 1> {
public:
    _Legacy_SCircleStitch() = default;
    _Legacy_SCircleStitch(PointI p0, PointI p1, uint32_t stitchLength);

    uint32_t stitchLength = 20;
    PointI p0, p1;

    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    void EnumPointData(const EnumCallback& callback, const char* group, const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {{1, "circle"}}; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<_Legacy_SCircleStitch>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    const PointI* GetFirstPoint(std::string* path) const override;
    const PointI* GetLastPoint(std::string* path) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

} // namespace ShapeListObjects
