/*
 * Reads and writes JEF embroidery files: a header, two colour tables and a body of two-byte words.
 * Loading checks the offsets and the colour count, looks up the hoop by version and code, and
 * leaves the body to ReadSewBody. Saving picks version and hoop code, removes stops by saving a
 * copy, turns the design if asked, then measures it and tests it against the hoop. The output is
 * collected in a ByteWriter, has its word count filled in last, and then moves to the stream.
 */
#include "StitchFormats/JanomeJef.h"

#include "StitchFormats/FormatTable.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/PecStitchData.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/StitchBuildingArray.h"
#include "StitchFormats/StitchRuns.h"

#include "Fundamentals/ArchiverStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace QorSoftware::StitchFormats {

namespace {

// Writes four distances from the design to the edges of a centred field. In version 10, a field
// 1100 wide and a design from -200 to 300 give 350 on the left and 250 on the right. Another
// version than 10 or 20 would write nothing and shift the rest of the header; JefSave uses just
// those two.
void PutMargins(ByteWriter& out, CStitches& d, int w, int h, int version)
{
    const int hw = w / 2, hh = h / 2;
    if (version == 10) {
        out.Put32(static_cast<std::uint32_t>(hw + d.GetMinX()));
        out.Put32(static_cast<std::uint32_t>(hh - d.GetMaxY()));
        out.Put32(static_cast<std::uint32_t>(hw - d.GetMaxX()));
        out.Put32(static_cast<std::uint32_t>(hh + d.GetMinY()));
    } else if (version == 20) {
        out.Put32(static_cast<std::uint32_t>(hw + d.GetMinX()));
        out.Put32(static_cast<std::uint32_t>(hh - d.GetMaxX()));
        out.Put32(static_cast<std::uint32_t>(hw - d.GetMaxY()));
        out.Put32(static_cast<std::uint32_t>(hh + d.GetMinY()));
    }
}

// Four words like PutMargins, so the fields behind them stay in place.
void PutNoMargins(ByteWriter& out)
{
    for (int i = 0; i < 4; ++i)
        out.Put32(0xFFFFFFFFu);
}

} // namespace

namespace {

int JefLoad(CStitches& store, IArchiverStream& in, DesignInfo& info)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    ByteReader bytes = ByteReader::WholeStream(in);
    std::uint32_t dataOffset = 0, version = 0, colourWord = 0, hoopWord = 0;
    if (!bytes.Get32(dataOffset) || !bytes.Get32(version))
        return LoadCorrupt;
    bytes.SetPos(24);
    if (!bytes.Get32(colourWord))
        return LoadCorrupt;
    const int colourCount = static_cast<std::int16_t>(colourWord & 0xFFFF);
    if (colourCount <= 0)
        return LoadCorrupt;
    std::uint32_t wordCount = 0;
    if (!bytes.Get32(wordCount))
        return LoadCorrupt;
    bytes.SetPos(32);
    if (!bytes.Get32(hoopWord))
        return LoadCorrupt;
    const int hoopCode = static_cast<std::int16_t>(hoopWord & 0xFFFF);
    if (const JanomeHoopCode* hoop = FindJanomeHoopCode(static_cast<int>(version), hoopCode)) {
        info.hoopId = std::string(hoop->id);
        info.hoopSizeMm = std::make_pair(hoop->w, hoop->h);
        info.hoopRotated = false;
    }

    // The table is found backwards from the stitch data, which two tables of four bytes a colour
    // precede. With 3 colours and data at 140 it starts at 116. The subtraction may wrap for a
    // small dataOffset, so the next test rejects that case before the result is used.
    const std::uint64_t tableStart = static_cast<std::uint64_t>(dataOffset) - 8ull * static_cast<unsigned>(colourCount);
    if (dataOffset < 8ull * static_cast<unsigned>(colourCount) || tableStart + 4ull * colourCount > bytes.Size())
        return LoadCorrupt;
    bytes.SetPos(static_cast<std::size_t>(tableStart));
    std::vector<int> threads(static_cast<size_t>(colourCount));
    for (int& t : threads) {
        std::uint32_t v = 0;
        bytes.Get32(v);
        t = static_cast<std::int16_t>(v & 0xFFFF);
    }
    if (dataOffset > bytes.Size())
        return LoadCorrupt;
    bytes.SetPos(dataOffset);
    StitchRecords records;
    std::vector<unsigned> colours;
    if (!ReadSewBody(bytes, threads, 0, 0, records, colours))
        return LoadCorrupt;
    // Without its end word, a file holding fewer words than its header counts was cut;
    // it is read up to its last complete word all the same.
    const std::size_t at = bytes.Pos();
    const bool ended =
        at >= dataOffset + 2u && bytes.Data()[at - 2] == SewEndStch[0] && bytes.Data()[at - 1] == SewEndStch[1];
    const std::uint64_t words = (bytes.Size() - dataOffset) / 2;
    // 201 body bytes are 100 complete words; with 150 counted in the header and no end word, the
    // design loads and is reported as 100 of 150.
    if (!ended && words < wordCount)
        info.endsEarly = EndsEarly{words, wordCount, EndsEarly::Stitches};
    store.SetLoadedDesign(std::move(records), colours);
    return LoadOk;
}

