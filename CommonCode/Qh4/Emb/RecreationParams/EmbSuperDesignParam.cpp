/*
 * Stores the record of a super design as a chunk and moves its placement with the sub-design. The
 * design is held by font identifier, index and type, with its layout, one opaque byte block and
 * the colour replacements. The write and read branches must keep one field order.
 */
#include "Qh4/Emb/RecreationParams/EmbSuperDesignParam.h"

#include "Qh4/Emb/RecreationParams/RecordFields.h"
#include "Qh4/IO/chunks/ContainerChunks.h"

namespace QorSoftware::Qh4::RecreationParams {

namespace {

class SuperDesignParam : public RecreationParamChunk<SuperDesignParam, CEmbSuperDesignParam> {
public:
    static const char* _GetName() { return "supd"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool Serialize(libQh4::IStreamArchiver& ar, int version) override
    {
        auto& r = m_record;
        if (ar.IsStoring()) {
            // The design index goes before the type.
            ar.WriteUUID(r.FontUUID).Wui8(r.DesignIndex).Wui8(r.Type).Wui16(r.Height).Wangle(r.Rotation);
            ar.WPointF(r.Translation).Wfloat(r.ScaleWidth).Wfloat(r.ScaleHeight);
            ar.Wbool(r.IsFlipLeftRight).Wbool(r.IsFlipTopBottom);
            ar.Wui32(libQh4::CheckedCount<uint32_t>(r.StitchAttributesData.size())).Wvui8(r.StitchAttributesData);
            WriteReplacements(ar, r.replacements);
            return true;
        }
        // Checked before the body is read, so a version other than 0 returns false with the record
        // untouched.
        if (version != 0)
            return false;
        // The flags are read as bytes, and any nonzero value becomes true.
        uint8_t flipLR = 0, flipTB = 0;
        uint32_t size = 0;
        ar.ReadUUIDEx("FontUUID", r.FontUUID).Rui8Ex("DesignIndex", r.DesignIndex).Rui8Ex("Type", r.Type);
        ar.Rui16Ex("Height", r.Height).RangleEx("Rotation", r.Rotation).RPointFEx("Translation", r.Translation);
        ar.RfloatEx("ScaleWidth", r.ScaleWidth).RfloatEx("ScaleHeight", r.ScaleHeight);
        ar.RboolEx("IsFlipLeftRight", flipLR).RboolEx("IsFlipTopBottom", flipTB);
        r.IsFlipLeftRight = flipLR != 0;
        r.IsFlipTopBottom = flipTB != 0;
        // Rvui8Ex takes the size that the call before it in the chain has just read, an order
        // C++17 guarantees. The replacements follow directly, so they are found only if exactly
        // that many bytes are consumed.
        ar.Rui32Ex("StitchAttributesDataSize", size).Rvui8Ex("StitchAttributesData", r.StitchAttributesData, size);
        ReadReplacements(ar, r.replacements);
        return true;
    }
};

} // namespace

std::unique_ptr<libQh4::RecreationParameters> CEmbSuperDesignParam::Clone() const
{
    return std::make_unique<CEmbSuperDesignParam>(*this);
}

void CEmbSuperDesignParam::Transform(const Maths::AffineTransform& t)
{
    // Angle and position alone follow the transform; Height, the two scales and the flip flags
    // keep their stored values.
    Rotation = TurnRotation(Rotation, t);
    Translation = TransformPoint(t, Translation);
}

void CEmbSuperDesignParam::Register() { RegisterRecreationChunk<SuperDesignParam, CEmbSuperDesignParam>(); }

} // namespace QorSoftware::Qh4::RecreationParams
