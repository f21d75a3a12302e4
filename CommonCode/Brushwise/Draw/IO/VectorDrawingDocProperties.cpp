/*
 * Saves and loads document properties and the two notes as separate typed chunks, and fits the
 * document size to a drawing. Both readers go through ReadDocChunkBody, which checks the header,
 * runs a decoder and leaves the stream at the chunk's end. The decoders fill temporaries that
 * replace the object's data only when the body was whole. Writer and reader must keep the same
 * field order, since the fields carry no tags.
 */
#include "Brushwise/Draw/IO/VectorDrawingDocProperties.h"

#include "Brushwise/Draw/BoundingBoxes.h"
#include "Brushwise/Draw/IO/Chunks.h"
#include "Brushwise/Draw/TreeTransforms.h"
#include "Fundamentals/ArchiverStream.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSoftware::Brushwise {

namespace {

constexpr std::uint16_t kTypeDocProperties = 0x0001;
constexpr std::uint16_t kTypeDocNotes = 0x0002;
// The length of a text is stored in 16 bits, so longer texts are cut to 65535 units.
constexpr std::size_t kMaxTextUnits = 0xFFFF;
// A quilt point takes two zigzag values of at least a byte each.
constexpr std::uint64_t kMinQuiltPointBytes = 2;
// Values 3, 4 and 10-13 of a hoop are stored doubled.
constexpr bool kHoopValueDoubled[13] = {false, false, true, true, false, false, false,
                                        false, false, true, true, true, true};

std::uint64_t ReadLeb(IArchiverStream& in, std::uint64_t end)
{
    // Ended inside the value, or past the chunk: the body is short.
    const std::uint64_t limit = std::min<std::uint64_t>(end, in.GetSize());
    // The chunk's stated end may lie beyond the stream, so the nearer of the two limits counts.
    // The position is checked before the read for an empty rest, and after it for a value that ran
    // across the limit.
    if (in.GetPos() >= limit)
        throw Chunks::ChunkDataEnded();
    const std::uint64_t v = Chunks::ReadPackedCount(in, end, 0);
    if (in.GetPos() > limit)
        throw Chunks::ChunkDataEnded();
    return v;
}

std::int64_t FromZigzag(std::uint64_t u)
{
    // Odd codes are negative and even ones are not: 0, 1, 2, 3, 4 stand for 0, -1, 1, -2, 2. Small
    // magnitudes of either sign thus keep short codes.
    return (u & 1) ? -static_cast<std::int64_t>((u + 1) / 2) : static_cast<std::int64_t>(u / 2);
}

std::uint64_t ToZigzag(std::int32_t v)
{
    // Widened first, because doubling the lowest 32-bit value would overflow; in 64 bits it
    // becomes 4294967295.
    const auto w = static_cast<std::int64_t>(v);
    return w >= 0 ? static_cast<std::uint64_t>(2 * w) : static_cast<std::uint64_t>(-2 * w - 1);
}

std::int32_t ReadZigzag32(IArchiverStream& in, std::uint64_t end)
{
    return static_cast<std::int32_t>(FromZigzag(ReadLeb(in, end)));
}

void WriteText(IArchiverStream& out, const wchar_t* text, std::size_t n)
{
    // Cut before the count is written, so count and bytes agree.
    n = std::min(n, kMaxTextUnits);
    Chunks::WriteU16(out, static_cast<std::uint16_t>(n));
    std::vector<std::uint8_t> bytes(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        // Units are stored low byte first in 16 bits, whatever the width of wchar_t: 0x20AC
        // becomes AC 20.
        const auto u = static_cast<std::uint16_t>(static_cast<std::uint32_t>(text[i]) & 0xFFFF);
        bytes[2 * i] = static_cast<std::uint8_t>(u & 0xFF);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(u >> 8);
    }
    Chunks::WriteExact(out, bytes.data(), bytes.size());
}

void WriteText(IArchiverStream& out, const std::wstring& text)
{
    WriteText(out, text.data(), text.size());
}

std::wstring ReadText(IArchiverStream& in, std::uint64_t end)
{
    const std::size_t n = Chunks::ReadU16(in);
    std::vector<std::uint8_t> bytes(2 * n);
    Chunks::ReadExact(in, bytes.data(), bytes.size());
    // The 16-bit count bounds the buffer at 131070 bytes, but the text can still run into the
    // bytes behind the chunk. That shows in the position afterwards and counts as a short body.
    if (in.GetPos() > end)
        throw Chunks::ChunkDataEnded();
    std::wstring text(n, L'\0');
    for (std::size_t i = 0; i < n; ++i)
        text[i] = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return text;
}

// The chunk's header of the wanted type and version 0; its end.
optional<std::uint64_t> ReadDocChunkHeader(IArchiverStream& in, std::uint16_t type)
{
    // Taken before the header is read, because the chunk's end is worked out from its start. On a
    // mismatch the stream is not put back here.
    const std::uint64_t start = in.GetPos();
    Chunks::ChunkHeader header;
    if (!Chunks::ReadChunkHeader(in, header) || header.type != type || header.version != 0)
        return {};
    return Chunks::ChunkLimit(start, header);
}

// Reads the body with read; false (and the stream at the chunk's end) when it is short.
template <class Read>
bool ReadDocChunkBody(IArchiverStream& in, std::uint16_t type, Read&& read)
{
    const optional<std::uint64_t> end = ReadDocChunkHeader(in, type);
    if (!end)
        return false;
    bool whole = true;
    try {
        read(*end);
    } catch (const Chunks::ChunkDataEnded&) {
        whole = false;
    } catch (const Chunks::ChunkUnreadable&) {
        whole = false;
    }
    // Runs after success and failure alike, so unread bytes at the end of a body are skipped and
    // the caller can go on with the next chunk. Exceptions other than the two caught above pass
    // through without this step.
    in.SetPos(*end);
    return whole;
}

} // namespace

