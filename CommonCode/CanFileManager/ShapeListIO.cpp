/*
 * Writes and reads a design as a chunked container: magic, version and chunk count, then chunks
 * that each carry an id, a version and a payload length. Save fills in each length after its
 * payload, and Load uses the lengths to step from chunk to chunk whatever a chunk's reader
 * consumed. Each chunk reader works in a window over its own payload and returns a status; loaded
 * and skipped let the load go on, others end it. Pictures, texts, hoop, drawing and extra bytes
 * leave through callbacks, while objects go into the list. The round trip joins both directions by
 * collecting the callbacks' data and saving it again.
 */
#include "CanFileManager/ShapeListIO.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/MyObjectRW.h"
#include "CanFileManager/StringArchive.h"
#include "Fundamentals/Base64.h"
#include "Fundamentals/ByteReader.h"
#include "Fundamentals/FileSystem.h"
#include "Maths/Rounding.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Qh4Values/EmbThread.h"
#include "Qh4/IO/BaseArchiver.h"
#include "Qh4/IO/Qh4Exception.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace ShapeListObjects {

using namespace QorSoftware;
using Archivers::StreamWindow;
using Maths::AffineTransform;

namespace {

constexpr uint8_t kMagic[4] = {'%', 'C', 'A', 'N'};
constexpr uint16_t kContainerVersion = 1;
constexpr uint16_t kHeaderChunk = 1;
constexpr uint16_t kObjectListChunk = 2;
constexpr uint16_t kPictureChunk = 3;
constexpr uint16_t kDrawingChunk = 4;
constexpr uint16_t kExtraChunk = 5;
constexpr uint16_t kHoopRecord = 0x101;
constexpr uint16_t kTextFieldsRecord = 0x102;
constexpr uint16_t kPngFormat = 1;
// Two bytes of id, two of version and four of payload length; WriteChunk and ReadHead must agree
// on this.
constexpr uint64_t kHeadSize = 8;
constexpr uint64_t kPictureHeadSize = 6 * 4 + 2 + 4; // transform, format, byte count

// ---- writing

// Every write the stream refuses is an error, so a full medium never passes for a save.
class CheckedWriteArchiver final : public CBaseArchiver {
public:
    explicit CheckedWriteArchiver(IArchiverStream& stream) : CBaseArchiver(&stream, true) {}
    size_t Write(size_t count, const void* source) override
    {
        // An empty write returns without reaching the stream, so an empty vector's data(), which
        // may be null, is not passed on.
        if (count != 0 && CBaseArchiver::Write(count, source) != count)
            throw std::runtime_error("the stream refused a write of the VOD file");
        return count;
    }
};

uint32_t Length32(uint64_t n)
{
    // Counts and lengths take 32 bits in the file. Narrowing a larger one silently would store a
    // length that does not match the bytes, and a reader would then step to the wrong place.
    if (n > std::numeric_limits<uint32_t>::max())
        throw std::length_error("a VOD block longer than 4 GB");
    return uint32_t(n);
}

// The head with a placeholder length, the payload, then the length in its place.
template <class Payload>
void WriteChunk(CBaseArchiver& ar, uint16_t id, uint16_t version, Payload&& payload)
{
    ar << id << version << uint32_t(0);
    // The length field is the last four bytes of the head, hence start - 4. The first chunk's head
    // lies at 10, so start is 18; a payload of 100 bytes ends at 118, and 100 is stored at 14.
    // Going back to the end matters, as the next write would otherwise overwrite the payload.
    // Chunks nest because an inner call leaves the position at its own end.
    const uint64_t start = ar.GetPos();
    payload();
    const uint64_t end = ar.GetPos();
    ar.SetPos(start - 4);
    ar << Length32(end - start);
    ar.SetPos(end);
}

// ReadHoopRecord reads these fields in the same order; a change here needs a new record version
// and a matching reader.
void WriteHoop(CBaseArchiver& ar, const HoopInfo& hoop)
{
    WriteStdStringAsCountAndBytes32(ar, hoop.hoopId);
    ar << hoop.natural << hoop.width << hoop.height;
    WriteStdStringAsCountAndBytes32(ar, hoop.uiHint);
}

// ---- reading

struct ChunkHead {
    uint16_t id = 0;
    uint16_t version = 0;
    uint64_t start = 0; // of the payload, in the reading archiver's positions
    // Held in 64 bits although the file has 32, so start + length does not wrap for a chunk near
    // the 4 GB mark.
    uint64_t length = 0;
};

// False when the head or the payload it announces does not fit in what is left.
bool ReadHead(CBaseArchiver& ar, ChunkHead& head)
{
    // Tested before reading because the callers do not run this inside Parsed, so running out of
    // bytes has to show up as a result and not as an exception.
    if (ar.BytesRemaining() < kHeadSize)
        return false;
    uint32_t length = 0;
    ar >> head.id >> head.version >> length;
    head.start = ar.GetPos();
    head.length = length;
    return length <= ar.BytesRemaining();
}

// Runs one step of parsing; false when its bytes were short or corrupt. Only parsing
// runs here, never a callback, so the callbacks' own exceptions pass out of Load.
template <class Step>
bool Parsed(Step&& step)
{
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        // Running out of memory says nothing about the file, so it is passed on. This handler has
        // to stand before the one for std::exception, from which bad_alloc derives.
        throw;
    } catch (const Archivers::ReadRanOutOfBytes&) {
    } catch (const libQh4::Qh4Exception&) {
    } catch (const std::exception&) {
    }
    return false;
}

