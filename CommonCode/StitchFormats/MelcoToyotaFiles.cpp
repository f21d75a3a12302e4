// Melco EXP (2-byte moves with an escape byte) and Toyota 10O (3-byte records with a
// flag byte). Neither names its threads: colours cycle through the old machine palette.
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/Stitches.h"
#include "Fundamentals/ByteReader.h"

#include "Fundamentals/ArchiverStream.h"

namespace QorSoftware::StitchFormats {

namespace {

bool IsJumpEscape(std::uint8_t a, std::uint8_t b)
{
    return a == 0x80 && (b == 0x02 || b == 0x04);
}

// A run of three jumps after a stitch is a trim: this jump's pair, then two more
// escaped jumps.
bool MelcoCheckForTrim(ByteReader& r)
{
    const std::size_t at = r.Pos();
    std::uint8_t p[2];
    bool trim = r.Get(p, 2) && r.Get(p, 2) && IsJumpEscape(p[0], p[1]) && r.Get(p, 2) && r.Get(p, 2) &&
                IsJumpEscape(p[0], p[1]);
    r.SetPos(at);
    return trim;
}

// Files that name no threads cycle through the old machine palette.
std::vector<unsigned> OldPaletteColours(int count)
{
    std::vector<unsigned> colours;
    for (int k = 0; k < count; ++k)
        colours.push_back(GetBrennRGB(k % 28 + 1));
    return colours;
}

int MelcoLoad(CStitches& store, IArchiverStream& in)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    in.SetPos(0);
    ByteReader bytes = ByteReader::FromStream(in);
    // Not a single pair: no design at all.
    if (bytes.Size() < 2)
        return LoadCorrupt;
    std::vector<CStitch> records;
    records.reserve(bytes.Size() / 2 + 1);
    int colours = 1;
    bool trimDone = true;
    bool jumpPrefix = false;
    long pendingColour = -1;
    std::uint8_t p[2];
    while (bytes.Get(p, 2)) {
        const auto dx = static_cast<std::int8_t>(p[0]);
        const auto dy = static_cast<std::int8_t>(p[1]);
        if (p[0] != 0x80) {
            if (jumpPrefix) {
                records.push_back(CStitch{kStitchJump, dx, dy});
                jumpPrefix = false;
            } else {
                records.push_back(CStitch{kStitchNormal, dx, dy});
                trimDone = false;
            }
            // Any real move ends the colour change; a zero-sum move such as (10, -10)
            // is a stitch like any other.
            if (dx != 0 || dy != 0)
                pendingColour = -1;
        } else if (p[1] == 0x01 || p[1] == 0x03) {
            records.push_back(CStitch{kStitchColour, 0, 0});
            // The escape covers the zero pair the writers put after it, nothing more.
            if (bytes.Remaining() >= 2 && bytes.Data()[bytes.Pos()] == 0 && bytes.Data()[bytes.Pos() + 1] == 0)
                bytes.Skip(2);
            ++colours;
            if (!ValidateNumCols(colours))
                return LoadCorrupt;
            if (records.size() > 1)
                pendingColour = static_cast<long>(records.size()) - 1;
            jumpPrefix = false;
            // The thread is cut for the new colour: the move to its first needle point
            // is no trim of its own.
            trimDone = true;
        } else if (p[1] == 0x80) {
            bytes.Skip(2);
            records.push_back(CStitch{kStitchTrim, 0, 0});
            jumpPrefix = true;
            trimDone = true;
        } else {
            jumpPrefix = true;
            if (!trimDone) {
                if (MelcoCheckForTrim(bytes)) {
                    records.push_back(CStitch{kStitchTrim, 0, 0});
                    trimDone = true;
                } else {
                    trimDone = false;
                }
            }
        }
    }
    if (pendingColour >= 0) {
        // A trailing colour change is undone.
        records[static_cast<size_t>(pendingColour)] = CStitch{kStitchNormal, 0, 0};
        --colours;
    }
    records.push_back(CStitch{kStitchEnd, 0, 0});
    store.SetLoadedDesign(records, OldPaletteColours(colours));
    return LoadOk;
}

int MelcoSave(CStitches& store, IArchiverRetriever& retriever)
{
    IArchiverStream* stream = retriever.GetArchiver();
    if (!retriever.IsArchiverValid() || stream == nullptr)
        return SaveCannotWrite;
    ByteWriter whole;
    // At most four bytes a record.
    const long count = store.GetCount();
    ByteCursor out = whole.Room(4 * static_cast<size_t>(count));
    const std::uint8_t* types = store.Types();
    const std::int8_t* dxs = store.Dx();
    const std::int8_t* dys = store.Dy();
    for (long i = 0; i < count; ++i) {
        if (types[i] == kStitchNormal) {
            out.Put8(static_cast<std::uint8_t>(dxs[i]));
            out.Put8(static_cast<std::uint8_t>(dys[i]));
            continue;
        }
        switch (types[i]) {
        case kStitchJump:
            out.Put8(0x80), out.Put8(0x04);
            out.Put8(static_cast<std::uint8_t>(dxs[i]));
            out.Put8(static_cast<std::uint8_t>(dys[i]));
            break;
        case kStitchStop:
        case kStitchColour:
            out.Put8(0x80), out.Put8(0x01), out.Put8(0x00), out.Put8(0x00);
            break;
        case kStitchTrim:
            // The format's own trim code; the pair after it is read as a jump, so a
            // stitch straight after the trim goes as that jump and a needle point.
            out.Put8(0x80), out.Put8(0x80), out.Put8(0x07), out.Put8(0x00);
            if (i + 1 < count && types[i + 1] == kStitchNormal) {
                ++i;
                out.Put8(static_cast<std::uint8_t>(dxs[i]));
                out.Put8(static_cast<std::uint8_t>(dys[i]));
                out.Put8(0x00), out.Put8(0x00);
            }
            break;
        default:
            break;
        }
    }
    whole.Commit(out);
    return whole.MoveTo(*stream) ? SaveOk : SaveCannotWrite;
}

int ToyotaLoad(CStitches& store, IArchiverStream& in)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    in.SetPos(0);
    ByteReader bytes = ByteReader::FromStream(in);
    // Not a single record: no design at all.
    if (bytes.Size() < 3)
        return LoadCorrupt;
    std::vector<CStitch> records;
    records.reserve(bytes.Size() / 3 + 1);
    int colours = 1;
    std::uint8_t r[3];
    while (bytes.Get(r, 3)) {
        const std::uint8_t flag = r[0];
        if (flag == 0x81) {
            records.push_back(CStitch{kStitchTrim, 0, 0});
        } else if (flag == 0x82) {
            records.push_back(CStitch{kStitchStop, 0, 0});
        } else if (flag == 0x85) {
            records.push_back(CStitch{kStitchColour, 0, 0});
            if (!ValidateNumCols(++colours))
                return LoadCorrupt;
        } else if (flag == 0x87) {
            records.push_back(CStitch{kStitchEnd, 0, 0});
            bytes.Skip(3);
            break;
        } else if (flag == 0x8A) {
        } else {
            int dx = static_cast<std::int8_t>(r[2]);
            int dy = static_cast<std::int8_t>(r[1]);
            if (flag & 0x20)
                dx = -dx;
            if (flag & 0x40)
                dy = -dy;
            records.push_back(CStitch{static_cast<std::uint8_t>((flag & 0x10) ? kStitchJump : kStitchNormal),
                                      static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)});
        }
    }
    store.SetLoadedDesign(records, OldPaletteColours(colours));
    return LoadOk;
}

