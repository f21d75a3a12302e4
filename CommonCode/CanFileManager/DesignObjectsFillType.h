#pragma once
// The closed-shape fills: the shape and the point editing they share, the scaled
// contours their generators take, and the pattern fill (type 18) with its settings,
// density data and the threads of its multi-coloured form.
#include "CanFileManager/DesignObjectsProperties.h"
#include "CanFileManager/MyObjectWithHoles.h"
#include "CanFileManager/ObjectViews.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {

// The curve-handling flag the fills hand to their scan-line filling.
bool ShapePointsQorCurve2Handling();

// The shape's contours (outline first, then the holes) scaled as the generators take
// them: the points, one type per point and the point count of each contour. A
// program-curve contour whose last point is not its first is closed by repeating it.
void PrepareScaledShapeInfo(std::vector<PointI>& points, std::vector<int32_t>& types, std::vector<int32_t>& counts,
                            double sx, double sy, const MyObjShapeWithHoles& shape);

// Owns the shape of a closed-shape fill and implements the point paths "outline",
// "hole.N" and "startEndIndex.0/1" as all fills share them.
class MyObjectFillCommon : public MyObjectWithHoles {
public:
    MyObjectFillCommon();
    ~MyObjectFillCommon() override;

    bool ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types, int32_t count,
                          EModifyPointGroupOperation operation) override;
    // Only holes ("hole.N"); the outline cannot be deleted.
    bool DeletePointGroup(const StrPointIx& path) override;
    bool DeletePoint(const StrPointIx& path) override;
    bool InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type, EInsertPointMode mode,
                     bool closed) override;
    using MyObjectWithHoles::InsertPoint;
    void EnumPointData(const EnumCallback& callback, const char* group,
                       const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    std::vector<ExposedPointGroup> ExposedPoints() const override;

protected:
    // A new T from this shape's outline (default-made without one) with copies of its
    // holes and the start and end index where they may lie on the copy.
    template <class T>
    static std::unique_ptr<T> CopyOfShape(const T& self)
    {
        const MyObjShapeWithHoles* shape = self.Shape();
        std::unique_ptr<T> copy;
        if (shape && shape->outline)
            copy = std::make_unique<T>(shape->outline->points.data(), shape->outline->types.data(),
                                       int32_t(shape->outline->points.size()));
        else
            copy = std::make_unique<T>();
        copy->CopyHoleData(shape);
        copy->TakeOverStartEnd(self);
        return copy;
    }
    // Each index of the source is set where this outline lets it lie (0, or a point
    // that may carry it); otherwise this object keeps its own.
    void TakeOverStartEnd(const MyObjectWithHoles& source);

private:
    std::unique_ptr<MyObjShapeWithHoles> m_shape;
};

namespace Properties {

struct FillStitch {
    int32_t angle = 0; // degrees
    uint32_t underlay = 1;
    uint32_t compensation = 0;
    uint32_t pattern = 3;
    FillDensityData2 densityData;
};

} // namespace Properties

class SFillStitch : public MyObjectFillCommon, public IInternalThreads, public Properties::FillStitch {
public:
    static constexpr ObjectTypes kObjectType = ObjectTypes::FillStitch;
    static constexpr unsigned kSchema = 6;
    // A pattern number of an old program version, read as pattern 3.
    static constexpr uint32_t kRetiredPattern = 491;

    SFillStitch();
    // The outline from the points; the tile point at the centre of its bounds.
    SFillStitch(const PointI* points, PointTypeView types, int32_t count);
    ~SFillStitch() override;

    PointI tileBitmapPoint{0, 0};

    // Settings and tile point to their defaults; density data and shape stay.
    void SetDefaults();

    Properties::FillDensityData2& GetDensityData() { return densityData; }
    const Properties::FillDensityData2& GetDensityData() const { return densityData; }
    // The pattern number as users see it: a user fill's position in the user list
    // counted from base, any other pattern its own number.
    int32_t GetFriendlyPatternIndex(int32_t base) const;
    void SetDensityData(const Properties::FillDensityData2& data);
    // A copy of the density data, rebuilt by the function, stored marking the object.
    void AdjustDensityData(const std::function<void(Properties::FillDensityData2&)>& rebuild);
    void SetSingleDensity(int32_t density) { densityData.SetSingleDensity(density); }
    void SetMultiDensity(const int32_t* densities, int32_t count) { densityData.SetMultiDensity(densities, count); }

    // The rotation handles' angle, which runs opposite to the fill angle.
    int32_t HandleAngle() const;
    void SetHandleAngle(int32_t handleAngle);

    void EnumPointData(const EnumCallback& callback, const char* group,
                       const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    std::vector<ExposedPointGroup> ExposedPoints() const override;
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SFillStitch>(); }
    // Settings and density data of another pattern fill; not its shape or tile point.
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    ObjectTypes ObjectName() const override { return kObjectType; }
    unsigned ObjectSchema() const override { return kSchema; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    // Schemas 4 to 6; 4 with the density data's older thread form.
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    // The frame, then the installed pattern-fill stitching (CreateStitches/PatternFill.h).
    void CreateStitches(ICreateStitchesContext& context) const override;
    // The two stages of the engine's own stitching: true when an underlay piece was
    // stitched; false when the fill could not be rotated or cut into scan lines.
    bool StitchShapeUnderlay(ICreateStitchesContext& context, double sx, double sy) const;
    bool StitchShapeNormal(ICreateStitchesContext& context, double sx, double sy) const;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

    // The markers' threads, in the multi-coloured mode only.
    uint32_t GetInternalThreadCount() const override;
    QorSoftware::optional<QorSoftware::Qh4::CEmbThread> GetInternalThreadAt(uint32_t index) const override;
    bool SetInternalThreadAt(uint32_t index, const QorSoftware::Qh4::CEmbThread& thread) override;
};

// A new fill of the target type (13, 18 to 25, 30, 33, 40 to 42) on the same shape,
// with start, end and holes; null for the source's own type and any other. The satin
// area and the composite area come from the installed IAreaObjectsFactory, the area
// (30) only when allowArea is set. FillTypeConversion.cpp.
std::unique_ptr<MyObject> ConvertBetweenFillTypes(unsigned target, const MyObjShapeWithHoles* shape, bool allowArea,
                                                  const MyObject* source);

} // namespace ShapeListObjects
