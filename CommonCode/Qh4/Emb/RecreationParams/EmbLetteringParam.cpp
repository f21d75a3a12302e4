/*
 * Stores the lettering record as a chunk and moves its placement with the sub-design. Write and
 * ReadV0 must handle the same fields in the same order, so a field added to one needs its
 * counterpart in the other. The two byte blocks travel as a 32-bit size followed by the bytes, and
 * nothing here looks inside them.
 */
#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"

#include "Qh4/Emb/RecreationParams/RecordFields.h"
#include "Qh4/IO/chunks/ContainerChunks.h"

namespace QorSoftware::Qh4::RecreationParams {

namespace {

class LetteringParam : public RecreationParamChunk<LetteringParam, CEmbLetteringParam> {
public:
    static const char* _GetName() { return "ltrg"; }
    uint32_t GetWriteVersion() const override { return 1; }
    bool Serialize(libQh4::IStreamArchiver& ar, int version) override
    {
        if (ar.IsStoring()) {
            Write(ar);
            return true;
        }
        // Both accepted versions take the same path; any other returns false before the body is
        // read, with the record untouched.
        if (version != 0 && version != 1)
            return false;
        ReadV0(ar);
        return true;
    }

private:
    void Write(libQh4::IStreamArchiver& ar) const
    {
        const auto& r = m_record;
        ar.WriteUUID(r.FontUUID).Wstr(r.Text).Wbool(r.IsReverse).Wui16(r.Height).Wi16(r.Gap).Wangle(r.Rotation);
        ar.Wbool(r.ColorSort).WPointF(r.Translation).Wfloat(r.ScaleWidth).Wfloat(r.ScaleHeight);
        ar.Wui8(r.DivivirionType).Wui8(r.Alignment).Wui16(r.LineSpacing);
        ar.Wbool(r.IsFlipLeftRight).Wbool(r.IsFlipTopBottom).Wui16(r.EnvelopeType);
        ar.Wui32(libQh4::CheckedCount<uint32_t>(r.EnvelopeData.size())).Wvui8(r.EnvelopeData);
        ar.Wui32(libQh4::CheckedCount<uint32_t>(r.StitchAttributesData.size())).Wvui8(r.StitchAttributesData);
        WriteReplacements(ar, r.replacements);
    }

    // Versions 0 and 1 share one layout.
    void ReadV0(libQh4::IStreamArchiver& ar)
    {
        auto& r = m_record;
        // Flags are read into bytes and turned into bool at the end, any nonzero value counting as
        // true.
        uint8_t reverse = 0, flipLR = 0, flipTB = 0, colorSort = 0;
        uint32_t size = 0;
        ar.ReadUUIDEx("FontUUID", r.FontUUID).RstrEx("Text", r.Text).RboolEx("IsReverse", reverse);
        ar.Rui16Ex("Height", r.Height).Ri16Ex("Gap", r.Gap).RangleEx("Rotation", r.Rotation);
        ar.RboolEx("ColorSort", colorSort).RPointFEx("Translation", r.Translation);
        ar.RfloatEx("ScaleWidth", r.ScaleWidth).RfloatEx("ScaleHeight", r.ScaleHeight);
        ar.Rui8Ex("DivivirionType", r.DivivirionType).Rui8Ex("Alignment", r.Alignment);
        ar.Rui16Ex("LineSpacing", r.LineSpacing);
        ar.RboolEx("IsFlipLeftRight", flipLR).RboolEx("IsFlipTopBottom", flipTB);
        ar.Rui16Ex("EnvelopeType", r.EnvelopeType);
        // The size must be read before Rvui8Ex takes it. From C++17 on, the object expression of a
        // chained call is evaluated before the arguments of the next call, so the order holds
        // within one statement. The variable is then reused for the second block.
        ar.Rui32Ex("EnvelopeDataSize", size).Rvui8Ex("EnvelopeData", r.EnvelopeData, size);
        ar.Rui32Ex("StitchAttributesDataSize", size).Rvui8Ex("StitchAttributesData", r.StitchAttributesData, size);
        ReadReplacements(ar, r.replacements);
        r.IsReverse = reverse != 0;
        r.IsFlipLeftRight = flipLR != 0;
        r.IsFlipTopBottom = flipTB != 0;
        r.ColorSort = colorSort != 0;
    }
};

} // namespace

std::unique_ptr<libQh4::RecreationParameters> CEmbLetteringParam::Clone() const
{
    return std::make_unique<CEmbLetteringParam>(*this);
}

void CEmbLetteringParam::Transform(const Maths::AffineTransform& t)
{
    // Only the angle and the position follow the transform. Height, ScaleWidth, ScaleHeight and
    // the flip flags stay as stored, even when the transform scales or mirrors.
    Rotation = TurnRotation(Rotation, t);
    Translation = TransformPoint(t, Translation);
}

void CEmbLetteringParam::Register() { RegisterRecreationChunk<LetteringParam, CEmbLetteringParam>(); }

} // namespace QorSoftware::Qh4::RecreationParams