CommonTypes::SizeI CVectorDrawingDocProperties::GetHoopSize() const
{
    // The hoop's own measurements count only for a hoop document that has a description; otherwise
    // the plain width and height do. A swapped hoop exchanges its sides.
    if (documentType != Hoop || !hoopPresent)
        return {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    const auto w = static_cast<std::int32_t>(hoop.Width()), h = static_cast<std::int32_t>(hoop.Height());
    return hoop.Swapped() ? CommonTypes::SizeI{h, w} : CommonTypes::SizeI{w, h};
}

CommonTypes::PointF CentreOfDocProps(const CVectorDrawingDocProperties& props)
{
    const CommonTypes::SizeI s = props.GetHoopSize();
    // Halved as floats, so a side of 101 has its centre at 50.5.
    return {static_cast<float>(s.width) / 2, static_cast<float>(s.height) / 2};
}

void CVectorDrawingDocProperties::WriteChunk(IArchiverStream& out) const
{
    // The patch object lives until the function returns, so the whole body is written within its
    // lifetime.
    const Chunks::SizePatch chunk = Chunks::BeginChunk(out, kTypeDocProperties, 0);
    Chunks::WriteU8(out, static_cast<std::uint8_t>(documentType & 0xFF));
    // The effective size is written, which for a described hoop comes from the hoop and not from
    // width and height.
    const CommonTypes::SizeI size = GetHoopSize();
    Chunks::WritePackedUInteger(out, static_cast<std::uint32_t>(size.width));
    Chunks::WritePackedUInteger(out, static_cast<std::uint32_t>(size.height));
    if (documentType == QuiltBlockDocument) {
        const QuiltBlock& q = quiltBlock;
        WriteText(out, q.text1);
        WriteText(out, q.text2);
        Chunks::WritePackedUInteger(out, ToZigzag(q.value1));
        Chunks::WritePackedUInteger(out, ToZigzag(q.value2));
        Chunks::WritePackedUInteger(out, q.points.size());
        for (const CommonTypes::PointI& p : q.points) {
            Chunks::WritePackedUInteger(out, ToZigzag(p.x));
            Chunks::WritePackedUInteger(out, ToZigzag(p.y));
        }
        // No count is written for these values or for the hoop's below; the reader relies on the
        // fixed size of the arrays.
        for (std::int32_t v : q.values)
            Chunks::WritePackedUInteger(out, ToZigzag(v));
    } else if (documentType == Hoop) {
        // The field may be full without a terminator: never measured past its end.
        const auto nameEnd = std::find(hoop.name.begin(), hoop.name.end(), L'\0');
        WriteText(out, hoop.name.data(), static_cast<std::size_t>(nameEnd - hoop.name.begin()));
        for (std::size_t i = 0; i < hoop.values.size(); ++i)
            Chunks::WritePackedUInteger(out, kHoopValueDoubled[i] ? 2 * std::uint64_t(hoop.values[i]) : hoop.values[i]);
    }
}

bool CVectorDrawingDocProperties::ReadChunk(IArchiverStream& in)
{
    // Decoding works on a copy, so a short body leaves this object as it was.
    CVectorDrawingDocProperties read = *this;
    const bool whole = ReadDocChunkBody(in, kTypeDocProperties, [&](std::uint64_t end) {
        read.documentType = static_cast<DocumentType>(Chunks::ReadU8(in));
        // Read for hoop documents too, although they do not use them, because the hoop's name
        // follows directly behind.
        const auto w = static_cast<std::uint32_t>(ReadLeb(in, end));
        const auto h = static_cast<std::uint32_t>(ReadLeb(in, end));
        if (read.documentType == Hoop) {
            HoopDescription hoopRead;
            const std::wstring name = ReadText(in, end);
            // A name that fills the field is cut to leave its terminator.
            std::copy_n(name.begin(), std::min(name.size(), kHoopNameLength - 1), hoopRead.name.begin());
            for (std::size_t i = 0; i < hoopRead.values.size(); ++i) {
                const std::uint64_t v = ReadLeb(in, end);
                // For values that are not negative, doubling is the zigzag code, so FromZigzag
                // undoes it: 150 is written as 300 and read as 150. The flag table needs an entry
                // for each hoop value.
                hoopRead.values[i] =
                    kHoopValueDoubled[i] ? static_cast<std::uint32_t>(FromZigzag(v)) : static_cast<std::uint32_t>(v);
            }
            read.hoop = hoopRead;
            read.hoopPresent = true;
            return;
        }
        read.width = w;
        read.height = h;
        if (read.documentType != QuiltBlockDocument)
            return;
        QuiltBlock q;
        q.text1 = ReadText(in, end);
        q.text2 = ReadText(in, end);
        q.value1 = ReadZigzag32(in, end);
        q.value2 = ReadZigzag32(in, end);
        // The count is read together with the least size of a point, ahead of the resize that
        // depends on it.
        const std::uint64_t n = Chunks::ReadPackedCount(in, end, kMinQuiltPointBytes);
        q.points.resize(static_cast<std::size_t>(n));
        for (CommonTypes::PointI& p : q.points) {
            p.x = ReadZigzag32(in, end);
            p.y = ReadZigzag32(in, end);
        }
        for (std::int32_t& v : q.values)
            v = ReadZigzag32(in, end);
        read.quiltBlock = std::move(q);
    });
    if (whole)
        *this = std::move(read);
    return whole;
}

void CVectorDrawingDocProperties::WriteNotesChunk(IArchiverStream& out) const
{
    const Chunks::SizePatch chunk = Chunks::BeginChunk(out, kTypeDocNotes, 0);
    WriteText(out, notes1);
    WriteText(out, notes2);
}

bool CVectorDrawingDocProperties::ReadNotesChunk(IArchiverStream& in)
{
    std::wstring first, second;
    const bool whole = ReadDocChunkBody(in, kTypeDocNotes, [&](std::uint64_t end) {
        first = ReadText(in, end);
        second = ReadText(in, end);
    });
    // Both notes are replaced or neither is.
    if (whole) {
        notes1 = std::move(first);
        notes2 = std::move(second);
    }
    return whole;
}

namespace {

// round(v): trunc(v + 0.5) above 0, else -trunc(0.5 - v); none when it leaves 32 bits.
optional<std::uint32_t> RoundedDocSide(float v)
{
    const float r = v > 0 ? std::trunc(v + 0.5f) : -std::trunc(0.5f - v);
    // The negated test also refuses NaN. A side of 2.5 rounds up to 3.
    if (!(r >= 0 && r <= static_cast<float>(std::numeric_limits<std::uint32_t>::max() / 2)))
        return {};
    return static_cast<std::uint32_t>(r);
}

} // namespace

void AdjustDocPropsForDesign(CNode& drawing, CVectorDrawingDocProperties& props,
                             CVectorDrawingDocProperties::DocumentType type)
{
    const RectF box = GetBBoxRecurse(drawing, true, CMatrix3x3::Identity());
    // A drawing without extent in either direction, or with a NaN side, changes nothing.
    if (!(box.width > 0 && box.height > 0))
        return;
    const optional<std::uint32_t> w = RoundedDocSide(1.1f * box.width);
    const optional<std::uint32_t> h = RoundedDocSide(1.1f * box.height);
    // Both sides must be usable before the properties or the drawing are touched, so a failure
    // leaves no half-made change.
    if (!w || !h)
        return;
    props.documentType = type;
    props.width = *w;
    props.height = *h;
    // Moves the centre of the box to the centre of the document. With left 20 and width 100 the
    // side becomes 110 and the shift 55 - 70 = -15, so the drawing spans 5 to 105 with equal
    // margins.
    const CMatrix3x3 move =
        CMatrix3x3::Translation(static_cast<float>(*w) / 2 - (box.left + box.width / 2),
                                static_cast<float>(*h) / 2 - (box.top + box.height / 2));
    // For a group the children are moved one by one and the matrix is not applied to the group
    // node itself; any other node is moved directly.
    if (dynamic_cast<CGroupBase*>(&drawing)) {
        for (const std::shared_ptr<CNode>& child : drawing.Children())
            ApplyMatrix(*child, move);
    } else {
        ApplyMatrix(drawing, move);
    }
}

} // namespace QorSoftware::Brushwise
