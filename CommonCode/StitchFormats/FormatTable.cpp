#include "StitchFormats/FormatTable.h"

#include <array>

namespace QorSoftware::StitchFormats {

namespace {

struct Row {
    Format format;
    const IMachineFormat& (*machine)();
    const CStoreFormat& (*store)(); // null for formats outside the store
};

template <const CStoreFormat& (*F)()>
const IMachineFormat& AsMachine()
{
    return F();
}

constexpr std::array<Row, 14> kFormats{{
    {Vip, AsMachine<VipFileFormat>, VipFileFormat},
    {Hus, AsMachine<HusFileFormat>, HusFileFormat},
    {Tajima, AsMachine<TajimaFileFormat>, TajimaFileFormat},
    {Toyota, AsMachine<ToyotaFileFormat>, ToyotaFileFormat},
    {Molne, AsMachine<MolneFileFormat>, MolneFileFormat},
    {Melco, AsMachine<MelcoFileFormat>, MelcoFileFormat},
    {Pes, PesFileFormat, nullptr},
    {Pec, AsMachine<PecFileFormat>, PecFileFormat},
    {Sew, AsMachine<SewFileFormat>, SewFileFormat},
    {Jef, AsMachine<JefFileFormat>, JefFileFormat},
    {Xxx, AsMachine<XxxFileFormat>, XxxFileFormat},
    {Shv, AsMachine<ShvFileFormat>, ShvFileFormat},
    {Dxw, AsMachine<DxwFileFormat>, DxwFileFormat},
    {Art, AsMachine<ArtFileFormat>, ArtFileFormat},
}};

// What an unknown format always was: unrecognised on loading, unsupported on saving
// (after the checks for an empty design).
class UnknownFormat final : public CStoreFormat {
protected:
    int LoadStore(CStitches&, IArchiverStream&, const DesignDecodingSupport&, DesignInfo&) const override
    {
        return LoadUnrecognizedExtension;
    }
    int SaveStore(CStitches&, IArchiverRetriever&, const ISaveInformation*, const IHusVipCodec*) const override
    {
        return SaveUnsupportedFormat;
    }
};

} // namespace

const IMachineFormat& GetMachineFormat(Format format)
{
    for (const Row& row : kFormats)
        if (row.format == format)
            return row.machine();
    static const UnknownFormat unknown;
    return unknown;
}

const CStoreFormat* FindStoreFormat(Format format)
{
    for (const Row& row : kFormats)
        if (row.format == format)
            return row.store != nullptr ? &row.store() : nullptr;
    return nullptr;
}

} // namespace QorSoftware::StitchFormats
