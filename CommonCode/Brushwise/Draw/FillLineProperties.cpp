/*
 * Stores the fill and line records of a path as sized, versioned blocks and reads them back, older
 * forms included. A reader takes the version, works out the block's end from its size, reads the
 * members that version holds and then jumps to that end. Extension objects carry no length of
 * their own and take the bytes up to the end of the block, so nothing may be written after them.
 * Damage met inside a block is turned into a read result for the caller. The remaining functions
 * simplify records for outline modes and compare them by content.
 */
#include "Brushwise/Draw/FillLineProperties.h"

#include "Brushwise/Draw/IO/Chunks.h"
#include "Fundamentals/ArchiverStream.h"

#include <cmath>

namespace QorSoftware::Brushwise {

using namespace Chunks;

template <class Base>
void GenericDUve<Base>::WriteChunk(IArchiverStream& out) const
{
    // No length is written: the reader takes it from the end of the enclosing block.
    WriteU8(out, m_type);
    WriteExact(out, m_bytes.data(), m_bytes.size());
}

template <class Base>
std::uint32_t GenericDUve<Base>::ReadChunk(IArchiverStream& in, std::uint64_t end)
{
    const std::uint64_t pos = in.GetPos();
    // A block ending before the object would give it a negative length; one ending
    // at it holds no object.
    if (end < pos)
        throw ChunkUnreadable();
    if (end == pos)
        return kReadWarningSkipped;
    // Checked before the resize, so a false block size cannot ask for more memory than the stream
    // has bytes.
    if (end > in.GetSize())
        throw ChunkDataEnded();
    m_type = ReadU8(in);
    // The kind byte accounts for the 1: with pos 40 and end 45, four bytes follow it.
    m_bytes.resize(static_cast<std::size_t>(end - pos - 1));
    ReadExact(in, m_bytes.data(), m_bytes.size());
    return 0;
}

// The member bodies above are visible in this source file alone, so both forms are instantiated
// here for other users of the header to link against. A new base needs its own line.
template class GenericDUve<REVodFill>;
template class GenericDUve<REVodLine>;

std::uint32_t ReadChunk_DUveFill(IArchiverStream& in, std::uint64_t end, std::shared_ptr<REVodFill>& fill)
{
    auto read = std::make_shared<GenericDUveFill>();
    const std::uint32_t r = read->ReadChunk(in, end);
    // The caller's pointer is replaced on success and emptied on a warning; if the read throws, it
    // keeps its former object.
    fill = r == 0 ? std::move(read) : nullptr;
    return r;
}

std::uint32_t ReadChunk_DUveLine(IArchiverStream& in, std::uint64_t end, std::shared_ptr<REVodLine>& line)
{
    auto read = std::make_shared<GenericDUveLine>();
    const std::uint32_t r = read->ReadChunk(in, end);
    line = r == 0 ? std::move(read) : nullptr;
    return r;
}

std::shared_ptr<REVodLine> MakeDefaultDUveLine()
{
    return nullptr;
}

namespace {

void WriteBlockColour(IArchiverStream& out, Color c)
{
    // Shifts fix the byte order whatever the machine's own is: 0xFF00FF00 is written as FF 00 FF
    // 00.
    const std::uint8_t argb[4] = {std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)};
    WriteExact(out, argb, 4);
}

Color ReadBlockColour(IArchiverStream& in)
{
    std::uint8_t argb[4];
    ReadExact(in, argb, 4);
    // Each byte is widened to Color before its shift; as a plain int, a high byte moved by 24
    // would reach the sign bit.
    return Color(argb[0]) << 24 | Color(argb[1]) << 16 | Color(argb[2]) << 8 | Color(argb[3]);
}

// The end of the block whose size field starts here: checked against its chunk.
std::uint64_t ReadBlockEnd(IArchiverStream& in, std::uint64_t limit)
{
    const std::uint64_t at = in.GetPos();
    const std::uint32_t size = ReadU32(in);
    // The size counts its own four bytes, so 4 means an empty body: a size field at 101 holding 14
    // ends the block at 115. The sum is made in 64 bits, so a huge 32-bit size is not wrapped into
    // a small one.
    if (size < 4 || at + size > limit)
        throw ChunkUnreadable();
    return at + size;
}

// A read result from the damage found inside a block.
template <class F>
std::uint32_t CheckedBlockRead(F&& read)
{
    try {
        // Other exceptions than this one pass through to the caller.
        return read();
    } catch (const ChunkUnreadable&) {
        return kReadErrorUnreadable;
    }
}

// One stop in the block: position 1, colour 4, level 1 and weight 1 byte.
constexpr std::uint64_t kMinGradientStopBytes = 7;

void ReadGradient(FillProperties& fill, IArchiverStream& in, std::uint64_t end)
{
    // The second flag comes first in the block, as in WriteChunk; both sides must keep this order.
    fill.gradientFlag2 = ReadU8(in);
    fill.gradientFlag1 = ReadU8(in);
    const std::uint64_t count = ReadPackedCount(in, end, kMinGradientStopBytes);
    // Filled apart and moved in when complete, so a read that throws among the stops leaves the
    // record's former ones in place.
    std::vector<GradientColor> stops(static_cast<std::size_t>(count));
    for (GradientColor& stop : stops) {
        // Writing multiplies by 256 but reading divides by 255, so 1.0 comes back exactly while
        // 0.5 becomes 128 and returns as about 0.502. Writing that again gives 128, so repeated
        // saves do not drift.
        stop.position = ReadU8(in) / 255.0f;
        stop.color = ReadBlockColour(in);
        stop.level = ReadU8(in);
        stop.weight = ReadU8(in) / 255.0f;
    }
    fill.gradientColors = std::move(stops);
    fill.gradientStart.x = ReadF32(in);
    fill.gradientStart.y = ReadF32(in);
    fill.gradientEnd.x = ReadF32(in);
    fill.gradientEnd.y = ReadF32(in);
}

std::uint32_t ReadPackedU32(IArchiverStream& in, std::uint64_t end)
{
    // Borrows the count reader for a plain number; the element size is 0 because no elements
    // follow.
    return static_cast<std::uint32_t>(ReadPackedCount(in, end, 0));
}

} // namespace

