/*
 * Keeps the one table of formats and answers lookups in it by value, store object, leading bytes
 * or name. Loaders that have a file's bytes go through Identify, which tries the signatures first
 * and the name second; path entry points go through GetFormat or FindFormatOfPath, which see only
 * the name. The value found then leads through FindFormatRow to the accessor of the reader and
 * writer. The table is constant, so row pointers stay valid for the whole run and lookups need no
 * set-up.
 */
#include "StitchFormats/FormatTable.h"

#include "StitchFormats/ShvFile.h"
#include "StitchFormats/XxxFile.h"

#include <algorithm>
#include <array>

namespace QorSoftware::StitchFormats {

namespace {

// Function pointers with different return types do not convert into each other, even where the
// returned references would. This wrapper gives a store accessor the signature that the machine
// column needs, so both columns lead to the same object.
template <const CStoreFormat& (*F)()>
const IMachineFormat& AsMachine()
{
    return F();
}

// HUS and VIP headers begin with the code number their writers put there (0xFC5D) and
// the version (200 for HUS, 400 for VIP), little-endian.
constexpr std::string_view kHusSignature{"\x5D\xFC\xC8\x00", 4};
// Bytes 90 01, low byte first, are 0x0190 = 400. The first two bytes equal those of HUS, so all
// four must be compared. The length is written out because a view made from the bare text would
// stop at a zero byte, such as the last one of the HUS signature.
constexpr std::string_view kVipSignature{"\x5D\xFC\x90\x01", 4};

// Usual ending first; the second endings are older spellings the loader still reads.
// ART files are compound documents whose header every such document shares, so ART has
// no signature of its own.
// clang-format off
constexpr std::array<FormatRow, 16> kFormats{{
    {Vip, {{{"vip", "net.qorsoftware.vorn.vip"}}}, "Brennmark Corvel VIP", "application/x-qor-vip", kVipSignature,
     AsMachine<VipFileFormat>, VipFileFormat, true, {}, StopKeeping::OwnCode, true, true},
    {Hus, {{{"hus", "net.qorsoftware.vorn.hus"}}}, "Brennmark HUS", "application/x-qor-hus", kHusSignature,
     AsMachine<HusFileFormat>, HusFileFormat, true, {}, StopKeeping::OwnCode, true, false},
    {Tajima, {{{"dst", "net.qorsoftware.vorn.dst"}, {"taj", "net.qorsoftware.vorn.taj"}}}, "Tajima DST",
     "application/x-qor-dst", "LA:", AsMachine<TajimaFileFormat>, TajimaFileFormat, true, {}, StopKeeping::ColourChange, false, false},
    {Toyota, {{{"10o", "net.qorsoftware.vorn.10o"}, {"toy", "net.qorsoftware.vorn.toy"}}}, "Toyota 10O",
     "application/x-qor-10o", {}, AsMachine<ToyotaFileFormat>, ToyotaFileFormat, true, {}, StopKeeping::OwnCode, false, false},
    {Molne, {{{"pcs", "net.qorsoftware.vorn.pcs"}, {"zqv", "net.qorsoftware.vorn.zqv"}}}, "Molne PCS",
     "application/x-qor-pcs", {}, AsMachine<MolneFileFormat>, MolneFileFormat, true, {.maxDesignWidth = 1200, .maxDesignHeight = 1150, .maxStitches = 65535}, StopKeeping::SameThreadChange, true, false},
    {Melco, {{{"exp", "exp"}, {"mel", "net.qorsoftware.vorn.mel"}}}, "Melco EXP", "application/x-qor-exp", {},
     AsMachine<MelcoFileFormat>, MelcoFileFormat, true, {}, StopKeeping::ColourChange, false, false},
    {Pes, {{{"pes", "net.qorsoftware.vorn.pes"}}}, "Brother PES", "application/x-qor-pes", "#PES",
     PesFileFormat, nullptr, true, {}, StopKeeping::SameThreadChange, true, false},
    {Pec, {{{"pec", "net.qorsoftware.vorn.pec"}}}, "Brother PEC", "application/x-qor-pec", "#PEC0001",
     AsMachine<PecFileFormat>, PecFileFormat, true, {}, StopKeeping::SameThreadChange, true, false},
    {Sew, {{{"sew", "net.qorsoftware.vorn.sew"}}}, "Janome SEW", "application/x-qor-sew", {},
     AsMachine<SewFileFormat>, SewFileFormat, true, {.maxDesignWidth = 1220, .maxDesignHeight = 890}, StopKeeping::SameThreadChange, true, false},
    {Jef, {{{"jef", "net.qorsoftware.vorn.jef"}}}, "Janome JEF", "application/x-qor-jef", {},
     AsMachine<JefFileFormat>, JefFileFormat, true, {}, StopKeeping::SameThreadChange, true, false},
    {Xxx, {{{"xxx", "net.qorsoftware.vorn.xxx"}}}, "Compucon XXX", "application/x-qor-xxx", {},
     AsMachine<XxxFileFormat>, XxxFileFormat, true, {.maxThreadColours = CompuconXxx::kSlots}, StopKeeping::SameThreadChange, true, false},
    {Shv, {{{"shv", "net.qorsoftware.vorn.shv"}}}, "SHV machine disk design", "application/x-qor-shv",
     Shv::kShvSignatureText, AsMachine<ShvFileFormat>,
     ShvFileFormat, true, {}, StopKeeping::OwnCode, true, false},
    {Dxw, {{{"dxw", "net.qorsoftware.vorn.dxw"}}}, "Dxw machine disk layout", "application/x-qor-dxw", {},
     AsMachine<DxwFileFormat>, DxwFileFormat, false, {}, StopKeeping::OwnCode, true, false},
    {Art, {{{"art", "net.qorsoftware.vorn.art"}}}, "Bernina ART", "application/x-qor-art", {},
     AsMachine<ArtFileFormat>, ArtFileFormat, false, {}, StopKeeping::None, true, false},
    {Vp3, {{{"vp3", "net.qorsoftware.vorn.vp3"}}}, "VP3 design", "application/x-qor-vp3", "%qor%",
     Vp3FileFormat, nullptr, true, {}, StopKeeping::OwnCode, true, true},
    {Qh4, {{{"qh4", "net.qorsoftware.files.qh4"}}}, "Qor Qh4 design", "application/x-qor-qh4", "%Qh4%",
     nullptr, nullptr, true, {}, StopKeeping::OwnCode, true, true},
}};
// clang-format on

static_assert([] {
    // FindFormatRow uses the format value as the index, so a row out of place would silently give
    // another format's reader. Here it stops the build instead.
    for (std::size_t i = 0; i < kFormats.size(); ++i)
        if (kFormats[i].id != Format(i))
            return false;
    return true;
}(), "rows in the order of the Format values");

// Widens each char by its value, which is right for ASCII only. The text must not be null, so
// callers test unused ending places first.
std::wstring Widened(const char* ascii)
{
    return std::wstring(ascii, ascii + std::char_traits<char>::length(ascii));
}

// The formats GetFormat answers: those the stitch store and PES reader dispatch on.
bool IsMachineFileFormat(Format format)
{
    // Relies on the order of the values: Art is 13, so Vp3 (14) and Qh4 (15) fall outside, as
    // would a format added after them.
    return format <= Art;
}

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

// The comparison is exact: "taj" finds the Tajima row, "TAJ" and ".taj" do not. Null places are
// passed over before the comparison, which would otherwise read through them.
bool FormatRow::HasEnding(std::string_view ending) const
{
    for (const FormatEnding& e : endings)
        if (e.ending != nullptr && ending == e.ending)
            return true;
    return false;
}

std::span<const FormatRow> FormatRows()
{
    return kFormats;
}

const FormatRow* FindFormatRow(Format format)
{
    // Values may come from stored settings, so both bounds are tested: -1 and 16 give null.
    return format >= 0 && std::size_t(format) < kFormats.size() ? &kFormats[std::size_t(format)] : nullptr;
}

// Compares addresses, not types, so it works only while an accessor returns the same object on
// every call. Rows without a store accessor are skipped.
const FormatRow* FindFormatRowOfStore(const CStoreFormat& store)
{
    for (const FormatRow& row : kFormats)
        if (row.store != nullptr && &row.store() == &store)
            return &row;
    return nullptr;
}

const FormatRow* FindFormatRowOfSignature(std::span<const std::uint8_t> leadingBytes)
{
    // The size test must come before std::equal, which reads as many bytes as the signature has.
    // The cast matters where char is signed: 0xFC would be negative there and never equal the byte
    // 252.
    for (const FormatRow& row : kFormats)
        if (!row.signature.empty() && leadingBytes.size() >= row.signature.size() &&
            std::equal(row.signature.begin(), row.signature.end(), leadingBytes.begin(),
                       [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
            return &row;
    return nullptr;
}

std::size_t LongestSignature()
{
    // Worked out from the rows at compile time, so a longer signature in a new row widens what
    // Identify looks at without further changes.
    static constexpr std::size_t longest = [] {
        std::size_t n = 0;
        for (const FormatRow& row : kFormats)
            n = std::max(n, row.signature.size());
        return n;
    }();
    return longest;
}

namespace {

// Covers every row, Vp3 and Qh4 included, unlike GetFormat. One template serves wide and UTF-8
// names: the endings are ASCII, and the bytes of other UTF-8 characters pass through the folding
// unchanged.
template <class Char>
std::optional<Format> FormatOfName(std::basic_string_view<Char> name)
{
    const auto slash = name.find_last_of(Char('/'));
    if (slash != name.npos)
        name.remove_prefix(slash + 1);
    const auto lower = [](Char c) { return c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c; };
    for (const FormatRow& row : kFormats)
        for (const FormatEnding& e : row.endings) {
            if (e.ending == nullptr)
                continue;
            const std::string_view ending(e.ending);
            // The size test keeps the index from wrapping: "dst" has 3 characters where 4 are
            // needed. For "a.dst" the index is 5 - 3 - 1 = 1, the dot.
            if (name.size() < ending.size() + 1 || name[name.size() - ending.size() - 1] != Char('.'))
                continue;
            // Only the name's side is folded, so endings in the table must be lower case to match
            // at all.
            if (std::equal(ending.begin(), ending.end(), name.end() - ending.size(),
                           [&](char a, Char b) { return Char(a) == lower(b); }))
                return row.id;
        }
    return std::nullopt;
}

template <class Char>
std::optional<Format> IdentifyBytesThenName(std::span<const std::uint8_t> bytes, std::basic_string_view<Char> name)
{
    // Content outranks the name: a file starting with "#PES" but named x.dst is Pes. The count is
    // cut to the bytes present because first() must not be asked for more; with no bytes the name
    // alone decides.
    if (const FormatRow* row = FindFormatRowOfSignature(bytes.first(std::min(bytes.size(), LongestSignature()))))
        return row->id;
    return FormatOfName(name);
}

} // namespace

std::optional<Format> Identify(std::span<const std::uint8_t> bytes, std::wstring_view nameHint)
{
    return IdentifyBytesThenName(bytes, nameHint);
}

std::optional<Format> Identify(std::span<const std::uint8_t> bytes, std::string_view utf8NameHint)
{
    return IdentifyBytesThenName(bytes, utf8NameHint);
}

std::wstring FormatEndingOf(Format format)
{
    const FormatRow* row = FindFormatRow(format);
    return row != nullptr ? Widened(row->UsualEnding()) : std::wstring();
}

bool GetFormat(const std::wstring& pathOrName, Format& format, std::wstring& extension)
{
    for (const FormatRow& row : kFormats) {
        if (!IsMachineFileFormat(row.id))
            continue;
        for (const FormatEnding& e : row.endings) {
            if (e.ending == nullptr)
                continue;
            // The dot is part of the compared text, so "my.dst" matches and "mydst" does not.
            const std::wstring ending = L"." + Widened(e.ending);
            if (EndsWithNoCase(pathOrName, ending)) {
                format = row.id;
                extension = ending;
                return true;
            }
        }
    }
    return false;
}

// Never fails: a value outside the table and a row without a machine accessor both get the same
// shared object, whose statuses tell the caller. The reference needs no release.
const IMachineFormat& GetMachineFormat(Format format)
{
    const FormatRow* row = FindFormatRow(format);
    if (row != nullptr && row->machine != nullptr)
        return row->machine();
    static const UnknownFormat unknown;
    return unknown;
}

bool FindFormatOfPath(const std::wstring& pathOrName, Format& format, std::wstring& extension)
{
    if (GetFormat(pathOrName, format, extension))
        return true;
    // The other formats read here keep the name's own spelling of their ending.
    for (const FormatRow& row : kFormats) {
        // Passes over the rows GetFormat has already tried and those with no reader here, which
        // leaves Vp3.
        if (IsMachineFileFormat(row.id) || row.machine == nullptr)
            continue;
        for (const FormatEnding& e : row.endings) {
            const std::wstring ending = e.ending != nullptr ? L"." + Widened(e.ending) : std::wstring();
            // An unused place gives an empty text, and EndsWithNoCase accepts an empty ending for
            // every name. Without the first test such a place would claim any path.
            if (!ending.empty() && EndsWithNoCase(pathOrName, ending)) {
                format = row.id;
                // For "A.VP3" this is substr(5 - 4), so the extension is ".VP3", not the table's
                // lower-case text.
                extension = pathOrName.substr(pathOrName.size() - ending.size());
                return true;
            }
        }
    }
    return false;
}

// The caller does not own the object. Null means the format has no store part, not that it cannot
// be read: PES and VP3 are still reached through GetMachineFormat.
const CStoreFormat* FindStoreFormat(Format format)
{
    const FormatRow* row = FindFormatRow(format);
    return row != nullptr && row->store != nullptr ? &row->store() : nullptr;
}

} // namespace QorSoftware::StitchFormats
