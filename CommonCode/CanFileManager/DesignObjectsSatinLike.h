#pragma once
// The satin-like wrapper (type 37): it owns one column and gives the column's emboss
// lines their effect. They are edited under "emboss." and the line number, stored
// after the column's record and embossed over its stitches; everything else is the
// column's. The column's kind can change while the wrapper and its lines stay.
#include "CanFileManager/OneObjComposite.h"

#include <memory>
#include <string>
#include <vector>

namespace ShapeListObjects {

class SContinuousSatinLike : public SOneObjComposite {
public:
    static constexpr ObjectTypes kObjectType = ObjectTypes::ContinuousSatinLike;
    static constexpr unsigned kSchema = 1;

    SContinuousSatinLike();
    explicit SContinuousSatinLike(std::unique_ptr<MyObject> wrapped);
    ~SContinuousSatinLike() override;

    // The wrapped object becomes its conversion to the type; false when there is none.
    bool ConvertInternalSatin(unsigned type, unsigned option);
    // The wrapped object converted to the type of another wrapper's wrapped object.
    bool MakeSameCompositeType(const MyObject* other, unsigned option);
    // The settings of a property object, converting the wrapped object to its type
    // first; a conversion that gives nothing keeps the wrapped object as it was.
    void Apply(std::unique_ptr<MyObject> properties);

    bool ModifyPointGroup(const StrPointIx& path, const PointI* points, PointTypeView types, int32_t count,
                          EModifyPointGroupOperation operation) override;
    bool DeletePointGroup(const StrPointIx& path) override;
    bool DeletePoint(const StrPointIx& path) override;
    bool InsertPoint(const StrPointIx& path, const PointI& point, const CurvePointType& type,
                     EInsertPointMode mode) override;
    void SetPoint(const StrPointIx& path, const PointI* point, const CurvePointType& type,
                  const EnumPointParameters& parameters) override;
    // The emboss lines first, then the wrapped object's groups.
    void EnumPointData(const EnumCallback& callback, const char* group,
                       const EnumPointParameters& parameters) override;
    using MyObject::EnumPointData;
    std::vector<ExposedPointGroup> ExposedPoints() const override { return {}; }
    std::unique_ptr<MyObject> Create() const override { return std::make_unique<SContinuousSatinLike>(); }
    void CopyProperties(const MyObject* other) override;
    ObjectTypes ObjectName() const override { return kObjectType; }
    unsigned ObjectSchema() const override { return kSchema; }
    std::unique_ptr<MyObject> Clone() const override;
    QorSoftware::optional<unsigned> AdjustedWriteSchema(SchemaTriple schema) const override;
    // The wrapped object's record, then its emboss lines; schemas 0 and 1 alike.
    void Serialize(QorSoftware::CBaseArchiver& ar, SchemaTriple schema) override;
    void WriteKeyValue(IKeyValueTreeWriter& writer) const override;
    void Accept(MyObjectVisitorBase& visitor) override { AcceptVisitor(*this, visitor); }
    void AcceptConst(MyObjectVisitorBase& visitor) const override { AcceptVisitor(*this, visitor); }
    SContinuousSatinLike* GetAsContinuousSatinLike() override { return this; }
    const SContinuousSatinLike* GetAsContinuousSatinLike() const override { return this; }

private:
    // Marks the wrapper changed when the wrapped object is after an edit passed on.
    void NoteWrappedChange();
};

} // namespace ShapeListObjects
