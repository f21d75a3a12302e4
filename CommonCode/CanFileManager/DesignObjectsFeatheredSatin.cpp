/*
 * Copies, archives, describes and stitches a feathered satin column. Its archive record is the
 * base class's part followed by three settings, and reading takes them back in the order in which
 * writing put them. For stitching, the points are scaled and split into two sides: the first side
 * gives the starting point, the second the closing stitch, and the feathering generator works
 * between them.
 */
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/DesignObjectsReverse.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/FeatherContinuous.h"
#include "CanFileManager/SatinColumnCommon.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "Qh4/IO/BaseArchiver.h"

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;
using QorSoftware::Qh4::EmbStitchType;

void SFeatheredSatin::CopyProperties(const MyObject* other)
{
    // An object of another type leaves the settings as they are.
    const auto* o = Private::SameType<SFeatheredSatin>(other, kObjectType);
    if (!o)
        return;
    featherSide = o->featherSide;
    stitchLength = o->stitchLength;
    density = o->density;
}

std::unique_ptr<MyObject> SFeatheredSatin::Clone() const { return Private::CloneColumn(*this); }

QorSoftware::optional<unsigned> SFeatheredSatin::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

void SFeatheredSatin::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        SContinuousSatinBase::Serialize(ar, schema);
        ar << uint32_t(featherSide) << uint32_t(stitchLength) << uint32_t(density);
        return;
    }
    // A record newer than kSchema is refused before anything is read, so the object stays
    // unchanged. The three settings are read the same way for each accepted schema.
    if (schema.readSchema > kSchema)
        throw CBaseArchiver::BadSchema{};
    SContinuousSatinBase::Serialize(ar, schema);
    ar.ReadViaTmp<uint32_t>(featherSide, true);
    ar.ReadViaTmp<uint32_t>(stitchLength, true);
    ar.ReadViaTmp<uint32_t>(density, true);
    SetDirty(true);
}

void SFeatheredSatin::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "SFeatheredSatin");
    writer.WriteKeyValue("density", ToString(uint32_t(density)));
    writer.WriteKeyValue("featherSide", ToString(uint32_t(featherSide)));
    writer.WriteKeyValue("stitchLength", ToString(uint32_t(stitchLength)));
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void SFeatheredSatin::CreateStitches(ICreateStitchesContext& ctx) const
{
    Private::ColumnStitchFrame(*this, ctx, [&](const std::vector<PointI>& scaled) {
        const std::vector<int32_t> types = Private::ColumnTypesAsInts(*this);
        // The split and the generator take both lists as bare pointers with a single count, so
        // lists of unequal length must stop here.
        if (types.size() != scaled.size())
            return;
        const ColumnSides sides = ExtractColumnSides(scaled.data(), PointTypeView(types.data()), scaled.size(), true);
        // A column of one point has no right side to end on.
        if (sides.first.empty() || sides.second.empty())
            return;
        CStitchManager::EnsureNeedleDown(ctx, sides.first.front().point, EIsFirstStitch::Yes);
        CStitchManager::FeatherContinuous(ctx, scaled.data(), types.data(),
                                          int32_t(scaled.size()), density, stitchLength, featherSide);
        // One more stitch follows the generator's output, so the column ends on the last point of
        // the second side wherever the generator stopped.
        CStitchManager::StitchOutPut(ctx, sides.second.back().point, EmbStitchType::Stitch, EmbStitchType::Stitch,
                                     80);
    });
}

} // namespace ShapeListObjects