// A skipped chunk leaves the rest of the file readable, so Load carries on after it.
bool IsContinue(uint32_t status) { return status == kVodLoaded || status == kVodSkipped; }

bool Stops(CallbackReturnValue answer) { return answer == CallbackReturnValue::Stop; }

uint32_t ReadHoopRecord(IArchiverStream& stream, const ChunkHead& head, const HoopCallback& callback)
{
    // The window confines the reads to this record, so a wrong string length cannot run on into
    // the next one.
    StreamWindow window(stream, head.start, head.length);
    CBaseArchiver ar(&window, false);
    HoopInfo hoop;
    if (!Parsed([&] {
            hoop.hoopId = ReadStdStringAsCountAndBytes32(ar, true);
            ar.ReadT(hoop.natural, true);
            ar.ReadT(hoop.width, true);
            ar.ReadT(hoop.height, true);
            hoop.uiHint = ReadStdStringAsCountAndBytes32(ar, true);
        }))
        return kVodNotVodOrTruncated;
    // The callback is called outside Parsed, so what it throws reaches the caller of Load. An
    // empty callback counts as an answer to continue.
    return callback && Stops(callback(hoop)) ? kVodStoppedByCallback : kVodLoaded;
}

uint32_t ReadTextFieldsRecord(IArchiverStream& stream, const ChunkHead& head, const TextFieldCallback& callback)
{
    StreamWindow window(stream, head.start, head.length);
    CBaseArchiver ar(&window, false);
    // With 40 bytes left at most five entries fit, so a count of 6 is refused before a callback
    // has run.
    uint32_t count = 0;
    // An entry is at least a key and a text length.
    if (!Parsed([&] { ar.ReadT(count, true); }) || count > ar.BytesRemaining() / 8)
        return kVodNotVodOrTruncated;
    // Entries are handed over as they are read; those before a corrupt entry have already reached
    // the callback when the error is returned.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t key = 0;
        std::string text;
        if (!Parsed([&] {
                ar.ReadT(key, true);
                text = ReadStdStringAsCountAndBytes32(ar, true);
            }))
            return kVodNotVodOrTruncated;
        if (callback && Stops(callback(key, text)))
            return kVodStoppedByCallback;
    }
    return kVodLoaded;
}

uint32_t ReadHeaderChunk(IArchiverStream& stream, const ChunkHead& head, const HoopCallback& hoop,
    const TextFieldCallback& text)
{
    // The header must be understood, so another version ends the load, whereas the picture,
    // drawing and extra readers answer skipped.
    if (head.version != 1)
        return kVodUnsupportedVersion;
    StreamWindow window(stream, head.start, head.length);
    CBaseArchiver ar(&window, false);
    uint32_t count = 0;
    // Each record needs at least its 8-byte head, which bounds the count before the loop starts.
    if (!Parsed([&] { ar.ReadT(count, true); }) || count > ar.BytesRemaining() / kHeadSize)
        return kVodNotVodOrTruncated;
    for (uint32_t i = 0; i < count; ++i) {
        ChunkHead sub;
        if (!ReadHead(ar, sub))
            return kVodNotVodOrTruncated;
        // A record with an unknown id or version keeps this value and is stepped over, so it does
        // not mark the file as skipped.
        uint32_t status = kVodLoaded;
        // The window is passed on, not the outer stream, because sub.start was taken from an
        // archiver that reads through the window.
        if (sub.id == kHoopRecord && sub.version == 1)
            status = ReadHoopRecord(window, sub, hoop);
        else if (sub.id == kTextFieldsRecord && sub.version == 1)
            status = ReadTextFieldsRecord(window, sub, text);
        if (status != kVodLoaded)
            return status;
        // The next record is found from the announced length, so bytes a record reader left unread
        // do no harm.
        window.SetPos(sub.start + sub.length);
    }
    return kVodLoaded;
}

