/*
 * Turns a column shape and a motif number into a run of motif stitches, and stores, copies and
 * exports the settings behind it. CreateStitches lets Private::ColumnStitchFrame scale the column
 * points, fetches the motif's points, hands both to QorSoftware::CTaperedMotifs and sends the
 * needle points it returns to the context. The settings are plain fields that SetDefaults,
 * CopyProperties, Serialize and WriteKeyValue each go through one by one, so a new field has to be
 * added in each of them. Serialize also fixes the order of the fields in the archive.
 */
#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/DesignObjectsLineType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineGenerators.h"
#include "CanFileManager/SatinColumnCommon.h"
#include "CanFileManager/StitchManager.h"
#include "CanFileManager/TaperedMotifs.h"
#include "CanFileManager/do/adjusted_schemas.h"
#include "Qh4/IO/BaseArchiver.h"

namespace ShapeListObjects {

using QorSoftware::CBaseArchiver;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// The motif's points and flags from the motif source; empty without the motif.
void FetchMotif(int32_t motifId, std::vector<PointI>& points, std::vector<int32_t>& flags)
{
    MotifRun::CSimpleGetMotif source;
    std::shared_ptr<const MotifRun::IMotif> motif = source.GetMotifByID({1, motifId}, true);
    // Returning here leaves both vectors as the caller passed them, which for CreateStitches means
    // empty and leads to its single fallback stitch.
    if (!motif)
        return;
    std::vector<uint8_t> bytes;
    MotifRun::CMotifHelper::ExtractPoints(*motif, points, bytes);
    // Released only after ExtractPoints has filled the caller's vectors, because the motif is not
    // used again after this call.
    MotifRun::CMotifHelper::Delete(motif);
    // One flag per point, whatever the motif gave.
    bytes.resize(points.size(), 0);
    flags.assign(bytes.begin(), bytes.end());
}

} // namespace

// Resets the motif settings alone; the column's points stay as they are and the object is not
// marked dirty here.
void STaperedMotifs::SetDefaults()
{
    motifId = 575;
    motifReverse = false;
    motifMirror = false;
    createType = 0;
    minGapSize = 0;
    motifCount = 6;
    proportional = true;
    stitchLength = 60;
    tripleStitch = false;
    fitToLine = false;
    fixedWidth = 150;
}

void STaperedMotifs::CopyProperties(const MyObject* other)
{
    // An object that SameType turns down leaves every setting unchanged.
    const auto* o = Private::SameType<STaperedMotifs>(other, kObjectType);
    if (!o)
        return;
    motifId = o->motifId;
    motifReverse = o->motifReverse;
    motifMirror = o->motifMirror;
    createType = o->createType;
    minGapSize = o->minGapSize;
    motifCount = o->motifCount;
    proportional = o->proportional;
    stitchLength = o->stitchLength;
    tripleStitch = o->tripleStitch;
    fitToLine = o->fitToLine;
    fixedWidth = o->fixedWidth;
}

std::unique_ptr<MyObject> STaperedMotifs::Clone() const { return Private::CloneColumn(*this); }

QorSoftware::optional<unsigned> STaperedMotifs::AdjustedWriteSchema(SchemaTriple schema) const
{
    return AdjustedWriteSchemaFor(kObjectType, schema.version);
}

// Writing and reading must go through the fields in the same order and widths, with the base class
// first, because nothing in the stream names a field. Integers kept in another type are written as
// uint32_t and come back through ReadViaTmp<uint32_t>.
void STaperedMotifs::Serialize(CBaseArchiver& ar, SchemaTriple schema)
{
    if (ar.IsStoring()) {
        SContinuousSatinBase::Serialize(ar, schema);
        ar << uint32_t(motifId);
        ar.Wbool(motifReverse);
        ar.Wbool(motifMirror);
        ar << uint32_t(createType) << minGapSize << uint32_t(motifCount);
        ar.Wbool(proportional);
        ar << uint32_t(stitchLength);
        ar.Wbool(tripleStitch);
        ar.Wbool(fitToLine);
        ar << uint32_t(fixedWidth);
        return;
    }
    // Checked before anything is read, so a schema that is too new leaves the object untouched.
    if (schema.readSchema > kSchema)
        throw CBaseArchiver::BadSchema{};
    SContinuousSatinBase::Serialize(ar, schema);
    ar.ReadViaTmp<uint32_t>(motifId, true);
    ar.Rbool(motifReverse, true);
    ar.Rbool(motifMirror, true);
    ar.ReadViaTmp<uint32_t>(createType, true);
    ar.ReadT(minGapSize, true);
    ar.ReadViaTmp<uint32_t>(motifCount, true);
    ar.Rbool(proportional, true);
    ar.ReadViaTmp<uint32_t>(stitchLength, true);
    ar.Rbool(tripleStitch, true);
    ar.Rbool(fitToLine, true);
    ar.ReadViaTmp<uint32_t>(fixedWidth, true);
    SetDirty(true);
}