int JefSave(CStitches& store, IArchiverRetriever& retriever, const ISaveInformation* options)
{
    int hoopWidth = 126, hoopHeight = 110, machineType = 0, hoopId = 10;
    bool rotate = false;
    if (options != nullptr) {
        int w, h, m, id;
        bool r;
        // Taken over together or not at all: if one of the five is missing, the defaults above
        // stay, so size, id and machine type are not mixed from two sources.
        if (options->GetIntParameter(SaveKeys::kJefHoopWidth, w) && options->GetIntParameter(SaveKeys::kJefHoopHeight, h) &&
            options->GetIntParameter(SaveKeys::kJefMachineType, m) && options->GetIntParameter(SaveKeys::kJefHoopId, id) &&
            options->GetBoolParameter(SaveKeys::kJefRotate90, r)) {
            hoopWidth = w;
            hoopHeight = h;
            machineType = m;
            hoopId = id;
            rotate = r;
        }
    }
    int version = 10, hoopCode = 0xFFFF;
    // Hoop 17 with machine type 3 skips the map and keeps version 10 with code 0xFFFF, as does an
    // id without a row. Hoop 10 gets version 20 and code 3.
    if (!(hoopId == 17 && machineType == 3)) {
        for (const JanomeJefData& row : JanomeJefVersionHoopIdMap()) {
            if (row.janomeHoopId == hoopId) {
                version = row.fileVersion;
                hoopCode = row.hoopCode;
                break;
            }
        }
    }
    const int stops = CountStops(store);
    // Runs before the turn, so the nested call turns the copy, once, and not the caller's design.
    if (stops > 0) {
        CStitches copy(1);
        MakeStopless(store, copy, stops);
        return JefSave(copy, retriever, options);
    }
    if (rotate) {
        for (long i = 0; i < store.GetCount(); ++i) {
            // A move of (10, 3) becomes (3, -10). The store itself is changed, and this has to
            // precede SizeDesign so that the extents are those of the turned design.
            const CStitch r = store.Record(i);
            store.PutStitch(static_cast<int>(i), CStitch{r.type, r.dy, static_cast<std::int8_t>(-r.dx)});
        }
    }
    store.SizeDesign();
    enum { ClassNone, ClassA, ClassB, ClassC } fit = ClassNone;
    // Tries half sizes of 250, 550 and 700 by 1000 units from the smallest up. The class found
    // decides which margin blocks are filled in, not whether the design is saved.
    store.SetHoopSize(250, 250);
    if (store.CheckFitHoop() == 0) {
        fit = ClassB;
    } else {
        store.SetHoopSize(550, 550);
        if (store.CheckFitHoop() == 0) {
            fit = ClassA;
        } else {
            store.SetHoopSize(700, 1000);
            // The version 20 margins take MaxX from 1000 and MaxY from 700, and these limits keep
            // both from going negative.
            if (store.CheckFitHoop() == 0 && (version != 20 || (store.GetMaxX() <= 1000 && store.GetMaxY() <= 700)))
                fit = ClassC;
        }
    }
    if (!DesignFitJanomeHoop(hoopId, store))
        return SaveTooLarge;
    if (hoopCode == 0xFFFF && hoopWidth != 0 && hoopHeight != 0) {
        if (store.GetMaxX() > 5 * hoopWidth || store.GetMinX() < -5 * hoopWidth || store.GetMaxY() > 5 * hoopHeight ||
            store.GetMinY() < -5 * hoopHeight)
            return SaveTooLarge;
    }
    const int n = store.GetNumberColours();
    IArchiverStream* stream = retriever.GetArchiver();
    if (!retriever.IsArchiverValid() || stream == nullptr)
        return SaveCannotWrite;

    ByteWriter out;
    // The stitch data start behind 52 bytes up to the extents, 64 for the four margin blocks and
    // two tables of 4 * n bytes; a field added to the header must change the 116.
    out.Put32(static_cast<std::uint32_t>(116 + 8 * n));
    out.Put32(static_cast<std::uint32_t>(version));
    char stamp[15] = {};
    std::string timeOption;
    if (options != nullptr && options->GetStringParameter(SaveKeys::kJefTime, timeOption)) {
        std::strncpy(stamp, timeOption.c_str(), 14);
    } else {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &local);
    }
    out.Put(stamp, 14);
    out.Put8(0), out.Put8(0);
    out.Put32(static_cast<std::uint32_t>(n));
    const size_t wordCountAt = out.Size();
    out.Put32(0);
    out.Put32(static_cast<std::uint32_t>(hoopCode));
    out.Put32(static_cast<std::uint32_t>(-store.GetMinX()));
    out.Put32(static_cast<std::uint32_t>(store.GetMaxY()));
    out.Put32(static_cast<std::uint32_t>(store.GetMaxX()));
    out.Put32(static_cast<std::uint32_t>(-store.GetMinY()));
    if (fit == ClassA || fit == ClassB)
        PutMargins(out, store, 1100, 1100, version);
    else
        PutNoMargins(out);
    if (fit == ClassB)
        PutMargins(out, store, 500, 500, version);
    else
        PutNoMargins(out);
    if (fit != ClassNone)
        PutMargins(out, store, 1400, 2000, version);
    else
        PutNoMargins(out);
    if (fit != ClassNone && version == 20)
        PutMargins(out, store, 1400, 2000, version);
    else
        PutNoMargins(out);
    for (int k = 0; k < n; ++k)
        out.Put32(static_cast<std::uint32_t>(GetClosestSewToRGB(store.GetColour(k)) + 1));
    for (int k = 0; k < n; ++k)
        out.Put32(13);

    long i = 0;
    int jx = 0, jy = 0;
    const CStitch* const records = store.Records();
    // Leading jumps are summed into one move, so (100, 0), (100, 0) and (50, 20) are passed on as
    // (250, 20). InsertSewLongJump returns a word count, which starts the total.
    while (i < store.GetCount() && records[i].type == kStitchJump) {
        jx += records[i].dx;
        jy += records[i].dy;
        ++i;
    }
    std::uint32_t words = static_cast<std::uint32_t>(InsertSewLongJump(out, jx, jy));
    // At most four bytes a record, written in place.
    const CStitch* const rest = records + i;
    WriteRecordBlocks(out, store.GetCount() - i, 2, 4, 0, [rest, &words](long k, long stop, ByteCursor& w) {
        std::uint32_t n = 0;
        for (; k < stop; ++k) {
            // The first test keeps the run inside this block. The step below is one short because
            // the loop adds the last 1.
            if (stop - k >= kStitchRun && RunAllOfType(rest + k, kStitchNormal)) {
                w.p = PutRunPairs(w.p, rest + k);
                n += kStitchRun;
                k += kStitchRun - 1;
                continue;
            }
            const CStitch r = rest[k];
            switch (r.type) {
            case kStitchNormal:
                w.Put8(static_cast<unsigned>(r.dx) & 0xFF);
                w.Put8(static_cast<unsigned>(r.dy) & 0xFF);
                n += 1;
                break;
            // A colour change is two words, the code and a zero move; the record's own move is not
            // written.
            case kStitchColour:
                w.Put(SewColourStch, 2);
                w.Put(SewZero, 2);
                n += 2;
                break;
            case kStitchJump:
                w.Put(SewJumpStch, 2);
                w.Put8(static_cast<unsigned>(r.dx) & 0xFF);
                w.Put8(static_cast<unsigned>(r.dy) & 0xFF);
                n += 2;
                break;
            default:
                break;
            }
        }
        words += n;
        return k;
    });
    out.Put(SewEndStch, 2);
    // The end word counts too: 3 stitches, a colour change and a jump after the leading part make
    // 3 + 2 + 2, plus 1 here.
    words += 1;
    out.Poke32(wordCountAt, words);
    return out.MoveTo(*stream) ? SaveOk : SaveCannotWrite;
}

} // namespace

const CStoreFormat& JefFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo& info) {
            return JefLoad(s, in, info);
        },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation* options, const IHusVipCodec*) { return JefSave(s, out, options); });
    return format;
}

} // namespace QorSoftware::StitchFormats