uint32_t ReadObjectListChunk(IArchiverStream& stream, const ChunkHead& head, CShapeList& list)
{
    if (head.version != 1 && head.version != 2)
        return kVodUnsupportedVersion;
    StreamWindow window(stream, head.start, head.length);
    CBaseArchiver ar(&window, false);
    if (!Parsed([&] {
            if (head.version == 2)
                list.SerializeReadV2(ar);
            else
                list.SerializeReadV1(ar);
        }))
        return kVodNotVodOrTruncated;
    // Objects of an unreadable schema do not fail the list. The flag is looked at after reading
    // and turned into skipped, which tells the caller that the list is incomplete.
    return (ar.GetState() & kStateSkippedUnreadableSchema) ? kVodSkipped : kVodLoaded;
}

float DotsPerInch(uint32_t pixelsPerMetre)
{
    // An inch is 0.0254 metres: 11811 pixels per metre give about 299.9994, which rounds to 300.
    const float dpi = float(pixelsPerMetre) * 0.0254f;
    return float(Maths::RoundHalfAwayFromZero(dpi));
}

// The first "pHYs" tag with its nine payload bytes behind it within the picture; read in
// blocks, the unsearched end of each block kept in front of the next.
void ScanResolution(IArchiverStream& stream, uint64_t count, float& dpiX, float& dpiY)
{
    // Behind the tag come four bytes for x, four for y and one for the unit, so the values lie at
    // offsets 4, 8 and 12 from the tag.
    constexpr size_t kTagAndPayload = 4 + 9;
    uint8_t block[16384];
    size_t have = 0;
    uint64_t left = count;
    while (left > 0) {
        const size_t got = stream.Read(block + have, size_t(std::min<uint64_t>(sizeof block - have, left)));
        if (got == 0)
            return;
        left -= got;
        have += got;
        // The bound keeps all 13 bytes inside the filled part of the block, so the reads below
        // need no checks of their own.
        for (size_t i = 0; i + kTagAndPayload <= have; ++i) {
            if (std::memcmp(block + i, "pHYs", 4) != 0)
                continue;
            if (block[i + 12] == 1) { // unit: metre
                dpiX = DotsPerInch(ByteOrder::LoadBE<uint32_t>(block + i + 4));
                dpiY = DotsPerInch(ByteOrder::LoadBE<uint32_t>(block + i + 8));
            }
            // The search ends at the first tag even when its unit is not the metre; both
            // resolutions then keep the caller's -1.
            return;
        }
        // Twelve bytes are kept, one fewer than a full match. In a full block the last start
        // searched is 16371, so bytes 16372 to 16383 move to the front and a tag cut by the
        // block's end is found in the next round. The ranges can overlap in a short block, hence
        // memmove.
        const size_t keep = std::min(have, kTagAndPayload - 1);
        std::memmove(block, block + have - keep, keep);
        have = keep;
    }
}

uint32_t ReadPictureChunk(IArchiverStream& stream, const ChunkHead& head, const PictureCallback& callback)
{
    if (head.version != 1)
        return kVodSkipped;
    // The fields below are read outside Parsed, so the fixed head must be known to fit first.
    if (head.length < kPictureHeadSize)
        return kVodNotVodOrTruncated;
    StreamWindow window(stream, head.start, head.length);
    CBaseArchiver ar(&window, false);
    AffineTransform transform;
    uint16_t format = 0;
    uint32_t count = 0;
    ar >> transform.m0 >> transform.m1 >> transform.m2 >> transform.m3 >> transform.m4 >> transform.m5;
    ar >> format >> count;
    float dpiX = -1.0f;
    float dpiY = -1.0f;
    if (format == kPngFormat && count != 0)
        ScanResolution(window, count, dpiX, dpiY);
    if (!callback)
        return kVodLoaded;
    // The resolution scan has moved the position, and the callback must find the window at the
    // first picture byte. The count it gets is the file's own number, so a callback that copies
    // the picture compares it with the window's size, as ReadKeptBlock does.
    window.SetPos(kPictureHeadSize);
    return Stops(callback(window, transform, format, count, dpiX, dpiY)) ? kVodStoppedByCallback : kVodLoaded;
}