void STaperedMotifs::WriteKeyValue(IKeyValueTreeWriter& writer) const
{
    AutoKVTScope scope(writer, "STaperedMotifs");
    writer.WriteKeyValue("motifId", ToString(uint32_t(motifId)));
    writer.WriteKeyValue("motifReverse", ToString(motifReverse));
    writer.WriteKeyValue("motifMirror", ToString(motifMirror));
    writer.WriteKeyValue("createType", ToString(uint32_t(createType)));
    writer.WriteKeyValue("minGapSize", ToString(minGapSize));
    writer.WriteKeyValue("motifCount", ToString(uint32_t(motifCount)));
    writer.WriteKeyValue("proportional", ToString(proportional));
    writer.WriteKeyValue("stitchLength", ToString(uint32_t(stitchLength)));
    writer.WriteKeyValue("tripleStitch", ToString(tripleStitch));
    writer.WriteKeyValue("fitToLine", ToString(fitToLine));
    writer.WriteKeyValue("fixedWidth", ToString(uint32_t(fixedWidth)));
    WriteSelfPointData(writer, "pointData", *this, StandardSelfPointFilter);
}

void STaperedMotifs::CreateStitches(ICreateStitchesContext& ctx) const
{
    Private::ColumnStitchFrame(*this, ctx, [&](const std::vector<PointI>& scaled) {
        std::vector<PointI> needles;
        std::vector<PointI> motifPoints;
        std::vector<int32_t> motifFlags;
        FetchMotif(motifId, motifPoints, motifFlags);
        if (!motifPoints.empty()) {
            const std::vector<int32_t> types = Private::ColumnTypesAsInts(*this);
            QorSoftware::CTaperedMotifs generator;
            // The smaller of the two sizes keeps the conversion from reading past the shorter
            // array. If it gives no column, the scaled points are used directly, but only with
            // exactly one type per point.
            if (const auto column = QorBezierColumnPtsToQorCurveColumnPts(scaled.data(), types.data(),
                                                                           std::min(scaled.size(), types.size())))
                generator.SetShapeData(column->first.data(), column->second.data(), int32_t(column->first.size()));
            else if (types.size() == scaled.size())
                generator.SetShapeData(scaled.data(), types.data(), int32_t(scaled.size()));
            generator.SetMotif(motifPoints, motifFlags, motifReverse, motifMirror);
            generator.stitchLength = stitchLength;
            generator.tripleStitch = tripleStitch;
            generator.proportional = proportional;
            generator.fixedWidth = fixedWidth;
            generator.fitToLine = fitToLine;
            // Type 0 works from the smallest gap and type 1 from the number of motifs. Another
            // value leaves needles empty and ends in the single stitch below.
            if (createType == 0)
                generator.GetTaperedMotifs(double(minGapSize), needles);
            else if (createType == 1)
                generator.GetTaperedMotifs(motifCount, needles);
        }
        // Without a motif or a generator result the object still puts out one stitch, at the last
        // column point. This relies on scaled holding at least one point.
        if (needles.empty()) {
            ctx.Add(CEmbStitch(scaled.back(), EmbStitchType::Stitch, true, true));
            return;
        }
        // The first needle point has no predecessor, so it is placed on its own. The loop then
        // joins neighbours: three needle points give two calls, 0 to 1 and 1 to 2.
        CStitchManager::EnsureNeedleDown(ctx, needles.front(), EIsFirstStitch::Yes);
        for (size_t i = 1; i < needles.size(); ++i)
            CStitchManager::StitchOutPut(ctx, needles[i - 1], needles[i], EmbStitchType::Stitch,
                                         EmbStitchType::Stitch, 80);
    });
}

} // namespace ShapeListObjects
