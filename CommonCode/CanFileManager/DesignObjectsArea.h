#pragma once
// The composite area (type 30): a fill part that holds the shape and the fill
// settings, a line part that is only the template of the border along the shape's
// contours, emboss lines and the appliqué steps in front of them. It stitches by
// breaking itself apart into primitives (DesignObjectsAreaBreakApart.h).
#include "CanFileManager/AppliqueTilePoint.h"
#include "CanFileManager/AppliqueVodData.h"
#include "CanFileManager/MyObjectWithHoles.h"
#include "CanFileManager/ObjectViews.h"
#include "Qh4Values/EmbThread.h"
#include "StitchList/ColourData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ShapeListObjects {

class SArea_TmpObjs;

// An appliqué piece margin as the settings sheets hand it over: tenths of a millimetre
// and whether the piece follows the placement line.
struct AppliquePieceMarginEx {
    int16_t margin = 0;
    bool matchPlacementLine = false;
};

// The stitches of one primitive of the last stitching inside the area's buffer.
struct SAreaPartStitchRange {
    int32_t first = 0;
    int32_t end = 0; // exclusive
    int32_t hasFirstPoint = 0;
    PointI firstPoint{0, 0};
};

class SArea : public MyObjectT<ObjectTypes::Area, 4>,
              public IInternalThreads,
              public IAreaPartsView,
              public IAreaBreakApartView,
              public IAreaAppliqueSettingsView {
public:
    // 0 none; 1 to 4 the appliqué sequences in front of the area's parts.
    enum AppliqueMethod : uint8_t { None = 0, PlaceCutAfter = 1, PlaceOnLine = 2, TackDownCut = 3, CutHole = 4 };
    static constexpr int16_t kDefaultPieceMargin = 10;

    SArea();
    SArea(std::unique_ptr<MyObjectWithHoles> fill, bool hasFill, std::unique_ptr<MyObject> line, bool hasLine);
    ~SArea() override;

    // A border-only area along the points with a copy of the line as its template;
    // null when the line cannot be copied.
    static std::unique_ptr<SArea> CreateFromLineType(const MyObject& line, const PointI* points, const int32_t* types,
                                                     int32_t count);

    bool hasLine = true;
    bool hasFill = true;
    uint8_t appliqueMethod = None;
    bool hasColourForLine = false;
    bool closeStitchingLines = true;
    int16_t appliquePieceMargin = kDefaultPieceMargin;
    bool appliqueMatchPlacementLine = false;

    bool HasFill() const override { return hasFill; }
    bool HasLine() const override { return hasLine; }
    const MyObject* GetFillObject() const override { return m_fill.get(); }
    const MyObject* GetLineObject() const override { return m_line.get(); }
    uint8_t GetAppliqueMethod() const override { return appliqueMethod; }
    MyObjectWithHoles* FillPart() const { return m_fill.get(); }
    MyObject* LinePart() const { return m_line.get(); }
    void SetFillPart(std::unique_ptr<MyObjectWithHoles> fill) { m_fill = std::move(fill); }
    void SetLinePart(std::unique_ptr<MyObject> line) { m_line = std::move(line); }
    AppliqueVodData& Applique() { return *m_applique; }
    const AppliqueVodData& Applique() const { return *m_applique; }
    void SetAplqType(AppliqueType type) { m_applique->appliqueType = type; }
    const std::vector<SAreaPartStitchRange>& PartStitchRanges() const { return m_ranges; }
    // Stitching sets these; a caller that fills the stitch buffer itself sets its own.
    void SetPartStitchRanges(std::vector<SAreaPartStitchRange> ranges) { m_ranges = std::move(ranges); }
    const SArea_TmpObjs& TmpObjs() const { return *m_tmp; }

    // The contour (-1 the outline, 0... the holes) of the fill part's shape, closed
    // when asked, with corner ends in program-curve form.
    bool GetFillPoints(int32_t contour, std::vector<PointI>& points, std::vector<ECurvePointType>& types,
                       uint32_t& count, bool close, bool cornerEnds) const;
    MyObjShapeWithHoles* GetFillShapeData() const;
    bool CanAddHoles() const;
    void SetStartIndex(int32_t index);
    void SetEndIndex(int32_t index);

    bool ConvertInternalFillPart(ObjectTypes type, unsigned subType);
    bool ConvertInternalLinePart(ObjectTypes type, unsigned subType);
    // The part types of another area, where both have the part.
    bool MakeSameCompositeTypes(const MyObject* other, bool fill, bool line);
    // Takes both objects; the fill part takes the template's type and settings.
    void Apply(std::unique_ptr<MyObject> fillTemplate, bool hasFill, std::unique_ptr<MyObject> line, bool hasLine,
               const std::function<void(SArea&)>& callback);
    void CopyAreaProperties(const MyObject* source, bool = false);
    void CopyFillProperties(const MyObject* source, bool = false);
    void CopyLineProperties(const MyObject* source, bool = false);

    void SetColourForLine(const QorSoftware::Qh4::CEmbThread& thread);
    void SetColourForLine(const QorSoftware::ColourData& colour, unsigned long = 0);
    void GetColourForLine(QorSoftware::Qh4::CEmbThread& thread) const { thread = m_lineColour; }
    bool GetColourForLine(QorSoftware::ColourData& colour, unsigned long = 0) const;

    void SetAppliqueOriginFromOutline();
    // Old appliqué option (0 none, 1, 2) to method, in place.
    static uint8_t ConvertAppliqueOptionForOldVersion(uint8_t option);
    void SetCloseStitchingLinesForOldVersion();

    // The primitives the area is stitched from, handed out in stitching order.
    std::vector<std::unique_ptr<MyObject>> BreakApart(const QorSoftware::Qh4::CEmbThread& thread, bool toComposite,
                                                      bool addJumps, int32_t precision) const override;

    bool ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types, int32_t count,
                          EModifyPointGroupOperation operation) override;
    bool DeletePointGroup(const StrPointIx& path) override;
    bool DeletePoint(const StrPointIx& path) override;
    bool InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                     EInsertPointMode mode) override;
    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    void EnumPointData(const EnumCallback& callback, const char* group,
                       const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {}; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SArea>(); }
    void CopyProperties(const MyObject* source) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    // Schemas 0 to 4; 3 and 4 have the same bytes.
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    const SelfEmboss* GetSelfEmboss() const override { return m_emboss.get(); }
    SelfEmboss* GetSelfEmboss() override { return m_emboss.get(); }
    const PointI* GetFirstPoint(std::string* path) const override;
    const PointI* GetLastPoint(std::string* path) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    bool IsDirty() const override;
    void SetDirty(bool dirty) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
    ExposePropertiesResult ExposeProperties(const ExposeCallback& callback, KeepAlive& keepAlive) override;

    void SetAppliqueMethod(uint8_t method) override { appliqueMethod = method; }
    void SetAppliquePieceMargin(int16_t margin) override { appliquePieceMargin = margin; }
    int16_t GetAppliquePieceMargin() const override { return appliquePieceMargin; }
    bool GetMatchPlacementLine() const override { return appliqueMatchPlacementLine; }
    const AppliqueVodData* GetAppliqueVodData() const override { return m_applique.get(); }

    uint32_t GetInternalThreadCount() const override;
    QorSoftware::optional<QorSoftware::Qh4::CEmbThread> GetInternalThreadAt(uint32_t index) const override;
    bool SetInternalThreadAt(uint32_t index, const QorSoftware::Qh4::CEmbThread& thread) override;