uint32_t ReadDrawingChunk(IArchiverStream& stream, const ChunkHead& head, const DrawingCallback& callback)
{
    if (head.version != 1)
        return kVodSkipped;
    if (!callback)
        return kVodLoaded;
    StreamWindow window(stream, head.start, head.length);
    // The cast loses nothing, since the length came from a 32-bit field.
    return Stops(callback(window, uint32_t(head.length))) ? kVodStoppedByCallback : kVodLoaded;
}

uint32_t ReadExtraChunk(IArchiverStream& stream, const ChunkHead& head, const ExtraCallback& callback)
{
    if (head.version != 1)
        return kVodSkipped;
    if (head.length < 4)
        return kVodNotVodOrTruncated;
    StreamWindow window(stream, head.start, head.length);
    CBaseArchiver ar(&window, false);
    uint32_t count = 0;
    ar >> count;
    // The subtraction cannot wrap after the test for 4 above. A payload of 10 bytes allows a count
    // of up to 6, and this is settled before memory is allocated for it.
    if (count > head.length - 4)
        return kVodNotVodOrTruncated;
    std::vector<uint8_t> bytes(count);
    if (count != 0 && window.Read(bytes.data(), count) != count)
        return kVodNotVodOrTruncated;
    // An empty block is delivered too, which lets the receiver tell it from a file with no such
    // chunk. This callback gives no answer and so cannot stop the load.
    if (callback)
        callback(std::move(bytes));
    return kVodLoaded;
}

// Reads a picture or drawing kept by the round trip; the stream is put back where it
// was, also when the bytes run out.
void ReadKeptBlock(IArchiverStream& stream, uint32_t count, std::vector<uint8_t>& bytes, const char* ranOut)
{
    struct PutBack {
        IArchiverStream& stream;
        uint64_t at;
        // Runs on each way out, including the throws below.
        ~PutBack() { stream.SetPos(at); }
    } putBack{stream, stream.GetPos()};
    const uint64_t size = stream.GetSize();
    // Compared with what is left before resizing, so a false count does not allocate up to 4 GB. A
    // position beyond the end counts as nothing left. The exception passes out of Load, as
    // callbacks do not run inside Parsed.
    if (count > (putBack.at < size ? size - putBack.at : 0))
        throw std::runtime_error(ranOut);
    bytes.resize(count);
    if (count != 0 && stream.Read(bytes.data(), count) != count)
        throw std::runtime_error(ranOut);
}

void SaveToFile(const CShapeList& list, const std::string& utf8Path, const HoopInfo& hoop)
{
    // The file is built in memory first, so an exception from Save leaves an existing file at the
    // path untouched.
    Archivers::MemoryStreamRW bytes;
    Save(list, bytes, hoop, {}, nullptr, {}, {}, SchemaWriteVersion::Current);
    (void)QorPlatform::Foundation::WriteFileAtomically(utf8Path, bytes.GetBytes());
}

// The satin line of a debugging curve converted to a composite area. The satin line and
// its conversion are not in the engine yet, so there is none and nothing is written.
std::unique_ptr<MyObject> MakeCurveArea(const PointI*, const ECurvePointType*, uint32_t) { return nullptr; }

} // namespace

