#pragma once
// The objects that sew along an open typed point line: running (or cutwork), double,
// double with zigzag return, triple and motif lines. Each keeps its line in one
// point store, in the program curve or the Bézier form.
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/MyObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {

// The shared state and point operations of the line objects; the group is "outline".
class LineObjectBase : public MyObject {
public:
    LineObjectBase();
    // Copies of count points and types; a program curve line gets corner end points.
    LineObjectBase(const PointI* points, PointTypeView types, int32_t count);
    ~LineObjectBase() override;

    const PointI* GetPoints() const;
    const ECurvePointType* GetCorners() const;
    uint32_t GetCount() const;
    MyObjPtsWithCorners& Store() { return *m_points; }
    const MyObjPtsWithCorners& Store() const { return *m_points; }

    bool ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types, int32_t count,
                          EModifyPointGroupOperation operation) override;
    bool DeletePointGroup(const StrPointIx& path) override;
    bool DeletePoint(const StrPointIx& path) override;
    bool InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                     EInsertPointMode mode) override;
    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    void EnumPointData(const EnumCallback& callback, const char* group, const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {{7, "outline"}}; }
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    const PointI* GetFirstPoint(std::string* path) const override;
    const PointI* GetLastPoint(std::string* path) const override;
    // Clean, cleared buffer, pushed; the scaled points go to StitchLine when there are any.
    void CreateStitches(ICreateStitchesContext& context) const override;

protected:
    virtual void StitchLine(ICreateStitchesContext& context, const std::vector<PointI>& scaled) const = 0;
    // Sewn lines: needle down at the start, then the generator's run.
    void StitchRun(ICreateStitchesContext& context, const std::vector<PointI>& scaled, uint32_t stitchLength,
                   ERunType type, DoubleParams params) const;
    // Empties the store, then reads it.
    void ReadPoints(QorSoftware::CBaseArchiver& ar);
    // The body and description of lines whose only setting is the stitch length
    // (readable schemas 1 and 2).
    void SerializeLengthAndPoints(QorSoftware::CBaseArchiver& ar, SchemaTriple schema, uint32_t& stitchLength);
    void DescribeLengthLine(IKeyValueTreeWriter& writer, const char* name, uint32_t stitchLength) const;

private:
    std::unique_ptr<MyObjPtsWithCorners> m_points;
};

template <ObjectTypes N, unsigned V>
class LineObjectT : public LineObjectBase {
public:
    static constexpr ObjectTypes kObjectType = N;
    static constexpr unsigned kSchema = V;
    using LineObjectBase::LineObjectBase;
    ObjectTypes ObjectName() const override { return N; }
    unsigned ObjectSchema() const override { return V; }
};

class SRunningStitch : public LineObjectT<ObjectTypes::RunningStitch, 3> {
public:
    SRunningStitch() = default;
    SRunningStitch(const PointI* points, PointTypeView types, int32_t count,
                   QorSoftware::optional<uint32_t> length = {});

    uint32_t stitchLength = 20;
    bool isCutworkNeedle = false;
    bool cutworkLeaveTabs = true;
    int32_t cutworkType = 0; // 0 two needles, others four
    int32_t cutworkTabDistance = 300;

    static bool DeleteOutlineImpl(MyObjPtsWithCorners* store, const std::string& name);

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SRunningStitch>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

protected:
    void StitchLine(ICreateStitchesContext& context, const std::vector<PointI>& scaled) const override;

private:
    void StitchCutwork(ICreateStitchesContext& context, const std::vector<PointI>& scaled) const;
};

// Needle lists 1 to 4 of a cutwork cut path: type 0 cuts with needles 1 and 2 over
// the whole path, other types give each point to the needles of its direction.
std::vector<std::vector<PointI>> CutworkNeedleLists(const std::vector<PointI>& path, int32_t cutworkType);

class SDoubleStitch : public LineObjectT<ObjectTypes::DoubleStitch, 2> {
public:
    SDoubleStitch() = default;
    SDoubleStitch(const PointI* points, PointTypeView types, int32_t count,
                  QorSoftware::optional<uint32_t> length = {});

    uint32_t stitchLength = 20;

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SDoubleStitch>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

protected:
    void StitchLine(ICreateStitchesContext& context, const std::vector<PointI>& scaled) const override;
};

class SDoubleStitchZZR : public SDoubleStitch {
public:
    static constexpr ObjectTypes kObjectType = ObjectTypes::DoubleStitchZZR;
    static constexpr unsigned kSchema = 1;