std::uint8_t FractionToByte(float f)
{
    // Written as a negation so that a NaN also gives 0.
    if (!(f > 0))
        return 0;
    const float scaled = std::trunc(f * 256.0f);
    // Limited before the conversion, since a float outside the byte's range has no defined result:
    // 0.25 gives 64, while 1.0 gives 256 and is held at 255.
    return scaled >= 255.0f ? 255 : static_cast<std::uint8_t>(scaled);
}

std::uint64_t WidthToPacked(float width)
{
    // The reader takes 35 bits.
    constexpr double kMaxPacked = double((std::uint64_t(1) << 35) - 1);
    // Catches NaN along with zero and negative widths. Above it, 2.5 is stored as 3 and 0.4 as 0.
    if (!(width > 0))
        return 0;
    const double r = std::round(double(width));
    return r >= kMaxPacked ? std::uint64_t(kMaxPacked) : static_cast<std::uint64_t>(r);
}

void FillProperties::InitializeDefaultGradientColours()
{
    // The values follow GradientColor's member order: colour, level, position, weight. Existing
    // stops are not cleared, so a second call would leave six.
    gradientColors.push_back({0xFF000000, 25, 0.0f, 0.5f});
    gradientColors.push_back({0xFF00FF00, 100, 0.5f, 0.5f});
    gradientColors.push_back({0xFFFFFFFF, 200, 1.0f, 0.5f});
}