void Save(const CShapeList& list, IArchiverStream& stream, const HoopInfo& hoop, const TextFieldMap& texts,
    const ImageSaveData* picture, const std::vector<uint8_t>& drawing, const optional<std::vector<uint8_t>>& extra,
    SchemaWriteVersion version)
{
    CheckedWriteArchiver ar(stream);
    const bool withPicture = picture != nullptr && !picture->png.empty();
    const bool withDrawing = !drawing.empty();
    // The 2 stands for the header and the object list, which are written in every case. The
    // conditions must match those of the WriteChunk calls below, or Load would expect the wrong
    // number of chunks.
    const uint32_t chunks = 2 + (withPicture ? 1 : 0) + (withDrawing ? 1 : 0) + (extra ? 1 : 0);
    ar.Write(sizeof kMagic, kMagic);
    ar << kContainerVersion << chunks;
    WriteChunk(ar, kHeaderChunk, 1, [&] {
        ar << uint32_t(texts.empty() ? 1 : 2);
        WriteChunk(ar, kHoopRecord, 1, [&] { WriteHoop(ar, hoop); });
        if (!texts.empty())
            WriteChunk(ar, kTextFieldsRecord, 1, [&] {
                ar << Length32(texts.size());
                for (const auto& [key, text] : texts) {
                    ar << key;
                    WriteStdStringAsCountAndBytes32(ar, text);
                }
            });
    });
    if (withPicture)
        WriteChunk(ar, kPictureChunk, 1, [&] {
            const AffineTransform& t = picture->transform;
            ar << t.m0 << t.m1 << t.m2 << t.m3 << t.m4 << t.m5;
            // The payload is the 30-byte picture head and the PNG, so 1000 bytes of PNG make a
            // chunk length of 1030.
            ar << kPngFormat << Length32(picture->png.size());
            ar.Write(picture->png.size(), picture->png.data());
        });
    if (withDrawing)
        WriteChunk(ar, kDrawingChunk, 1, [&] { ar.Write(drawing.size(), drawing.data()); });
    // Presence decides here, not size: an empty vector still gets a chunk with count 0 and is
    // present again after loading. An empty picture or drawing gets no chunk.
    if (extra)
        WriteChunk(ar, kExtraChunk, 1, [&] {
            ar << Length32(extra->size());
            ar.Write(extra->size(), extra->data());
        });
    // The chunk version tells ReadObjectListChunk which of the two list readers to use, so it has
    // to change together with the writer called.
    if (version == SchemaWriteVersion::Version1)
        WriteChunk(ar, kObjectListChunk, 1, [&] { list.SerializeWriteV1(ar, version); });
    else
        WriteChunk(ar, kObjectListChunk, 2, [&] { list.SerializeWriteV2(ar, version); });
}

uint32_t Load(CShapeList& list, IArchiverStream& stream, const PictureCallback& picture, const TextFieldCallback& text,
    const HoopCallback& hoop, const DrawingCallback& drawing, const ExtraCallback& extra)
{
    // Cleared before the first test, so even a stream that is not a VOD file leaves the caller
    // with an empty list.
    list.clear();
    uint8_t magic[sizeof kMagic] = {};
    if (stream.Read(magic, sizeof magic) != sizeof magic || std::memcmp(magic, kMagic, sizeof magic) != 0)
        return kVodNotVodOrTruncated;
    CBaseArchiver ar(&stream, false);
    uint16_t version = 0;
    uint32_t chunks = 0;
    if (ar.BytesRemaining() < 2)
        return kVodNotVodOrTruncated;
    ar >> version;
    if (version != kContainerVersion)
        return kVodUnsupportedVersion;
    if (ar.BytesRemaining() < 4)
        return kVodNotVodOrTruncated;
    ar >> chunks;
    // A container without chunks is a valid, empty design.
    if (chunks == 0)
        return kVodLoaded;
    if (chunks > ar.BytesRemaining() / kHeadSize)
        return kVodNotVodOrTruncated;
    uint32_t status = kVodLoaded;
    for (uint32_t i = 0; i < chunks; ++i) {
        ChunkHead head;
        if (!ReadHead(ar, head))
            return kVodNotVodOrTruncated;
        // Stays in place for an unknown id, so such a chunk is stepped over but shows in the
        // returned status.
        uint32_t result = kVodSkipped;
        switch (head.id) {
        case kHeaderChunk: result = ReadHeaderChunk(stream, head, hoop, text); break;
        case kObjectListChunk: result = ReadObjectListChunk(stream, head, list); break;
        case kPictureChunk: result = ReadPictureChunk(stream, head, picture); break;
        case kDrawingChunk: result = ReadDrawingChunk(stream, head, drawing); break;
        case kExtraChunk: result = ReadExtraChunk(stream, head, extra); break;
        default: break;
        }
        if (!IsContinue(result))
            return result;
        // Or-ing clears no bits, so a skip is not lost when later chunks load fully.
        status |= result;
        stream.SetPos(head.start + head.length);
    }
    return status;
}

