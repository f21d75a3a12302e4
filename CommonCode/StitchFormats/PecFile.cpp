// Brother PEC: "#PEC0001", the 512-byte PEC header, the stitch block and one
// combined thumbnail.
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/PecStitchData.h"
#include "StitchFormats/PecThumbnails.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/Stitches.h"

#include "Fundamentals/ArchiverStream.h"

#include <algorithm>
#include <cstring>

namespace QorSoftware::StitchFormats {

int CStitches::BrotherPECLoad(IArchiverStream& in)
{
    ByteReader bytes = ByteReader::WholeStream(in);
    std::uint8_t magic[8];
    if (!bytes.Get(magic, 8) || std::memcmp(magic, "#PEC", 4) != 0)
        return LoadUnrecognizedExtension;
    std::uint8_t colourList[384];
    std::memset(colourList, 0, sizeof colourList);
    if (!bytes.Skip(48) || !bytes.Get(colourList, sizeof colourList))
        return LoadUnrecognizedExtension;
    if (IsCanFileData(bytes.Data(), std::min<std::size_t>(bytes.Size(), 1024)))
        return LoadCorrupt;
    bytes.SetPos(520);
    CStitchBuildingArray records;
    const auto [status, count] = ReadCardData(bytes, records, false, true);
    if (status != 0)
        return status;
    (void)count;
    AssignRecords(records.Records());
    HandleBrotherColours(*this, colourList);
    SizeDesign();
    return LoadOk;
}

int CStitches::BrotherPECSave(IArchiverRetriever& retriever, const ISaveInformation* options)
{
    const int stops = CountStops(*this);
    if (stops > 0) {
        CStitches copy(m_defaultManufacturer);
        MakeStopless(*this, copy, stops);
        return copy.BrotherPECSave(retriever, options);
    }
    IArchiverStream* stream = retriever.GetArchiver();
    if (!retriever.IsArchiverValid() || stream == nullptr)
        return SaveCannotWrite;
    std::uint8_t header[512];
    std::memset(header, ' ', sizeof header);
    std::memcpy(header, "LA:", 3);
    header[3] = 0;
    std::string path;
    if (options != nullptr && options->GetStringParameter(SaveKeys::kFilename, path) && !path.empty())
        PutName(reinterpret_cast<char*>(header + 3), path);
    header[19] = 0x0D;
    header[32] = 0xFF;
    header[33] = 0x00;
    header[34] = 0x06;
    header[35] = 0x26;
    ByteWriter block;
    if (!SaveBrotherCardData(*this, block, header + 48, FlipNone, nullptr, nullptr))
        return SaveCannotWrite; // more colour blocks than the one-byte count holds
    WriteDisplayData(*this, 38, 6, false, block, nullptr, nullptr);
    ByteWriter out;
    out.Put("#PEC0001", 8);
    out.Put(header, sizeof header);
    out.Put(block.Bytes().data(), block.Size());
    return out.WriteTo(*stream) ? SaveOk : SaveCannotWrite;
}

const CStoreFormat& PecFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo&) {
            return s.BrotherPECLoad(in);
        },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation* options, const IHusVipCodec*) { return s.BrotherPECSave(out, options); });
    return format;
}

} // namespace QorSoftware::StitchFormats
