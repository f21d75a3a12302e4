// Molne PCS: absolute positions in sixths of a millimetre with an 8-bit fraction, a
// palette of up to 16 colours and colour records that name a palette entry.
#include "StitchFormats/FormatTable.h"
#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/StitchBuildingArray.h"
#include "StitchFormats/Stitches.h"
#include "Fundamentals/ByteReader.h"

#include <algorithm>
#include <string>
#include <vector>

namespace QorSoftware::StitchFormats {

namespace {

constexpr int kMaxPcsColourBlocks = 1000;

int FromPcs(std::int32_t v)
{
    return static_cast<int>(static_cast<double>(v) * 1.6667 / 256.0 + 0.5);
}

std::int32_t ToPcs(int v)
{
    return static_cast<std::int32_t>(static_cast<double>(v) / 1.6667 * 256.0);
}

void StartPosition(std::int8_t code, int& x, int& y)
{
    static const int starts[4][2] = {{830, 45}, {830, 450}, {400, 400}, {600, 575}};
    x = y = 0;
    if (code >= 0 && code <= 3) {
        x = starts[code][0];
        y = starts[code][1];
    }
}

// ToPcs of the positions a design inside the hoop takes, worked out once: a division
// per coordinate is most of a record's cost.
struct PcsCoordinates {
    static constexpr int kLow = -2048, kHigh = 2048;
    std::int32_t values[kHigh - kLow];
    PcsCoordinates()
    {
        for (int v = kLow; v < kHigh; ++v)
            values[v - kLow] = ToPcs(v);
    }
    std::int32_t operator()(int v) const { return v >= kLow && v < kHigh ? values[v - kLow] : ToPcs(v); }
};

void PutStitchRecord(ByteCursor& out, const PcsCoordinates& pcs, int x, int y)
{
    ByteOrder::StoreLE(out.p, static_cast<std::uint32_t>(pcs(x)));
    ByteOrder::StoreLE(out.p + 4, static_cast<std::uint32_t>(pcs(y)));
    out.p[8] = 0;
    out.p += 9;
}

void PutColourRecord(ByteCursor& out, int index)
{
    std::uint8_t rec[9] = {static_cast<std::uint8_t>(index), 0, 0, 0, 0, 0, 0, 0, 3};
    out.Put(rec, 9);
}

int MolneLoad(CStitches& store, IArchiverStream& in, const ICharEncoding* encoding)
{
    ByteReader r = ByteReader::WholeStream(in);
    std::uint8_t head[4];
    if (!r.Get(head, 4))
        return LoadCannotOpen;
    int paletteCount = 0;
    if (head[0] == '2') {
        if (head[1] > 3)
            return LoadUnrecognizedFormat;
        paletteCount = ByteOrder::LoadLE<std::uint16_t>(head + 2);
    } else if (head[0] == '1') {
        r.SetPos(1);
    } else {
        return LoadUnrecognizedFormat;
    }
    if (paletteCount > 16 || IsCanFileData(r.Data(), r.Size()))
        return LoadCorrupt;
    std::uint8_t palette[64] = {};
    SetToPcsCols(palette);
    if (!r.Get(palette, 4 * static_cast<size_t>(paletteCount)))
        return LoadCorrupt;
    std::uint16_t stitchCount = 0;
    if (!r.Get16(stitchCount))
        return LoadCorrupt;

    int prevX = 0, prevY = 0;
    StartPosition(static_cast<std::int8_t>(head[1]), prevX, prevY);
    std::vector<int> blockIndices{0};
    bool stitchSeen = false;
    bool firstColourSeen = false;
    // Decoded straight into the store's record vector, measured on the way. One record
    // per 9 bytes left, as far as the stitch count and block limit reach, and half as
    // many again for long moves that are split; more grow it.
    StitchRecords records;
    CStitches::RecordWalk walk;
    const size_t recordsHeld = std::min<size_t>(r.Remaining() / 9, stitchCount + kMaxPcsColourBlocks);
    // Written through a pointer into room made beforehand (uninitialised), cut to what
    // was written at the end: the vector's end is not reloaded after every record.
    records.resize(recordsHeld + recordsHeld / 2 + 2);
    CStitch* out = records.data();
    size_t used = 0;
    const auto makeRoom = [&](size_t n) {
        if (records.size() - used < n) {
            records.resize(std::max(2 * records.size(), used + n));
            out = records.data();
        }
    };
    std::vector<CStitch> pieces;
    bool afterBreak = true;
    size_t trims = 0; // not counted against the record limit
    const std::uint8_t* next = r.Data() + r.Pos();
    size_t left = r.Remaining();
    while (stitchCount != 0 && used - trims < static_cast<size_t>(kMaxStitchRecords) + 1) {
        if (left < 9)
            break; // shorter than its stitch count says
        const std::uint8_t* const rec = next;
        next += 9;
        left -= 9;
        // Flag bit 0x01 marks a colour record: 3 as written here, 1 as other programs write it.
        if ((rec[8] & 0x01) != 0) {
            if (paletteCount == 0)
                continue;
            // Some programs list fewer colours than they change to: an entry past the list
            // is that of the default palette the list was laid over, and past those
            // sixteen the entries repeat.
            const int entry = rec[0] % 16;
            if (!stitchSeen && !firstColourSeen) {
                blockIndices[0] = entry;
            } else {
                // More colour blocks than kept.
                if (static_cast<int>(blockIndices.size()) >= kMaxPcsColourBlocks)
                    return LoadCorrupt;
                makeRoom(1);
                out[used++] = CStitch{kStitchColour, 0, 0};
                walk.Add(CStitch{kStitchColour, 0, 0});
                blockIndices.push_back(entry);
                afterBreak = true;
            }
            firstColourSeen = true;
            continue;
        }
        const int x = FromPcs(ByteOrder::LoadLE<std::int32_t>(rec)), y = FromPcs(ByteOrder::LoadLE<std::int32_t>(rec + 4));
        // Positions come from the file: one beyond any machine field is corrupt data,
        // and splitting a move of that length would only fill memory.
        if (!IsPlausibleCoordinate(x) || !IsPlausibleCoordinate(y))
            return LoadCorrupt;
        // A record on the previous position is a needle point there too.
        const int dx = x - prevX, dy = y - prevY;
        if (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy < kShortMoveSquareLimit) {
            if (used == records.size())
                makeRoom(1);
            const CStitch stitch{kStitchNormal, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)};
            out[used++] = stitch;
            walk.Move(stitch.dx, stitch.dy);
        } else {
            pieces.clear();
            AppendLongMove(pieces, dx, dy, kMaxMoveLength, kStitchNormal, true);
            // The store's InsertTrim rule as the move is split: a trim before a run of
            // three or more jumps that follows a stitch. The pieces are jumps (none
            // without a move) and a stitch, so runs stand alone.
            size_t run = 0;
            while (run < pieces.size() && pieces[run].type == kStitchJump)
                ++run;
            const bool trim = CStitches::TrimGoesBefore(afterBreak, static_cast<int>(std::min<size_t>(run, CStitches::kJumpsBeforeTrim)));
            makeRoom(pieces.size() + 1);
            if (trim) {
                out[used++] = CStitch{kStitchTrim, 0, 0};
                ++trims;
            }
            for (const CStitch& piece : pieces) {
                out[used++] = piece;
                walk.Add(piece);
            }
        }
        afterBreak = afterBreak && !CStitches::StitchEndsBreak(used >= 2 && out[used - 2].type == kStitchColour, dx, dy);
        --stitchCount;
        stitchSeen = true;
        prevX = x;
        prevY = y;
    }
    r.SetPos(static_cast<size_t>(next - r.Data()));
    r.Skip(std::min<size_t>(13, r.Remaining()));
    std::string note;
    std::uint8_t c = 0;
    while (note.size() < 1024 && r.Get8(c) && c != 0)
        note.push_back(static_cast<char>(c));
    if (encoding != nullptr)
        store.SetNote(encoding->ConvertToWChars(note));
    if (used - trims >= static_cast<size_t>(kMaxStitchRecords) + 1)
        return LoadCorrupt;
    makeRoom(1);
    out[used++] = CStitch{kStitchEnd, 0, 0};
    records.resize(used);
    if (store.GetCount() != 0)
        return LoadCorrupt; // a store is filled once
    store.AssignRecords(std::move(records), walk.Result());
    if (paletteCount > 0) {
        store.SetNumberColours(static_cast<int>(blockIndices.size()));
        for (size_t k = 0; k < blockIndices.size(); ++k) {
            const std::uint8_t* e = palette + 4 * blockIndices[k];
            store.SetColour(static_cast<int>(k), MakeRgb(e[0], e[1], e[2]));
            store.SetManufacturer(static_cast<int>(k), store.GetDefaultManufacturer());
        }
    } else {
        store.SetNumberColours(1);
        store.SetColour(0, 0);
        store.SetManufacturer(0, store.GetDefaultManufacturer());
    }
    store.SizeDesign();
    return LoadOk;
}

int MolneSave(CStitches& store, IArchiverRetriever& out)
{
    const FormatLimits& limits = FindFormatRow(Molne)->limits;
    if (store.GetDesignWidth() > limits.maxDesignWidth || store.GetDesignHeight() > limits.maxDesignHeight)
        return SaveTooLarge;
    const int colourCount = store.GetNumberColours();
    std::vector<unsigned> reduced;
    CStitches::ConvertRGBOut(store, reduced, ConvertMolne);
    std::vector<rgbData> distinct(reduced.size() + 1);
    const int distinctCount = NumberDistinctRGB(reduced.data(), static_cast<int>(reduced.size()), distinct.data());
    std::uint8_t palette[64];
    SetToPcsCols(palette);
    for (int i = 0; i < distinctCount && i < 15; ++i) {
        palette[4 * i] = static_cast<std::uint8_t>(RedOf(distinct[i]));
        palette[4 * i + 1] = static_cast<std::uint8_t>(GreenOf(distinct[i]));
        palette[4 * i + 2] = static_cast<std::uint8_t>(BlueOf(distinct[i]));
    }
    std::uint8_t entries[45];
    for (int i = 0; i < 15; ++i)
        for (int k = 0; k < 3; ++k)
            entries[3 * i + k] = palette[4 * i + k];
    std::vector<int> blockIndex(static_cast<size_t>(colourCount));
    for (int k = 0; k < colourCount; ++k) {
        const unsigned c = store.Colours()[k];
        blockIndex[k] = GetNearestColour(RedOf(c), GreenOf(c), BlueOf(c), 15, entries);
    }
    const auto indexOf = [&](int k) { return k < colourCount ? blockIndex[k] : 0; };

    IArchiverStream* stream = out.GetArchiver();
    if (stream == nullptr || !out.IsArchiverValid())
        return SaveCannotWrite;
    ByteWriter w;
    w.Put8(0x32);
    w.Put8(0x03);
    w.Put16(15);
    w.Put(palette, 60);
    const size_t countAt = w.Size();
    w.Put16(0);
    // Each record of the store gives at most one PCS record, the first two extra; of a
    // larger store no more than the count field's stitches and its colour and stop
    // records fit.
    const size_t maxStitches = static_cast<size_t>(limits.maxStitches);
    const CStitch* const recs = store.Records();
    size_t records = static_cast<size_t>(store.GetCount());
    if (records > maxStitches) {
        size_t others = 0;
        for (size_t k = 0; k < records; ++k)
            others += recs[k].type == kStitchStop || recs[k].type == kStitchColour;
        records = std::min(records, maxStitches + others);
    }
    ByteCursor o = w.Room(9 * (records + 2));
    static const PcsCoordinates pcs;
    int block = 0;
    PutColourRecord(o, indexOf(block));

    long i = 0;
    int x = 0, y = 0;
    // Adds the moves of jumps up to and including the next normal stitch.
    const auto throughNextStitch = [&]() {
        while (i < store.GetCount() && (recs[i].type == kStitchNormal || recs[i].type == kStitchJump)) {
            x += recs[i].dx;
            y += recs[i].dy;
            const bool normal = recs[i].type == kStitchNormal;
            ++i;
            if (normal)
                break;
        }
    };
    throughNextStitch();
    // Centred on the points written: the origin, where the records start, is none of them
    // when the design begins away from it, and centring on it would move the design again
    // at the next save.
    int minX = x, maxX = x, minY = y, maxY = y;
    for (long k = i, px = x, py = y; k < store.GetCount() && recs[k].type != kStitchEnd; ++k) {
        const std::uint8_t type = recs[k].type;
        if (type != kStitchNormal && type != kStitchJump)
            continue;
        px += recs[k].dx;
        py += recs[k].dy;
        // A run of jumps is written where it ends, as a stitch.
        const std::uint8_t next = k + 1 < store.GetCount() ? recs[k + 1].type : kStitchEnd;
        if (type == kStitchNormal || (next != kStitchJump && next != kStitchNormal)) {
            minX = std::min(minX, static_cast<int>(px));
            maxX = std::max(maxX, static_cast<int>(px));
            minY = std::min(minY, static_cast<int>(py));
            maxY = std::max(maxY, static_cast<int>(py));
        }
    }
    const int shiftX = 600 - (maxX + minX) / 2;
    const int shiftY = 575 - (maxY + minY) / 2;
    PutStitchRecord(o, pcs, x + shiftX, y + shiftY);
    long count = 1;
    const auto addStitch = [&]() {
        if (++count > limits.maxStitches)
            return false;
        PutStitchRecord(o, pcs, x + shiftX, y + shiftY);
        return true;
    };
    bool done = false;
    while (i < store.GetCount() && !done) {
        const CStitch r = recs[i];
        switch (r.type) {
        case kStitchNormal:
            x += r.dx;
            y += r.dy;
            ++i;
            if (!addStitch())
                return SaveTooManyStitches;
            break;
        case kStitchJump:
            throughNextStitch();
            if (!addStitch())
                return SaveTooManyStitches;
            break;
        case kStitchStop:
            PutColourRecord(o, indexOf(block));
            ++i;
            break;
        case kStitchColour:
            ++block;
            PutColourRecord(o, indexOf(block));
            ++i;
            break;
        case kStitchEnd:
            done = true;
            break;
        default:
            ++i;
            break;
        }
    }
    w.Commit(o);
    w.Poke16(countAt, static_cast<unsigned>(count));
    return w.MoveTo(*stream) ? SaveOk : SaveCannotWrite;
}

} // namespace

const CStoreFormat& MolneFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport& support, DesignInfo&) {
            return MolneLoad(s, in, support.charEncoding);
        },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation*, const IHusVipCodec*) { return MolneSave(s, out); });
    return format;
}

} // namespace QorSoftware::StitchFormats
