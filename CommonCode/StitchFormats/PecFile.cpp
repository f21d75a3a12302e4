// Brother PEC: "#PEC0001", the 512-byte PEC header, the stitch block and one
// combined thumbnail.
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/PecStitchData.h"
#include "StitchFormats/PecThumbnails.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/Stitches.h"
#include "StitchFormats/StoplessStitches.h"

#include "Fundamentals/ArchiverStream.h"

#include <algorithm>
#include <cstring>

namespace QorSoftware::StitchFormats {

namespace {

// The colour table of a PEC block: its count, then a palette index per colour.
void HandleBrotherColours(CStitches& design, const std::uint8_t* colourList)
{
    const int n = colourList[0];
    design.SetNumberColours(n + 1);
    for (int k = 0; k <= n; ++k) {
        design.SetColour(k, GetBrotherRGB(static_cast<int>(colourList[k + 1]) - 1));
        design.SetManufacturer(k, 1);
    }
}

int BrotherPECLoad(CStitches& store, IArchiverStream& in, DesignInfo& info)
{
    ByteReader bytes = ByteReader::WholeStream(in);
    // An empty or cut file is corrupt; eight bytes of something else are no PEC file.
    std::uint8_t magic[8];
    if (!bytes.Get(magic, 8))
        return LoadCorrupt;
    if (std::memcmp(magic, "#PEC", 4) != 0)
        return LoadUnrecognizedExtension;
    std::uint8_t colourList[384];
    std::memset(colourList, 0, sizeof colourList);
    if (!bytes.Skip(48) || !bytes.Get(colourList, sizeof colourList))
        return LoadCorrupt;
    if (IsCanFileData(bytes.Data(), std::min<std::size_t>(bytes.Size(), 1024)))
        return LoadCorrupt;
    bytes.SetPos(520);
    // A colour change to the thread already sewing is a stop (the format table's reading
    // restores them), known from the colour list before the stitches.
    std::vector<unsigned> threads;
    for (int k = 0; k <= colourList[0]; ++k)
        threads.push_back(GetBrotherRGB(static_cast<int>(colourList[k + 1]) - 1));
    const std::vector<bool> stops = RepeatedThreads(threads);
    StitchRecords records;
    CStitches::Measures measures;
    const auto [status, count] = ReadCardData(bytes, records, measures, false, true, &stops, &info.endsEarly);
    // A PEC file whose stitch block holds nothing readable is a damaged file.
    if (status != 0)
        return status == LoadUnrecognizedExtension ? LoadCorrupt : status;
    (void)count;
    store.SetLoadedDesign(std::move(records), {}, measures);
    HandleBrotherColours(store, colourList);
    // A cut block keeps the colours of the blocks it reached.
    if (info.endsEarly.has_value() && measures.colourChanges + 1 < store.GetNumberColours())
        store.ResizeColours(static_cast<int>(measures.colourChanges) + 1);
    return LoadOk;
}

int BrotherPECSave(CStitches& store, IArchiverRetriever& retriever, const ISaveInformation* options)
{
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
    // One buffer for the whole file, handed to the stream: the header's colour list is
    // known after the stitch block and set in place.
    ByteWriter out;
    out.Put("#PEC0001", 8);
    out.Put(header, sizeof header);
    // Most designs have no stops: the block writer finds any on its way, and a design
    // with them is written as a stopless copy.
    bool hasStops = false;
    const bool written = SaveBrotherCardData(store, out, header + 48, FlipNone, nullptr, nullptr, hasStops);
    if (hasStops) {
        CStitches copy(store.GetDefaultManufacturer());
        MakeStopless(store, copy, CountStops(store));
        return BrotherPECSave(copy, retriever, options);
    }
    if (!written)
        return SaveCannotWrite; // more colour blocks than the one-byte count holds
    std::memcpy(out.Bytes().data() + 8, header, sizeof header);
    WriteDisplayData(store, 38, 6, false, out, nullptr, nullptr);
    return out.MoveTo(*stream) ? SaveOk : SaveCannotWrite;
}

} // namespace

const CStoreFormat& PecFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo& info) {
            return BrotherPECLoad(s, in, info);
        },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation* options, const IHusVipCodec*) { return BrotherPECSave(s, out, options); });
    return format;
}

} // namespace QorSoftware::StitchFormats