int ToyotaSave(CStitches& store, IArchiverRetriever& retriever)
{
    IArchiverStream* stream = retriever.GetArchiver();
    if (!retriever.IsArchiverValid() || stream == nullptr)
        return SaveCannotWrite;
    ByteWriter whole;
    // Three bytes a record.
    const long count = store.GetCount();
    ByteCursor out = whole.Room(3 * static_cast<size_t>(count));
    const std::uint8_t* types = store.Types();
    const std::int8_t* dxs = store.Dx();
    const std::int8_t* dys = store.Dy();
    for (long i = 0; i < count; ++i) {
        const int dx = dxs[i], dy = dys[i];
        switch (types[i]) {
        case kStitchNormal:
        case kStitchJump: {
            unsigned control = types[i] == kStitchNormal ? 0x80 : 0x90;
            if (dx < 0)
                control += 0x20;
            if (dy < 0)
                control += 0x40;
            out.Put8(control);
            out.Put8(static_cast<unsigned>(dy < 0 ? -dy : dy));
            out.Put8(static_cast<unsigned>(dx < 0 ? -dx : dx));
            break;
        }
        case kStitchStop:
            out.Put8(0x82), out.Put8(0), out.Put8(0);
            break;
        case kStitchColour:
            out.Put8(0x85), out.Put8(0), out.Put8(0);
            break;
        case kStitchTrim:
            out.Put8(0x81), out.Put8(0), out.Put8(0);
            break;
        case kStitchEnd:
            out.Put8(0x87), out.Put8(0), out.Put8(0);
            break;
        default:
            break;
        }
    }
    whole.Commit(out);
    return whole.MoveTo(*stream) ? SaveOk : SaveCannotWrite;
}

} // namespace

const CStoreFormat& ToyotaFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo&) { return ToyotaLoad(s, in); },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation*, const IHusVipCodec*) { return ToyotaSave(s, out); });
    return format;
}

const CStoreFormat& MelcoFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo&) { return MelcoLoad(s, in); },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation*, const IHusVipCodec*) { return MelcoSave(s, out); });
    return format;
}

} // namespace QorSoftware::StitchFormats
