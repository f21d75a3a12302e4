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

constexpr std::array<Row, 15> kFormats{{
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
    {Vp3, Vp3FileFormat, nullptr},
}};

// Formats of the table that GetFormat does not answer, by the ending of their names.
struct OwnEnding {
    Format format;
    const wchar_t* ending;
};

constexpr std::array<OwnEnding, 1> kOwnEndings{{{Vp3, L".vp3"}}};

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

bool FindFormatOfPath(const std::wstring& pathOrName, Format& format, std::wstring& extension)
{
    if (GetFormat(pathOrName, format, extension))
        return true;
    for (const OwnEnding& e : kOwnEndings) {
        const std::wstring ending = e.ending;
        if (EndsWithNoCase(pathOrName, ending)) {
            format = e.format;
            extension = pathOrName.substr(pathOrName.size() - ending.size());
            return true;
        }
    }
    return false;
}

const CStoreFormat* FindStoreFormat(Format format)
{
    for (const Row& row : kFormats)
        if (row.format == format)
            return row.store != nullptr ? &row.store() : nullptr;
    return nullptr;
}

} // namespace QorSoftware::StitchFormats
