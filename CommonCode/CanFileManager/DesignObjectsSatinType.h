#pragma once
// The satin objects: the satin line (type 16), a border of constant width along an
// open line, and the base of the satin columns, whose column points hold both sides
// as rungs (corner-flag pairs or Bézier triple pairs) beside the emboss lines.
#include "CanFileManager/ObjectViews.h"
#include "CanFileManager/CreateStitches/SatinArea.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/MyObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {

class SSatinArea;

class SSatinLine : public LineObjectT<ObjectTypes::SatinLine, 2> {
public:
    static constexpr uint32_t kDefaultWidth = 40;
    static constexpr uint32_t kDefaultDensity = 4;

    SSatinLine() = default;
    // kUseDefaultValue for the width or the density keeps its default. Points without
    // types throw std::out_of_range.
    SSatinLine(const PointI* points, PointTypeView types, int32_t count, uint32_t width, uint32_t density);
    // The settings (kUseDefaultValue: the default); the line stays.
    void SetDefaults(uint32_t density, uint32_t width);

    bool underlay = true;
    uint32_t density = kDefaultDensity;
    uint32_t width = kDefaultWidth;
    LineEndMiterType mitreFrontType = LineEndMiterType::None;
    uint32_t mitreFrontAngle = 45;
    LineEndMiterType mitreBackType = LineEndMiterType::None;
    uint32_t mitreBackAngle = 45;

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SSatinLine>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> Clone() const override;
    // Schema 2 with the mitred ends, 0 and 1 without.
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

protected:
    // The installed border generator's needle points, ending at the line's last point.
    void StitchLine(ICreateStitchesContext& context, const std::vector<PointI>& scaled) const override;
};

class SContinuousSatinBase : public MyObject {
public:
    SContinuousSatinBase();
    ~SContinuousSatinBase() override;

    // Copies of the points and types, then the corner policy.
    void SetSatinPoints(const PointI* points, PointTypeView types, int32_t count);
    // The smooth points of the two end rungs become corners.
    void EnforceCornerPolicy();

    const PointI* GetPoints() const;
    const ECurvePointType* GetCorners() const;
    const ECurvePointType* GetTypes() const { return GetCorners(); }
    uint32_t GetCount() const;
    MyObjPtsWithCorners& Column() { return *m_column; }
    const MyObjPtsWithCorners& Column() const { return *m_column; }

    // "column" exactly, add or replace: the whole column, without the corner policy.
    bool ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types, int32_t count,
                          EModifyPointGroupOperation operation) override;
    // Removes the rung that holds the point.
    bool DeletePoint(const StrPointIx& path) override;
    // Adds a rung: beside the clicked point's segment in a corner-flag column, before
    // the clicked rung in a Bézier column. The mode is not used.
    bool InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                     EInsertPointMode mode) override;
    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    void EnumPointData(const EnumCallback& callback, const char* group,
                       const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {{7, "column"}}; }
    // The column points only; the column types write their own fields around them.
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    const SelfEmboss* GetSelfEmboss() const override { return m_emboss.get(); }
    SelfEmboss* GetSelfEmboss() override { return m_emboss.get(); }
    const PointI* GetFirstPoint(std::string* path) const override;
    const PointI* GetLastPoint(std::string* path) const override;
    SContinuousSatinBase* GetAsContinuousSatinBase() override { return this; }
    const SContinuousSatinBase* GetAsContinuousSatinBase() const override { return this; }

    // The column as another kind (29, 31, 32, 35: that kind's defaults over the same
    // points and emboss lines), wrapped (37), as a composite area filled with satin
    // along the rungs (30) or as that satin area alone (13); null for its own type
    // and for anything else.
    static std::unique_ptr<MyObject> ConvertBetweenSatinlikeTypes(unsigned target, unsigned option,
                                                                  const SContinuousSatinBase& source);
    std::unique_ptr<SSatinArea> ConvertToSatinArea() const;

protected:
    bool InsertPoint_SContinuousSatinBase_QorBezierCurve(QorSoftware::optional<int32_t> index, const PointI& point);

private:
    bool InsertRung(QorSoftware::optional<int32_t> index, const PointI& point, int32_t type);

    std::unique_ptr<MyObjPtsWithCorners> m_column;
    std::unique_ptr<Private::MyObjMultiLines> m_emboss;
};

namespace SContinuousSatinBaseImpl {

// The pixel of the other side at the place that corresponds to position within
// [rangeStart, rangeEnd] of this side: otherStart + (otherEnd - otherStart) *
// (position - rangeStart) / (rangeEnd - rangeStart), truncated. False for an empty
// range or an index outside the other side's pixels.
bool GetOppositeSidePoint(PointI& out, int32_t position, int32_t rangeStart, int32_t rangeEnd,
                          const std::vector<PointI>& otherPixels, int32_t otherStart, int32_t otherEnd);

// Copies the lines into the emboss lines of a composite area, a column or a satin-like
// wrapper; other targets, and no lines, leave the target as it is.
MyObject& CopyEmbossTo(const SelfEmboss* emboss, MyObject& target);

} // namespace SContinuousSatinBaseImpl

