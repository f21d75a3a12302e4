/*
 * Declares a fill object that joins plain public settings to a privately owned set of guide lines,
 * on top of the outline and holes it inherits. The overrides let the general object code edit,
 * store, copy and stitch it without knowing its type. Writing a setting directly does not mark the
 * object dirty, whereas the point-editing methods do so when they succeed.
 */
#pragma once
// The multi-wave fill (type 40): wave or motif rows that follow guide lines drawn
// across a closed shape with holes.
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/MyObjPts.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ShapeListObjects {

class SVadadAderFill : public MyObjectFillCommon {
public:
    static constexpr ObjectTypes kObjectType = ObjectTypes::VadadAderFill;
    // Serialize refuses records above this number, so the limit there has to rise with it.
    static constexpr unsigned kSchema = 1;
    // These bit values are part of the stored record. CopyProperties copies them with the mask 31,
    // which a sixth flag would need widened.
    enum Flag : uint32_t { Mirror = 1, Flip = 2, Randomize = 4, RegeneratePoints = 8, UseMotif = 16 };

    SVadadAderFill();
    SVadadAderFill(const PointI* points, PointTypeView types, int32_t count);
    ~SVadadAderFill() override;

    uint32_t flags = Mirror | Flip | Randomize; // stored whole, unknown bits too
    // With UseMotif set, motifHeight is added to this before the rows are made.
    uint32_t density = 20;
    uint32_t stitchLength = 20;
    uint32_t fillPattern = 36;
    int32_t smooth = 0;
    // Reaches the motif parameters inverted, as 0 for a single run and 1 otherwise.
    bool motifIsSingleRun = true;
    uint32_t motifWidth = 80;
    uint32_t motifHeight = 80;
    int32_t motifMinimumGap = 0;
    bool motifFitToLine = false;
    int32_t motifPatternNumber = 575;
    bool motifReverse = false;
    bool motifMirror = false;
    bool motifKerning = false;
    uint32_t motifStitchLength = 20; // stored and copied; the rows use stitchLength

    // Changes made through this reference do not call SetDirty, so the caller has to see to that.
    Private::MyObjMultiLines& GuideLines() { return *m_lines; }
    const Private::MyObjMultiLines& GuideLines() const { return *m_lines; }
    // Writes to the two arguments and leaves the object's own guide lines as they are.
    void MakeDefaultGuideLine(std::vector<PointI>& points, std::vector<int32_t>& types) const;

    bool ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types, int32_t count,
                          EModifyPointGroupOperation operation) override;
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
    // Gives a new object with default settings and no points; Clone is the one that copies.
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SVadadAderFill>(); }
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
    void StitchShapeImpl(ICreateStitchesContext& context) const;

    // Owned by this object and set in the constructor. As a unique_ptr it rules out the implicit
    // copy constructor, so copies go through Clone.
    std::unique_ptr<Private::MyObjMultiLines> m_lines;
};

} // namespace ShapeListObjects