    SDoubleStitchZZR() = default;
    SDoubleStitchZZR(const PointI* points, PointTypeView types, int32_t count) : SDoubleStitch(points, types, count) {}
    void SetDefaults();

    uint32_t zigzagWidth = 6;
    uint32_t isLinkingStitch = 1; // a flag kept in its whole 32-bit field

    ObjectTypes ObjectName() const override { return kObjectType; }
    unsigned ObjectSchema() const override { return kSchema; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SDoubleStitchZZR>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

protected:
    void StitchLine(ICreateStitchesContext& context, const std::vector<PointI>& scaled) const override;
};

class STripleStitch : public LineObjectT<ObjectTypes::TripleStitch, 2> {
public:
    STripleStitch() = default;
    STripleStitch(const PointI* points, PointTypeView types, int32_t count,
                  QorSoftware::optional<uint32_t> length = {});

    uint32_t stitchLength = 20;

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<STripleStitch>(); }
    void CopyProperties(const MyObject* other) override;
    // The points go in one by one through InsertPoint, so their types stay.
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

protected:
    void StitchLine(ICreateStitchesContext& context, const std::vector<PointI>& scaled) const override;
};

enum class LineEndMiterType : uint8_t { None = 0, Kind1 = 1, Kind2 = 2, Kind3 = 3 };
// What a line generator does at a mitred end: setting 1 cuts the A rail, 2 makes a
// point, 3 cuts the B rail; any other setting is a plain end.
enum class LineEndMiterTypeImpl : int32_t { None = 0, CutB = 1, Pointed = 2, CutA = 3 };

namespace MotifParameters {
// The motif settings of one motif row, as objects and the digitizing parameters keep
// them; Serialize writes the stored form (u32 id, width, height and a flag byte).
struct MotifParams {
    uint32_t motifId = 575;
    uint32_t motifWidth = 5;
    uint32_t motifHeight = 80;
    bool reverse = false;
    bool mirror = false;

    void Serialize(QorSoftware::CBaseArchiver& ar);
};

struct MotifLineParams : MotifParams {
    uint32_t minimumGap = 0;
    bool fitToLine = false;
    uint32_t motifStitchType = 0; // 0 running stitch between the motifs, else triple
    uint32_t stitchLength = 60;
    bool kern = false;

    // The motif form, then the stitch length, a flag byte, the gap and the stitch
    // type widened to 64 bits: 30 bytes.
    void Serialize(QorSoftware::CBaseArchiver& ar);
};
} // namespace MotifParameters

class SMotifLine : public LineObjectT<ObjectTypes::MotifLine, 2> {
public:
    SMotifLine() = default;
    SMotifLine(const PointI* points, PointTypeView types, int32_t count) : LineObjectT(points, types, count) {}
    // Settings from motifWidth to kerning; the points stay.
    void SetDefaults();

    uint32_t motifWidth = 80;
    uint32_t motifHeight = 80;
    int32_t minimumGap = 0;
    bool fitToLine = false;
    bool isSingleRun = true;
    uint32_t stitchLength = 60;
    int32_t motifId = 575;
    bool reverse = false;
    bool mirror = false;
    bool kerning = false;
    LineEndMiterType mitreFrontType = LineEndMiterType::None;
    uint32_t mitreFrontAngle = 45;
    LineEndMiterType mitreBackType = LineEndMiterType::None;
    uint32_t mitreBackAngle = 45;

    bool FitSpacing() const { return m_fitSpacing; }
    void SetParameters(const MotifParameters::MotifLineParams& params);
    void GetParameters(MotifParameters::MotifLineParams& params) const;

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SMotifLine>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> Clone() const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

protected:
    void StitchLine(ICreateStitchesContext& context, const std::vector<PointI>& scaled) const override;

private:
    bool m_fitSpacing = true; // handed to the motif generator; neither stored nor described
};

// A new object of the target line type from the points; no settings carried over.
// Areas (30) answer null until the composite area exists.
std::unique_ptr<MyObject> ConvertBetweenLineTypes(unsigned target, const PointI* points, const int32_t* types,
                                                  int32_t count, const MyObject* source);

// The curve handling the satin line asks of the context: always 0.
MotifRun::EQorCurveHandling CurveHandlingFromAreaDivivirion(const ICreateStitchesContext& context);

} // namespace ShapeListObjects