// The satin column (type 29): one continuous satin over the column, widened by the
// compensation, with optional edge-walk and zigzag underlays and density data that
// may carry one thread per marker.
class SContinuousSatin : public SContinuousSatinBase, public IInternalThreads {
public:
    static constexpr ObjectTypes kObjectType = ObjectTypes::ContinuousSatin;
    static constexpr unsigned kSchema = 3;
    static constexpr uint32_t kZigzagUnderlay = 1;
    static constexpr uint32_t kEdgeWalkUnderlay = 2;

    SContinuousSatin();
    ~SContinuousSatin() override;
    void SetDefaults();

    int32_t compensation = 0; // percent of each rung added on either side
    int32_t patternNumber = 0;
    uint32_t flags = 0;
    Properties::FillDensityData2 densityData;

    bool ZigzagUnderlay() const { return (flags & kZigzagUnderlay) != 0; }
    // A copy of the density data, rebuilt by the function, stored marking the object.
    void AdjustDensityData(const std::function<void(Properties::FillDensityData2&)>& rebuild);
    bool EdgeWalkUnderlay() const { return (flags & kEdgeWalkUnderlay) != 0; }

    // The two lines inset from the sides of the scaled column, thinned to every third
    // point without trim points at either end; empty when the column has one rung.
    std::pair<std::vector<PointI>, std::vector<PointI>> GetShrinkLines(std::vector<PointI> scaled,
                                                                       int32_t compensationPercent, int32_t inset,
                                                                       int32_t trim) const;
    bool MakeEdgewalkUnderlay(ICreateStitchesContext& context, const std::vector<PointI>& scaled) const;
    bool MakeZigzagUnderlay(ICreateStitchesContext& context, const std::vector<PointI>& scaled) const;
    // The four values of the oldest schema alone.
    void SerializeWV0(QorSoftware::CBaseArchiver& ar);

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SContinuousSatin>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    ObjectTypes ObjectName() const override { return kObjectType; }
    unsigned ObjectSchema() const override { return kSchema; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    // Schemas 0 to 3; 0 with the older pattern numbers and a single density.
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

    uint32_t GetInternalThreadCount() const override { return densityData.InternalThreadCount(); }
    QorSoftware::optional<QorSoftware::Qh4::CEmbThread> GetInternalThreadAt(uint32_t index) const override
    {
        return densityData.InternalThreadAt(index);
    }
    bool SetInternalThreadAt(uint32_t index, const QorSoftware::Qh4::CEmbThread& thread) override;
};

// Richelieu bars (type 32): narrow satin bars across the column where the bars
// generator (RichelieuBars.h) places them, each with underlays of its own, and travel
// along the column between them.
class SRichelieuBars : public SContinuousSatinBase {
public:
    static constexpr ObjectTypes kObjectType = ObjectTypes::RichelieuBars;
    static constexpr unsigned kSchema = 1;

    SRichelieuBars();
    ~SRichelieuBars() override;

    int32_t satinWidth = 20;
    int32_t satinDensity = 4;
    int32_t type = 0; // 0 spaced by minGapSize, 1 barCount bars, others no bars
    int32_t minGapSize = 60;
    int32_t barCount = 6;
    bool includeFirstLastBar = true;
    bool edgeWalkUnderlay = true;
    bool additionalDZRUnderlay = true;
    bool withLinkStitchUnderlay = true;

    void SetDefaults();

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SRichelieuBars>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    ObjectTypes ObjectName() const override { return kObjectType; }
    unsigned ObjectSchema() const override { return kSchema; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    // Schemas 0 and 1 hold the same payload.
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    // A gap of 0 or less (type 0) and a negative count (type 1) make no bars, as other
    // types do: one stitch at the column's last point.
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

    // One bar from a to b: the underlays this object asks for, then the satin; it
    // ends at b. Nothing for a bar of no length.
    void MakeSatinColumnBar(ICreateStitchesContext& ctx, const PointI& a, const PointI& b, int32_t width,
                            int32_t density) const;
    // A rectangle 4 units inside the bar's ends and (width - 8) / 2 to either side.
    static void MakeEdgeWalkUnderlayForColumnBar(ICreateStitchesContext& ctx, const PointI& a, const PointI& b,
                                                 int32_t width);
    // A straight run a to b and a zigzag of half the amplitude back.
    static void MakeDoulbeZZRForColumnBar(ICreateStitchesContext& ctx, const PointI& a, const PointI& b,
                                          int32_t amplitude);
    // A run along the bar's centre and back with links out to both sides.
    static void MakeDZRwithLinkingStitch(ICreateStitchesContext& ctx, const PointI& a, const PointI& b,
                                         int32_t width, int32_t amplitude);

private:
    // Parallel double zigzag runs spread across a wide bar.
    static void MakeParallelRunsForColumnBar(ICreateStitchesContext& ctx, const PointI& a, const PointI& b,
                                             int32_t width);
    void StitchBars(ICreateStitchesContext& ctx, const std::vector<PointI>& bars, const std::vector<PointI>& travel,
                    const std::vector<int32_t>& counts, const PointI& last) const;
};

// A satin column whose edges are feathered by the feather generator (type 35).
class SFeatheredSatin : public SContinuousSatinBase {
public:
    static constexpr ObjectTypes kObjectType = ObjectTypes::FeatheredSatin;
    static constexpr unsigned kSchema = 1;