void FillProperties::WriteChunk(IArchiverStream& out) const
{
    // Held until the function returns, because the size at the head of the block is known only
    // after the body below has been written.
    const SizePatch block = BeginBlock(out, 1);
    // A kind only an old block can hold (4 and up) is stored as none: version 1 has no
    // such kind, and its reader refuses the whole drawing for one.
    const std::int32_t stored = kind >= 0 && kind <= 3 ? kind : 0;
    WriteBlockColour(out, color);
    WriteU8(out, static_cast<std::uint8_t>(fillRule));
    WriteU8(out, static_cast<std::uint8_t>(stored));
    // The branches test the stored kind, not the member, so the body matches the kind byte just
    // written.
    if (stored == 2) {
        WriteU8(out, static_cast<std::uint8_t>(gradientFlag2));
        WriteU8(out, static_cast<std::uint8_t>(gradientFlag1));
        WritePackedUInteger(out, gradientColors.size());
        for (const GradientColor& stop : gradientColors) {
            WriteU8(out, FractionToByte(stop.position));
            WriteBlockColour(out, stop.color);
            WriteU8(out, stop.level);
            WriteU8(out, FractionToByte(stop.weight));
        }
        WriteF32(out, gradientStart.x);
        WriteF32(out, gradientStart.y);
        WriteF32(out, gradientEnd.x);
        WriteF32(out, gradientEnd.y);
    } else if (stored == 3) {
        for (std::uint32_t p : extensionParams)
            WritePackedUInteger(out, p);
        if (extension)
            extension->WriteChunk(out);
        else
            WriteU8(out, 0);
    }
}

std::uint32_t FillProperties::ReadChunk(IArchiverStream& in, std::uint64_t limit)
{
    // Members are set as they are read, so after an error result the record may mix new values
    // with old ones.
    return CheckedBlockRead([&]() -> std::uint32_t {
        const std::uint8_t version = ReadU8(in);
        const std::uint64_t end = ReadBlockEnd(in, limit);
        if (version == 1) {
            color = ReadBlockColour(in);
            fillRule = ReadU8(in);
            kind = ReadU8(in);
            if (kind == 3) {
                for (std::uint32_t& p : extensionParams)
                    p = ReadPackedU32(in, end);
                // The result is not passed on: when the block ends right here, extension becomes
                // empty and the fill still reads as kind 3, which WriteChunk can store.
                ReadChunk_DUveFill(in, end, extension);
            } else if (kind == 2) {
                ReadGradient(*this, in, end);
            } else if (kind != 0 && kind != 1) {
                return 3;
            }
        } else if (version == 0) {
            // Version 0 puts the kind first and has a colour and rule just for kinds 1 and 2.
            // Another kind is kept in the record, while colour and rule stay as they were. A
            // version above 1 changes no member and is stepped over.
            kind = ReadU8(in);
            if (kind == 1 || kind == 2) {
                color = ReadBlockColour(in);
                fillRule = ReadU8(in);
                if (kind == 2)
                    ReadGradient(*this, in, end);
            }
        }
        // Also past what an older or unknown form left unread, so that the data after
        // the block stays aligned.
        in.SetPos(end);
        return 0;
    });
}

void FillProperties::FilterFillForOutlineMode(FillProperties& fill, int mode)
{
    // Changes the kind alone; stops, parameters and the extension object stay in the record. A
    // simplified gradient or extension fill is painted in the record's colour, and a fill of kind
    // 0 stays none in each mode.
    switch (mode) {
    case RemoveAllFills: fill.kind = 0; break;
    case RemovePlainFills:
        if (fill.kind == 1 || fill.kind == 2)
            fill.kind = 0;
        break;
    case Simplify:
        if (fill.kind == 2 || fill.kind == 3)
            fill.kind = 1;
        break;
    case SimplifyExtensionKinds:
        if (fill.kind == 3 && fill.extension && fill.extension->GetType() == 2)
            fill.kind = 1;
        break;
    default: break;
    }
}

void LineProperties::WriteChunk(IArchiverStream& out) const
{
    const SizePatch block = BeginBlock(out, 1);
    // A line that is off stores just this flag. Its colour, width and style are lost, and a reader
    // leaves those members as it finds them.
    if (!enabled) {
        WriteU8(out, 0);
        return;
    }
    WriteU8(out, 1);
    WriteBlockColour(out, color);
    // A style version 1 does not know (an old block's, or one it skipped) is stored
    // as plain, so that the width, caps and joins after it are read back.
    const std::int32_t stored = style >= 0 && style <= 5 ? style : 0;
    WriteU8(out, static_cast<std::uint8_t>(stored));
    // An extension line ends the block with its object, so width, miter limit, cap and join are
    // not stored for style 5.
    if (stored == 5) {
        if (extension)
            extension->WriteChunk(out);
        else
            WriteU8(out, 0);
        return;
    }
    WritePackedUInteger(out, WidthToPacked(width));
    WriteF32(out, miterLimit);
    WriteU8(out, static_cast<std::uint8_t>(cap));
    WriteU8(out, static_cast<std::uint8_t>(join));
}