private:
    void CommonInit();
    void SerializeReadV0(QorSoftware::CBaseArchiver& ar);
    void SerializeReadV1(QorSoftware::CBaseArchiver& ar);
    void SerializeReadV2(QorSoftware::CBaseArchiver& ar);
    void SerializeReadV3(QorSoftware::CBaseArchiver& ar);
    void ReadFromSchema1(QorSoftware::CBaseArchiver& ar, unsigned schema);
    void SerializeWV0(QorSoftware::CBaseArchiver& ar, SchemaTriple schema);
    void SerializeWV1(QorSoftware::CBaseArchiver& ar, SchemaTriple schema);
    void ReadParts(QorSoftware::CBaseArchiver& ar);
    void WriteParts(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) const;
    // The thread holders in exposure order; null stands for the area's own line colour.
    std::vector<IInternalThreads*> ExposedInternalThreads() const;

    mutable std::vector<SAreaPartStitchRange> m_ranges;
    std::unique_ptr<AppliqueVodData> m_applique;
    std::unique_ptr<Private::MyObjMultiLines> m_emboss;
    std::unique_ptr<MyObject> m_line;
    std::unique_ptr<MyObjectWithHoles> m_fill;
    std::unique_ptr<SArea_TmpObjs> m_tmp;
    QorSoftware::Qh4::CEmbThread m_lineColour;
};

// True for the closed-shape object types (13, 18 to 20, 33, 40 to 42).
bool IsClosedShapeType(ObjectTypes type);

// An area or satin-like form of the object carrying the emboss lines; null for the
// types without one.
std::unique_ptr<MyObject> ConvertToCompositeType(const MyObject& object, const SelfEmboss* emboss);
// The number of point groups whose path begins with the prefix.
uint32_t GetSubPointCount(MyObject& object, const std::string& prefix);

} // namespace ShapeListObjects