    int32_t featherSide = 0; // 0 both sides, 1 and 2 one side
    int32_t stitchLength = 300;
    int32_t density = 15;

    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SFeatheredSatin>(); }
    // The three settings of another feathered satin.
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    ObjectTypes ObjectName() const override { return kObjectType; }
    unsigned ObjectSchema() const override { return kSchema; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    // Schemas 0 and 1, the same payload.
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

// A row of motifs from the motif databases that follow the column's width (type 31).
class STaperedMotifs : public SContinuousSatinBase {
public:
    static constexpr ObjectTypes kObjectType = ObjectTypes::TaperedMotifs;
    static constexpr unsigned kSchema = 1;

    int32_t motifId = 575;
    bool motifReverse = false;
    bool motifMirror = false;
    int32_t createType = 0; // 0 spaced by the gap, 1 a number of motifs, others none
    int32_t minGapSize = 0;
    int32_t motifCount = 6;
    bool proportional = true;
    int32_t stitchLength = 60;
    bool tripleStitch = false;
    bool fitToLine = false;
    int32_t fixedWidth = 150;

    void SetDefaults();
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<STaperedMotifs>(); }
    // The eleven settings of another tapered motifs column.
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    ObjectTypes ObjectName() const override { return kObjectType; }
    unsigned ObjectSchema() const override { return kSchema; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    // Schemas 0 and 1, the same payload.
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    // The motif source's motif laid along the column by the tapered-motifs generator;
    // a single stitch at the last point when there is no motif or nothing fits.
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
};

// A closed shape filled with satin stitches steered by direction lines (type 13).
class SSatinArea : public MyObjectFillCommon, public ISatinAreaDirectionLines, public ISatinPatternView {
public:
    static constexpr ObjectTypes kObjectType = ObjectTypes::SatinArea;
    static constexpr unsigned kSchema = 3;
    static constexpr uint32_t kDefaultStitchLength = 20;
    static constexpr uint32_t kDefaultDensity = 4;

    SSatinArea();
    SSatinArea(const PointI* points, PointTypeView types, int32_t count);
    SSatinArea(const PointI* points, PointTypeView types, int32_t count, uint32_t density, uint32_t patternNumber,
               uint32_t compensation);
    ~SSatinArea() override;

    bool centreLineTravel = true;
    uint32_t stitchLength = kDefaultStitchLength;
    uint32_t density = kDefaultDensity;
    uint32_t compensation = 0;
    uint32_t patternNumber = 0;
    bool zigZagUnderlay = true;
    bool edgeWalkUnderlay = false;

    void SetDefaults();
    const MyObjPtsWithCorners* GetOutline() const;
    void UpdateInternalCurveState();
    CSatinArea_Impl& State() { return *m_state; }
    const CSatinArea_Impl& State() const { return *m_state; }

    void ClearDirectionLines() override;
    // Under a user-drawn line; refused when the lines would no longer lay out.
    bool AddDirectionLine(const PointI& from, const PointI& to) override;
    // Between two outline positions (segment + fraction).
    bool AddDirectionLine(double from, double to);
    QorSoftware::optional<SatinAreaDirectionLine> GetDirectionLine(uint32_t index) const;
    // Pairs each outline point with its mirror counted from the end.
    void GenerateDirectionLinesOnControlPairs();
    bool GenerateDirectionLines() override;
    void GenerateArbitraryDirectionLine() override;
    uint32_t GetSatinPatternNumber() const override { return patternNumber; }

    bool ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types, int32_t count,
                          EModifyPointGroupOperation operation) override;
    bool DeletePointGroup(const StrPointIx& path) override;
    bool DeletePoint(const StrPointIx& path) override;
    bool InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type, EInsertPointMode mode,
                     bool closed) override;
    using MyObjectFillCommon::InsertPoint;
    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    void EnumPointData(const EnumCallback& callback, const char* group,
                       const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    std::vector<ExposedPointGroup> ExposedPoints() const override;
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SSatinArea>(); }
    // The satin settings of another satin area, not its stitch length.
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    ObjectTypes ObjectName() const override { return kObjectType; }
    unsigned ObjectSchema() const override { return kSchema; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    // Schemas 1 to 3; 1 with the older pattern numbers.
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

private:
    void MarkPixelLineAsOld();
    void RecalculateAllLines();

    std::unique_ptr<CSatinArea_Impl> m_state;
};

// A new column of a kind (0 satin column, 1 feathered satin, 2 Richelieu bars, 3
// tapered motifs) with its defaults over copies of the points; null for other kinds.
std::unique_ptr<SContinuousSatinBase> MakeSatinContinuous(const PointI* points, const int32_t* types, int32_t count,
                                                          int32_t kind);

// The satin pattern numbers of the oldest schemas in today's numbering; 0 for numbers
// the table does not know.
uint32_t MapToNewPatternNumber(int64_t oldNumber);

} // namespace ShapeListObjects
