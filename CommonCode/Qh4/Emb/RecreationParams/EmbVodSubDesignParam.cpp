/*
 * Stores and restores the record of an embedded VOD design under the tag "vod_", and lets callers
 * shift that design or change its texts. An attached record is reached through a pointer to const,
 * so both Apply functions follow one path: fetch the record, copy it, change the copy and attach
 * the copy in its place. Whoever still holds the earlier record sees no change.
 */
#include "Qh4/Emb/RecreationParams/EmbVodSubDesignParam.h"

#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/RecreationParams/RecordFields.h"
#include "Qh4/IO/chunks/ContainerChunks.h"

namespace QorSoftware::Qh4::RecreationParams {

namespace {

class VodSubDesignParam : public RecreationParamChunk<VodSubDesignParam, CEmbVodSubDesignParam> {
public:
    static const char* _GetName() { return "vod_"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool Serialize(libQh4::IStreamArchiver& ar, int version) override
    {
        auto& r = m_record;
        if (ar.IsStoring()) {
            ar.Wangle(r.Rotation).WPointF(r.Translation).Wfloat(r.ScaleWidth).Wfloat(r.ScaleHeight);
            ar.Wbool(r.IsFlipLeftRight).Wbool(r.IsFlipTopBottom);
            // A record without VOD bytes is written with a zero count, so the file still
            // reads back (an empty body would fail the whole load).
            static const std::vector<uint8_t> kNone;
            const auto& bytes = r.StitchAttributesData ? *r.StitchAttributesData : kNone;
            ar.Wui32(libQh4::CheckedCount<uint32_t>(bytes.size())).Wvui8(bytes);
            WriteReplacements(ar, r.replacements);
            ar.Wstr(r.Notes).Wstr(r.Settings);
            return true;
        }
        // The version matters only for reading; the storing branch above has one layout, which
        // GetWriteVersion numbers 0.
        if (version != 0)
            return false;
        uint8_t flipLR = 0, flipTB = 0;
        uint32_t size = 0;
        ar.RangleEx("Rotation", r.Rotation).RPointFEx("Translation", r.Translation);
        ar.RfloatEx("ScaleWidth", r.ScaleWidth).RfloatEx("ScaleHeight", r.ScaleHeight);
        ar.RboolEx("IsFlipLeftRight", flipLR).RboolEx("IsFlipTopBottom", flipTB);
        r.IsFlipLeftRight = flipLR != 0;
        r.IsFlipTopBottom = flipTB != 0;
        // The bytes go into a new vector that becomes const once assigned, so copies of the record
        // holding an earlier vector are not touched.
        auto bytes = std::make_shared<std::vector<uint8_t>>();
        // C++17 finishes the left call of a chain before it evaluates the arguments of the next,
        // so size already holds the stored count when the bytes are read.
        ar.Rui32Ex("StitchAttributesDataSize", size).Rvui8Ex("StitchAttributesData", *bytes, size);
        r.StitchAttributesData = std::move(bytes);
        ReadReplacements(ar, r.replacements);
        ar.Rstr(r.Notes).Rstr(r.Settings);
        return true;
    }
};

// Null both when the sub-design has no record and when its record is of another class, so callers
// need a single test.
std::shared_ptr<const CEmbVodSubDesignParam> VodRecordOf(const IEmbSubDesign& sub)
{
    return std::dynamic_pointer_cast<const CEmbVodSubDesignParam>(sub.GetRecreationParams());
}

} // namespace

std::unique_ptr<libQh4::RecreationParameters> CEmbVodSubDesignParam::Clone() const
{
    return std::make_unique<CEmbVodSubDesignParam>(*this);
}

void CEmbVodSubDesignParam::Transform(const Maths::AffineTransform& t)
{
    Rotation = TurnRotation(Rotation, t);
    Translation = TransformPoint(t, Translation);
}

void CEmbVodSubDesignParam::Register() { RegisterRecreationChunk<VodSubDesignParam, CEmbVodSubDesignParam>(); }

bool ApplyOffsetToEmbeddedVOD(IEmbSubDesign& sub, float dx, float dy)
{
    const auto old = VodRecordOf(sub);
    if (!old)
        return false;
    auto moved = std::make_shared<CEmbVodSubDesignParam>(*old);
    // The offset is added to the stored translation without regard to rotation or scale: (10, 20)
    // moved by (5, -3) gives (15, 17).
    moved->Translation = libQh4::Qh4PointF{old->Translation.x + dx, old->Translation.y + dy};
    sub.SetRecreationParams(std::move(moved));
    return true;
}

bool ApplyNotesAndSettingsToEmbeddedVOD(IEmbSubDesign& sub, std::string notes, std::string settings)
{
    const auto old = VodRecordOf(sub);
    if (!old)
        return false;
    auto changed = std::make_shared<CEmbVodSubDesignParam>(*old);
    changed->Notes = std::move(notes);
    changed->Settings = std::move(settings);
    sub.SetRecreationParams(std::move(changed));
    return true;
}

} // namespace QorSoftware::Qh4::RecreationParams
