// Tajima DST: a 512-byte text header, then 3-byte triplets with the moves in balanced
// ternary. No colour table, stop or trim: stops travel as colour changes and trims as
// three small jumps that return to the same point.
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/JumpTravels.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/PecStitchData.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/StitchRuns.h"
#include "StitchFormats/Stitches.h"
#include "StitchFormats/TajimaTriplets.h"
#include "Fundamentals/ByteReader.h"

#include "Fundamentals/ArchiverStream.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace QorSoftware::StitchFormats {

namespace {

using namespace DstTriplets;

// The header's size and the place of its padding.
constexpr size_t kHeaderSize = 512;
constexpr size_t kHeaderPadding = 387;

void AppendTriplet(ByteWriter& out, int dx, int dy, bool jump)
{
    PutTriplet(out.Extend(3), dx, dy, jump);
}

// A trim: three small jumps that return to the point.
std::uint8_t* PutTrim(std::uint8_t* w)
{
    w = PutTriplet(w, 3, 0, true);
    w = PutTriplet(w, -2, 0, true);
    return PutTriplet(w, -1, 0, true);
}

// The moving jump triplets PutMove writes for a jump record.
int JumpTriplets(CStitch r)
{
    if (r.dx < -kMaxTripletMove || r.dx > kMaxTripletMove || r.dy < -kMaxTripletMove || r.dy > kMaxTripletMove)
        return (r.dx / 2 != 0 || r.dy / 2 != 0) + (r.dx - r.dx / 2 != 0 || r.dy - r.dy / 2 != 0);
    return r.dx != 0 || r.dy != 0;
}

// A header line: the label, the number right-aligned in its places, cut to the line.
std::string NumberLine(const char* label, int places, long value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s%*ld", label, places, value);
    std::string line(text);
    const size_t length = std::string(label).size() + static_cast<size_t>(places);
    line.resize(length, ' ');
    line += '\x0D';
    return line;
}

void PutNumberLine(ByteWriter& out, const char* label, int places, long value)
{
    out.Put(NumberLine(label, places, value));
}

int TajimaSave(CStitches& s, IArchiverRetriever& retriever, const ISaveInformation* options)
{
    IArchiverStream* stream = retriever.GetArchiver();
    if (!retriever.IsArchiverValid() || stream == nullptr)
        return SaveCannotWrite;
    char name[9] = {};
    std::string path;
    if (options != nullptr && options->GetStringParameter(SaveKeys::kFilename, path))
        PutName(name, path);

    s.SizeDesign();
    ByteWriter out;
    char label[24];
    std::snprintf(label, sizeof label, "LA:%-16s", name);
    out.Put(label, 19);
    out.Put8(0x0D);
    // The records' count, with the trims the travels add (put in once they are written).
    const size_t countAt = out.Size();
    long trimsAdded = 0;
    PutNumberLine(out, "ST:", 7, s.GetCount());
    // A stop travels as a colour change: counted as one, the count is what a reader of
    // the file finds, so the file of that reading is the same file.
    long stops = 0;
    for (long i = 0; i < s.GetCount(); ++i)
        stops += s.Records()[i].type == kStitchStop ? 1 : 0;
    PutNumberLine(out, "CO:", 3, s.GetNumberColours() + stops);
    PutNumberLine(out, "+X:", 5, static_cast<std::int16_t>(s.GetMaxX()));
    PutNumberLine(out, "-X:", 5, -static_cast<std::int16_t>(s.GetMinX()));
    PutNumberLine(out, "+Y:", 5, static_cast<std::int16_t>(s.GetMaxY()));
    PutNumberLine(out, "-Y:", 5, -static_cast<std::int16_t>(s.GetMinY()));
    PutNumberLine(out, "AX:+", 5, 0);
    PutNumberLine(out, "AY:", 6, 0);
    PutNumberLine(out, "MX:+", 5, 0);
    PutNumberLine(out, "MY:+", 5, 0);
    out.Put(std::string("PD:******"));
    out.Put8(0x0D);
    out.Put8(0x1A);
    out.Fill(' ', kHeaderPadding);

    AppendTriplet(out, 0, 0, true);
    // The triplets are written in place: at most nine bytes a record, a spare byte for the
    // usual stitch's word, and room for one travel's trim code and first jump beyond that.
    constexpr size_t kMost = 9, kSpare = 1, kTravel = 15;
    const CStitch* records = s.Records();
    const long count = s.GetCount();
    long planned = 0; // the records up to here belong to a travel already planned
    WriteRecordBlocks(out, count, 3, kMost, kSpare + kTravel, [&](long i, long stop, ByteCursor& cursor) {
        std::uint8_t* w = cursor.p;
        for (; i < stop; ++i) {
            const CStitch r = records[i];
            const int dx = r.dx, dy = r.dy;
            if (r.type == kStitchNormal && dx >= -kMaxTripletMove && dx <= kMaxTripletMove && dy >= -kMaxTripletMove && dy <= kMaxTripletMove) [[likely]] {
                // The usual stitch: one word, whose fourth byte the next triplet
                // overwrites.
                ByteOrder::StoreLE(w, StitchWord(dx, dy));
                w += 3;
                continue;
            }
            if (r.type == kStitchEnd) {
                i = std::numeric_limits<long>::max();
                break;
            }
            switch (r.type) {
            case kStitchNormal:
                w = PutMove(w, dx, dy, false);
                break;
            case kStitchJump:
                if (i >= planned) {
                    if (static_cast<size_t>(cursor.end - w) <
                        kTravel + kMost * static_cast<size_t>(stop - i - 1) + kSpare) {
                        // Too little room left for the travel: the next block begins with it.
                        cursor.p = w;
                        return i;
                    }
                    const TravelPlan plan = PlanTravel(records, i, count, kMaxTripletMove, JumpTriplets);
                    planned = plan.end;
                    if (plan.pieces > 0) {
                        PutTravelPieces(plan, [&w](std::uint8_t type, int px, int py) {
                            w = PutTriplet(w, px, py, type == kStitchJump);
                        });
                        i = plan.end - 1;
                        break;
                    }
                    if (plan.trimFirst) {
                        w = PutTrim(w);
                        ++trimsAdded;
                    }
                }
                w = PutMove(w, dx, dy, true);
                break;
            case kStitchStop:
            case kStitchColour:
                w[0] = 0x00, w[1] = 0x00, w[2] = kColourFlags | kAlwaysSet;
                w += 3;
                break;
            case kStitchTrim:
                w = PutTrim(w);
                break;
            default:
                break;
            }
        }
        cursor.p = w;
        return i;
    });
    if (trimsAdded > 0) {
        const std::string line = NumberLine("ST:", 7, s.GetCount() + trimsAdded);
        std::copy(line.begin(), line.end(), out.Bytes().begin() + static_cast<std::ptrdiff_t>(countAt));
    }
    // The end triplet and the end-of-file byte.
    const std::uint8_t tail[4] = {0x00, 0x00, kEndFlags | kAlwaysSet, 0x1A};
    out.Put(tail, 4);
    return out.MoveTo(*stream) ? SaveOk : SaveCannotWrite;
}

// How many of the jump records that the triplets from b make follow each other, up to
// three (InsertTrim's run).
int JumpRecordsAt(const std::uint8_t* b, const std::uint8_t* end)
{
    int run = 0;
    for (; b != end && run < CStitches::kJumpsBeforeTrim; b += 3) {
        if ((b[2] & kColourFlags) == kColourFlags || (b[2] & kJumpFlag) == 0)
            break;
        run += BiasedMove(b) != kZeroMove;
    }
    return run;
}

// The records the header's "ST:" line announces; none where the line is missing or
// unreadable.
optional<std::uint64_t> AnnouncedRecords(const ByteReader& bytes)
{
    constexpr size_t kCountAt = 20, kPlaces = 7;
    if (bytes.Size() < kCountAt + 3 + kPlaces || std::memcmp(bytes.Data() + kCountAt, "ST:", 3) != 0)
        return {};
    const char* p = reinterpret_cast<const char*>(bytes.Data()) + kCountAt + 3;
    const char* const end = p + kPlaces;
    while (p != end && *p == ' ')
        ++p;
    std::uint64_t value = 0;
    const auto [last, error] = std::from_chars(p, end, value);
    if (error != std::errc() || last == p)
        return {};
    return value;
}

int TajimaLoad(CStitches& s, IArchiverStream& in, DesignInfo& info)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    ByteReader bytes = ByteReader::WholeStream(in);
    // A header without a single triplet behind it holds no design.
    if (bytes.Size() < kHeaderSize + 3)
        return LoadCorrupt;
    // At most one record a triplet, a trim for every three jumps, and the end: written
    // in place, never cleared.
    const size_t triplets = (bytes.Size() - kHeaderSize) / 3;
    StitchRecords records(triplets + triplets / 3 + 1);
    CStitch* const first = records.data();
    CStitch* w = first;
    // The trims InsertTrim would add put in on the way, with no call in the loop, so that
    // its state stays in registers; measured a slice at a time behind it, while the
    // slice's records are in cache.
    CStitches::RecordWalk walk;
    CStitch* measured = first;
    bool afterBreak = true;
    const std::uint8_t* b = bytes.Data() + kHeaderSize;
    const std::uint8_t* const end = b + 3 * triplets;
    constexpr std::ptrdiff_t kSlice = 3 * 4096;
    bool ended = false;
    while (b != end && !ended) {
        walk.AddAll(measured, static_cast<size_t>(w - measured));
        measured = w;
        const std::uint8_t* const sliceEnd = b + std::min(kSlice, end - b);
        for (; b != sliceEnd; b += 3) {
            const unsigned b2 = b[2];
            const std::uint32_t sum = BiasedMove(b);
            if ((b2 & kJumpFlag) == 0) [[likely]] {
                // A stitch: its record as one word, whose fourth byte the next record or
                // the end overwrites (the bias leaves the low byte of each half as it is).
                const std::uint32_t word = kStitchNormal | (sum & 0xFF) << 8 | (sum & 0xFF0000);
                if (afterBreak) [[unlikely]]
                    afterBreak = !CStitches::StitchEndsBreak(w != first && w[-1].type == kStitchColour,
                                                             static_cast<std::int8_t>(word >> 8),
                                                             static_cast<std::int8_t>(word >> 16));
                std::memcpy(w++, &word, sizeof word);
                continue;
            }
            if ((b2 & kColourFlags) == kColourFlags) [[unlikely]] {
                if ((b2 & kEndFlags) == kEndFlags) {
                    ended = true;
                    break;
                }
                // Several in a row stay: all but the last were stops (the format
                // table's reading turns them back into stops).
                *w++ = CStitch{kStitchColour, 0, 0};
                afterBreak = true;
                continue;
            }
            // A jump of length zero moves nothing.
            if (sum == kZeroMove)
                continue;
            if (CStitches::TrimGoesBefore(afterBreak, JumpRecordsAt(b, end))) [[unlikely]] {
                *w++ = CStitch{kStitchTrim, 0, 0};
                afterBreak = true;
            }
            const auto rx = static_cast<std::int8_t>(static_cast<int>(sum & 0xFFFF) - static_cast<int>(3 * kDigitBias));
            const auto ry = static_cast<std::int8_t>(static_cast<int>(sum >> 16) - static_cast<int>(3 * kDigitBias));
            *w++ = CStitch{kStitchJump, rx, ry};
        }
    }
    // Without its end triplet, a file shorter than its header says was cut: the complete
    // triplets are read all the same.
    if (!ended) {
        if (const optional<std::uint64_t> announced = AnnouncedRecords(bytes); announced && *announced > triplets)
            info.endsEarly = EndsEarly{triplets, *announced, EndsEarly::Stitches};
    }
    *w++ = CStitch{kStitchEnd, 0, 0};
    walk.AddAll(measured, static_cast<size_t>(w - measured));
    // Every colour change gets its colour (from the old machine palette), up to the
    // system's colour limit.
    const long changes = walk.colourChanges;
    if (changes >= kMaxColours || !ValidateNumCols(static_cast<int>(changes) + 1))
        return LoadCorrupt;
    records.resize(static_cast<size_t>(w - first));
    s.SetLoadedDesign(std::move(records), CycledBrennColours(changes + 1), walk.Result());
    s.SizeDesign();
    return LoadOk;
}

} // namespace

const CStoreFormat& TajimaFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo& info) { return TajimaLoad(s, in, info); },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation* options, const IHusVipCodec*) { return TajimaSave(s, out, options); });
    return format;
}

} // namespace QorSoftware::StitchFormats