std::unique_ptr<CShapeList> Load(const std::vector<uint8_t>& bytes)
{
    auto list = std::make_unique<CShapeList>();
    Archivers::BufferStreamRO stream(bytes.data(), bytes.size());
    // Only a complete load counts: a list with skipped content gives null as well.
    if (Load(*list, stream, {}, {}, {}, {}, {}) != kVodLoaded)
        return nullptr;
    return list;
}

std::unique_ptr<CShapeList> LoadFromBase64(const std::string& text) { return Load(Data::base64_decode(text)); }

bool RoundTripLoadSave(IArchiverStream& input, const std::function<std::shared_ptr<IArchiverStream>()>& output,
    SchemaWriteVersion version, const RoundTripLoadSaveOptions& options)
{
    CShapeList list;
    ImageSaveData picture;
    TextFieldMap texts;
    HoopInfo hoop;
    std::vector<uint8_t> drawing;
    optional<std::vector<uint8_t>> extra;
    // The callbacks copy what they are given, because the windows they receive exist only during
    // the call. When a text key occurs twice the later value wins.
    const uint32_t status = Load(
        list, input,
        [&](IArchiverStream& stream, const AffineTransform& transform, uint16_t, uint32_t count, float, float) {
            picture.transform = transform;
            ReadKeptBlock(stream, count, picture.png, "Ran out of vod-image bytes.");
            return CallbackReturnValue::Continue;
        },
        [&](uint32_t key, const std::string& value) {
            texts[key] = value;
            return CallbackReturnValue::Continue;
        },
        [&](const HoopInfo& read) {
            hoop = read;
            return CallbackReturnValue::Continue;
        },
        [&](IArchiverStream& stream, uint32_t count) {
            ReadKeptBlock(stream, count, drawing, "Ran out of vod-drawing bytes.");
            return CallbackReturnValue::Continue;
        },
        [&](std::vector<uint8_t> bytes) { extra = std::move(bytes); });
    // A skipped chunk also ends the round trip, since its content was not collected and would be
    // absent from the saved file.
    if (status != kVodLoaded)
        return false;
    if (options.alterList && *options.alterList)
        (*options.alterList)(list);
    // Given texts replace the ones read as a whole; the two sets are not merged.
    if (options.texts)
        texts = *options.texts;
    if (options.hoop)
        hoop = *options.hoop;
    if (!output)
        return false;
    // The output is requested only after the load and the changes are done, so a failed load
    // creates none.
    const auto out = output();
    if (!out)
        return false;
    Save(list, *out, hoop, texts, &picture, drawing, extra, version);
    return true;
}

bool RoundTripLoadSave(const std::wstring& inputPath, const std::wstring& outputPath, SchemaWriteVersion version,
    const std::function<void(CShapeList&)>& alterList)
{
    std::FILE* file = wfopen(inputPath.c_str(), L"rb");
    if (file == nullptr)
        return false;
    Archivers::FileStreamRW input(file, true);
    // The new file is made in memory and put in place by the save transaction, so a
    // failure, or an output that is the input, never destroys the old file.
    auto bytes = std::make_shared<Archivers::MemoryStreamRW>();
    RoundTripLoadSaveOptions options;
    options.alterList = &alterList;
    if (!RoundTripLoadSave(input, [&] { return bytes; }, version, options))
        return false;
    // Closed before the new file is put in place, as both paths may name the same file.
    input.Close();
    return QorPlatform::Foundation::WriteFileAtomically(WidePathToUtf8(outputPath.c_str()), bytes->GetBytes());
}

void SaveForDebugging(const CShapeList& list, const std::wstring& path, uint32_t width, uint32_t height)
{
    SaveToFile(list, WidePathToUtf8(path.c_str()), HoopInfo{kEnterSizeHoop, 0, width, height, {}});
}

void SaveCurve(const std::string& utf8Path, const PointI* points, const ECurvePointType* types, uint32_t count)
{
    std::unique_ptr<MyObject> area = MakeCurveArea(points, types, count);
    if (!area)
        return;
    CShapeList list;
    list.push_back(new SColourStitch(
        PointI{0, 0}, Qh4::MakeEmbThread(200, 200, 200, 40, Qh4::MaterialType(8), {}, {}, {})));
    list.push_back(area.release());
    SaveToFile(list, utf8Path, HoopInfo{kEnterSizeHoop, 1, 2000, 2000, {}});
}

} // namespace ShapeListObjects
