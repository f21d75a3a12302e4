/*
 * Stores and restores the record of a transformed sub-design under the chunk tag "trns". Storing
 * and loading share one Serialize, whose two halves must keep the same field order: nested source
 * design, scales, rotation, translation, three flags, replacements. Transform later keeps the
 * record in step when the finished design is moved or turned.
 */
#include "Qh4/Emb/RecreationParams/EmbTransformationParam.h"

#include "Qh4/Emb/IOConversion.h"
#include "Qh4/Emb/RecreationParams/RecordFields.h"
#include "Qh4/IO/chunks/InfoRecords.h"

namespace QorSoftware::Qh4::RecreationParams {

namespace {

class TransformationParam : public RecreationParamChunk<TransformationParam, CEmbTransformationParam> {
public:
    static const char* _GetName() { return "trns"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool Serialize(libQh4::IStreamArchiver& ar, int version) override
    {
        if (version != 0)
            return false;
        auto& r = m_record;
        if (ar.IsStoring()) {
            libQh4::SubDesign source;
            // A record without a source is stored with a fresh, empty design, so the nested chunk
            // that the reader looks for first is written in either case.
            IOConversion::ConvertSubDesign(r.design ? r.design : std::make_shared<CEmbSubDesign>(), source, false);
            libQh4::WriteNestedChunk(ar, source);
            ar.Wfloat(r.ScaleX).Wfloat(r.ScaleY).Wangle(r.Rotation).WPointF(r.Translation);
            ar.Wbool(r.IsResize).Wbool(r.IsFlipLeftToRight).Wbool(r.IsFlipTopToBottom);
            WriteReplacements(ar, r.replacements);
            return true;
        }
        libQh4::SubDesign source;
        // A source that cannot be read does not fail the load: the partial result is dropped and
        // an empty design takes its place.
        if (!libQh4::ReadNestedChunk(ar, source))
            source = libQh4::SubDesign{};
        r.design = IOConversion::ConvertSubDesign(source);
        uint8_t resize = 0, flipLR = 0, flipTB = 0;
        ar.RfloatEx("ScaleX", r.ScaleX).RfloatEx("ScaleY", r.ScaleY).RangleEx("Rotation", r.Rotation);
        ar.RPointFEx("Translation", r.Translation);
        ar.RboolEx("IsResize", resize).RboolEx("IsFlipLeftToRight", flipLR).RboolEx("IsFlipTopToBottom", flipTB);
        r.IsResize = resize != 0;
        r.IsFlipLeftToRight = flipLR != 0;
        r.IsFlipTopToBottom = flipTB != 0;
        ReadReplacements(ar, r.replacements);
        return true;
    }
};

} // namespace

std::unique_ptr<libQh4::RecreationParameters> CEmbTransformationParam::Clone() const
{
    return std::make_unique<CEmbTransformationParam>(*this);
}

void CEmbTransformationParam::Transform(const Maths::AffineTransform& t)
{
    // Scales, flips and the source design stay as they are; only the placement follows the
    // transformation.
    Rotation = TurnRotation(Rotation, t);
    Translation = TransformPoint(t, Translation);
}

void CEmbTransformationParam::Register() { RegisterRecreationChunk<TransformationParam, CEmbTransformationParam>(); }

} // namespace QorSoftware::Qh4::RecreationParams
