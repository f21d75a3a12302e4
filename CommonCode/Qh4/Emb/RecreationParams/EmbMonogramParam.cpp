/*
 * Stores the monogram record as a chunk and moves its position with the sub-design. The editor's
 * settings pass through as plain bytes, written last, behind the colour replacements, and the
 * reader follows the same order.
 */
#include "Qh4/Emb/RecreationParams/EmbMonogramParam.h"

#include "Qh4/Emb/RecreationParams/RecordFields.h"
#include "Qh4/IO/chunks/ContainerChunks.h"

namespace QorSoftware::Qh4::RecreationParams {

namespace {

class MonogramParam : public RecreationParamChunk<MonogramParam, CEmbMonogramParam> {
public:
    static const char* _GetName() { return "emng"; }
    uint32_t GetWriteVersion() const override { return 0; }
    bool Serialize(libQh4::IStreamArchiver& ar, int version) override
    {
        auto& r = m_record;
        if (ar.IsStoring()) {
            ar.WPointF(r.Translation).Wangle(r.Rotation).Wbool(r.IsResize);
            WriteReplacements(ar, r.replacements);
            ar.Wui32(libQh4::CheckedCount<uint32_t>(r.MonogramData.size())).Wvui8(r.MonogramData);
            return true;
        }
        // Version 0 is the one layout known here; another version returns false with the record
        // untouched.
        if (version != 0)
            return false;
        uint8_t resize = 0;
        uint32_t size = 0;
        ar.RPointFEx("Translation", r.Translation).RangleEx("Rotation", r.Rotation).RboolEx("IsResize", resize);
        r.IsResize = resize != 0;
        ReadReplacements(ar, r.replacements);
        // The size read by the first call is the byte count for the second; C++17 evaluates the
        // chain in that order.
        ar.Rui32Ex("MonogramDataSize", size).Rvui8Ex("MonogramData", r.MonogramData, size);
        return true;
    }
};

} // namespace

std::unique_ptr<libQh4::RecreationParameters> CEmbMonogramParam::Clone() const
{
    return std::make_unique<CEmbMonogramParam>(*this);
}

void CEmbMonogramParam::Transform(const Maths::AffineTransform& t) { Translation = TransformPoint(t, Translation); }

void CEmbMonogramParam::Register() { RegisterRecreationChunk<MonogramParam, CEmbMonogramParam>(); }

} // namespace QorSoftware::Qh4::RecreationParams
