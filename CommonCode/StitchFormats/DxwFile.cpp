// Dxw: the disk form of a multi-design layout of the Brennmark machines, a table of
// design offsets and per design a placement record and a whole SHV design image.
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/ShvFile.h"
#include "StitchFormats/Stitches.h"
#include "Fundamentals/ByteReader.h"

#include <algorithm>

namespace QorSoftware::Shv {
using namespace StitchFormats;

namespace {
// Big-endian values of the layout; a read past the end throws.
template <class T = std::uint8_t>
T At(const std::vector<std::uint8_t>& file, size_t at)
{
    T v;
    if (!ByteOrder::PeekBE(file, at, v))
        throw BadSeekException();
    return v;
}
} // namespace

int GetDesignAddresses(const std::vector<std::uint8_t>& file, std::vector<std::uint32_t>* offsets)
{
    const size_t nameLength = At(file, 86);
    const int d = At(file, 96 + nameLength);
    if (offsets != nullptr) {
        offsets->clear();
        for (int i = 0; i < d; ++i) {
            const size_t p = 97 + nameLength + 4 * static_cast<size_t>(i);
            offsets->push_back(At<std::uint32_t>(file, p));
        }
    }
    return d;
}

void ReadDesignHeader(const std::vector<std::uint8_t>& file, std::size_t at, bool& mirror, int& sine, int& cosine,
                      int& x, int& y, double& xScale, double& yScale)
{
    const std::uint8_t flags = At(file, at);
    mirror = (flags & 0x04) != 0;
    static const int turns[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    sine = turns[flags & 3][0];
    cosine = turns[flags & 3][1];
    x = At<std::int16_t>(file, at + 1);
    y = At<std::int16_t>(file, at + 3);
    xScale = (static_cast<std::int8_t>(At(file, at + 5)) + 100) / 100.0;
    yScale = (static_cast<std::int8_t>(At(file, at + 6)) + 100) / 100.0;
}

} // namespace QorSoftware::Shv

namespace QorSoftware::StitchFormats {

int DxwLoad(CStitches& store, IArchiverStream& in, std::wstring* name)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    const ByteReader whole = ByteReader::WholeStream(in);
    const std::vector<std::uint8_t> file(whole.Data(), whole.Data() + whole.Size());
    std::vector<std::uint32_t> offsets;
    try {
        QorSoftware::Shv::GetDesignAddresses(file, &offsets);
    } catch (const QorSoftware::Shv::BadSeekException&) {
        return LoadCorrupt;
    }
    if (offsets.empty())
        return LoadOk;
    return ReadShvImages(store, file, offsets, true, name);
}

const CStoreFormat& DxwFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo&) {
            return DxwLoad(s, in, nullptr);
        },
        nullptr);
    return format;
}

} // namespace QorSoftware::StitchFormats
