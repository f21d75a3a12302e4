#pragma once
// The fabric piece (type 43): an outline with holes and appliqué settings, stitched as
// one appliqué stitch that carries the piece curves and the fabric; with the
// conversions to and from the design model's appliqué record.
#include "CanFileManager/AppliqueVodData.h"
#include "CanFileManager/MyObjPts.h"
#include "CanFileManager/MyObjectWithHoles.h"
#include "Fundamentals/Optional.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4Values/EmbStitch.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ShapeListObjects {

namespace Factory {
class FactoryLock;
}

// A fabric piece fits a hoop: contours whose pixel lines would be longer than about
// 100 m (at 0.1 mm) are no design's geometry, and drawing, offsetting and refitting
// them would take memory and time in proportion; such a piece gives no curves.
constexpr uint64_t kMaxFabricPiecePixels = uint64_t(1) << 21;

// How finely curves are turned into control points when areas are broken apart.
enum class ReduceControlPointsPrecision : int32_t { Precision0 = 0, Precision1 = 1 };

class SAppliqueDrawing : public MyObjectWithHolesT<ObjectTypes::AppliqueDrawing, 3> {
public:
    SAppliqueDrawing();
    ~SAppliqueDrawing() override;
    SAppliqueDrawing& operator=(const SAppliqueDrawing& other);

    QorSoftware::optional<QorSoftware::Qh4::CEmbStitch> CreateAppliqueStitch(float sx, float sy,
                                                                              ReduceControlPointsPrecision precision) const;

    PointI GetTileBitmapPoint() const { return m_aplq->tilePoint; }
    void SetTileBitmapPoint(PointI p);
    AppliqueType GetAplqType() const { return m_aplq->appliqueType; }
    void SetAplqType(AppliqueType t) { m_aplq->appliqueType = t; }
    QorSoftware::CommonTypes::SizeF GetAplqTileRenderSize() const { return m_aplq->tileRenderSize; }
    void SetAplqTileRenderSize(QorSoftware::CommonTypes::SizeF s) { m_aplq->tileRenderSize = s; }
    unsigned GetAplqRGBForQuickType() const { return m_aplq->colourTile.colour; }
    void SetAplqRGBForQuickType(unsigned rgb);
    unsigned GetAplqFabricForQuickType() const { return m_aplq->colourTile.fabricKind; }
    void SetAplqFabricForQuickType(unsigned kind);
    int GetAplqFabricRotation() const { return m_aplq->fabricRotation; }
    void SetAplqFabricRotation(int rotation) { m_aplq->fabricRotation = rotation; }
    AppliqueImageType GetAplqImageType() const { return m_aplq->imageType; }
    void SetAplqImageType(AppliqueImageType t) { m_aplq->imageType = t; }
    std::string GetAplqFabricUUID() const { return m_aplq->fabricUUID; }
    // Another identifier drops the picture bytes.
    void SetAplqFabricUUID(const std::string& uuid);
    // The rendered colour tile for a quick appliqué, else the picture bytes.
    SharedBytes GetAplqSharedImageBytes() const;
    void SetAplqSharedImageBytes(SharedBytes bytes) { m_aplq->pictureBytes = std::move(bytes); }
    const AppliqueVodData& GetAppliqueVodData() const { return *m_aplq; }
    void SetAppliqueVodDataFromStruct(const AppliqueVodData& data);
    void SetOutlinePointsCorners(const PointI* points, const int32_t* types, uint32_t count);
    void SetAppliqueOriginFromOutline();

    QorSoftware::optional<int> pieceMargin;
    bool matchPlacementLine = false;

    bool ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types, int32_t count,
                          EModifyPointGroupOperation operation) override;
    bool DeletePointGroup(const StrPointIx& path) override;
    bool DeletePoint(const StrPointIx& path) override;
    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    void EnumPointData(const EnumCallback& callback, const char* group, const EnumPointParameters& parameters) override;
    using MyObjectWithHoles::EnumPointData;
    std::vector<ExposedPointGroup> ExposedPoints() const override;
    std::unique_ptr<MyObject> Create() const override;
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned, unsigned) const override { return nullptr; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    const PointI* GetFirstPoint(std::string*) const override { return nullptr; }
    const PointI* GetLastPoint(std::string*) const override { return nullptr; }
    void CreateStitches(ICreateStitchesContext& context) const override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }
    using MyObjectWithHoles::InsertPoint;
    bool InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type, EInsertPointMode mode,
                     bool closed) override;

private:
    MyObjShapeWithHoles m_shape;
    std::unique_ptr<AppliqueVodData> m_aplq;
};

// The piece curves of the shape, scaled and grown by the margin, as a design-model
// record holding nothing else.
QorSoftware::Qh4::AppliqueData SetupAppliqueClippingCurves(const MyObjShapeWithHoles& shape, float sx, float sy,
                                                           QorSoftware::optional<int> pieceMargin,
                                                           ReduceControlPointsPrecision precision);
// The appliqué stitch of the settings and the shape; null for an unknown appliqué type.
std::unique_ptr<QorSoftware::Qh4::CEmbStitch> CreateAppliqueFromData(const AppliqueVodData& data,
                                                                     const MyObjShapeWithHoles& shape, float sx,
                                                                     float sy, QorSoftware::optional<int> pieceMargin,
                                                                     ReduceControlPointsPrecision precision);

// The fabric settings only: curves, position and thickness are left alone.
void Convert(const SAppliqueDrawing& drawing, QorSoftware::Qh4::AppliqueData& record);
void Convert(const QorSoftware::Qh4::AppliqueData& record, SAppliqueDrawing& drawing);

} // namespace ShapeListObjects
