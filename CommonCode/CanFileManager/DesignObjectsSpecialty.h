#pragma once
// The speciality fill (type 20): one record holding the settings of five generators,
// chosen by the sub-type; it presents itself as types 21 to 25.
#include "CanFileManager/DesignObjectsFillType.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace ShapeListObjects {

class SSpecialityFill : public MyObjectFillCommon, public ISpecialityFillView {
public:
    static constexpr ObjectTypes kObjectType = ObjectTypes::SpecialityFill;
    static constexpr unsigned kSchema = 4;
    enum SubType : int32_t { Stipple = 0, Radial = 1, Spiral = 2, ShapeFill = 3, Contour = 4 };

    SSpecialityFill();
    // The radial point at the centre of the points' bounds; the stitch length the given
    // one, 15 without.
    SSpecialityFill(const PointI* points, PointTypeView types, int32_t count,
                    QorSoftware::optional<int32_t> stitchLength = {});
    ~SSpecialityFill() override;

    Properties::FillDensityData2 spiralDensity;
    int32_t subType = ShapeFill;
    uint32_t stitchLength = 15;
    uint32_t spacing = 50;
    bool curveLine = true;
    bool singleRun = true;
    uint32_t width = 80;
    uint32_t height = 80;
    int32_t minimumGap = 0;
    bool fitToLine = false;
    uint32_t patternNumber = 575;
    bool reverse = false;
    bool mirror = false;
    bool kerning = false;
    PointI radialPoint{0, 0};
    uint32_t shapeNumber = 10;
    bool useMotif = false;
    uint32_t stitchType = 1;
    uint32_t singleDensity = 20;

    // Sub-type to single density (the radial point too) to their defaults.
    void SetDefaults();
    ObjectTypes ObjectNameWithSpecialitySubType() const override
    {
        return ObjectTypes(uint32_t(kObjectType) + 1 + uint32_t(subType));
    }
    void GetSpiralDensityData(Properties::FillDensityData2& out) const;
    void SetSpiralDensityData(const Properties::FillDensityData2& data);
    // Reads the spiral's density data, lets the function rebuild the copy and stores it
    // with SetSpiralDensityData.
    void AdjustSpiralDensityData(const std::function<void(Properties::FillDensityData2&)>& adjust);

    void EnumPointData(const EnumCallback& callback, const char* group,
                       const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    std::vector<ExposedPointGroup> ExposedPoints() const override;
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SSpecialityFill>(); }
    void CopyProperties(const MyObject* other) override;
    std::unique_ptr<MyObject> ConvertObject(unsigned target, unsigned option) const override;
    ObjectTypes ObjectName() const override { return kObjectType; }
    unsigned ObjectSchema() const override { return kSchema; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    // Schemas 2 to 4; 2 with the density data's older thread form.
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void CreateStitches(ICreateStitchesContext& context) const override;
    ExposePropertiesResult ExposeProperties(const ExposeCallback& callback, KeepAlive& keepAlive) override;
    void Accept(MyObjectVisitorBase& v) override { AcceptVisitor(*this, v); }
    void AcceptConst(MyObjectVisitorBase& v) const override { AcceptVisitor(*this, v); }

private:
    void StitchShapeImpl(ICreateStitchesContext& context) const;
};

// The factory's creator of speciality fills of one sub-type (ids 21 to 25).
template <int SubType>
std::unique_ptr<MyObject> SpecialityFillCreator()
{
    auto o = std::make_unique<SSpecialityFill>();
    o->subType = SubType;
    return o;
}

} // namespace ShapeListObjects