std::uint32_t LineProperties::ReadChunk(IArchiverStream& in, std::uint64_t limit)
{
    return CheckedBlockRead([&]() -> std::uint32_t {
        const std::uint8_t version = ReadU8(in);
        const std::uint64_t end = ReadBlockEnd(in, limit);
        // The line record is left untouched here, and the stream still moves past the block so
        // that what follows can be read.
        if (version > 1) {
            in.SetPos(end);
            return kReadWarningSkipped;
        }
        if (ReadU8(in) == 0) {
            enabled = false;
            in.SetPos(end);
            return 0;
        }
        enabled = true;
        color = ReadBlockColour(in);
        // Version 0 has the style after the width and miter limit. Version 1 moved it to the
        // front, because the style decides which members follow.
        if (version == 0) {
            width = static_cast<float>(ReadPackedCount(in, end, 0));
            miterLimit = ReadF32(in);
            style = ReadU8(in);
            cap = ReadU8(in);
            join = ReadU8(in);
        } else {
            style = ReadU8(in);
            if (style <= 4) {
                width = static_cast<float>(ReadPackedCount(in, end, 0));
                miterLimit = ReadF32(in);
                cap = ReadU8(in);
                join = ReadU8(in);
            } else if (style == 5) {
                // The block has no such values for an extension line, so the record gets the
                // struct's defaults instead of leftovers from earlier use.
                width = 5;
                cap = 2;
                join = 2;
                miterLimit = 10.0f;
                const std::uint32_t r = ReadChunk_DUveLine(in, end, extension);
                // The low 16 bits carry errors and end the read. A warning such as 0x10000 lies
                // above them, so the line is kept and gets the default extension.
                if (r & 0xFFFF)
                    return r;
                if (r != 0)
                    extension = MakeDefaultDUveLine();
            }
        }
        // A version 1 style above 5 arrives here with its remaining bytes unread, and width, cap,
        // join and miter limit unchanged.
        in.SetPos(end);
        return 0;
    });
}

void LineProperties::FilterLineForOutlineMode(LineProperties& line, int mode)
{
    // Only the style is reset, so colour, width, caps and joins survive, and a line that is off
    // stays off.
    if (mode == FillProperties::Simplify && line.style != 0)
        line.style = 0;
    else if (mode == FillProperties::SimplifyExtensionKinds && line.style == 5 && line.extension &&
             line.extension->GetType() == 11)
        line.style = 0;
}

namespace {

template <class T>
bool SameExtension(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b)
{
    // Compares content rather than pointers, so a clone equals its source; one object against none
    // is a difference.
    return (!a && !b) || (a && b && a->Equals(*b));
}

} // namespace

bool SameFill(const FillProperties& a, const FillProperties& b)
{
    // Members the current kind does not use count too: two solid fills that differ only in
    // gradientEnd are not the same.
    return a.gradientStart == b.gradientStart && a.gradientEnd == b.gradientEnd && a.color == b.color &&
           a.gradientColors == b.gradientColors && a.extensionParams == b.extensionParams && a.kind == b.kind &&
           a.fillRule == b.fillRule && a.gradientFlag1 == b.gradientFlag1 && a.gradientFlag2 == b.gradientFlag2 &&
           SameExtension(a.extension, b.extension);
}

bool SameLine(const LineProperties& a, const LineProperties& b)
{
    // Floats are compared exactly, so a record with a NaN width does not even equal itself.
    return a.color == b.color && a.enabled == b.enabled && a.width == b.width && a.style == b.style &&
           a.cap == b.cap && a.join == b.join && a.miterLimit == b.miterLimit &&
           SameExtension(a.extension, b.extension);
}

} // namespace QorSoftware::Brushwise
