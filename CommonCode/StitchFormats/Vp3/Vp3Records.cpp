/*
 * Converts the records of a VP3 file to and from objects, and those objects to and from designs.
 * Reading starts at the root, whose fields come first because its fraction bits are handed down to
 * the children before their matrices are read; each child body is confined to the length in its
 * header, and the reader is then moved to that end however much was consumed. Extraction walks the
 * finished tree with a placement context that gathers offsets and matrices on the way to the
 * stitch blocks. Writing goes the other way: the root loads one design at a time, then serializes
 * itself and its children, and each record's length is filled in last.
 */
#include "StitchFormats/Vp3/Vp3Records.h"

#include "Fundamentals/TextConversions.h"
#include "Maths/Rounding.h"
#include "StitchList/DecorationThreads.h"
#include "StitchFormats/Export/MergedNotes.h"
#include "StitchFormats/MoveLimits.h"
#include "StitchFormats/Vp3/SpxLibrary.h"
#include "Fundamentals/ArchiverStream.h"
#include "Platform/Foundation/Log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace QorSoftware::Vp3Lib {

namespace {

// Sequences nest; deeper trees are not made by any writer.
constexpr int kMaxDepth = 32;

// Integer fields computed from legacy coordinates wrap as the 32-bit fields do.
std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// Negating INT_MIN overflows an int, so that one value becomes INT_MAX instead.
int Negate(int v) { return v == INT_MIN ? INT_MAX : -v; }

// Record coordinates have the opposite y direction to legacy ones, so y changes sign here.
// Rounding comes before the sign change, and halves go away from zero, so (2.5, 2.5) becomes (3,
// -3).
PointI ToLegacy(const CVector2Col& r)
{
    return PointI{Maths::RoundHalfAwayFromZero(r.x), Negate(Maths::RoundHalfAwayFromZero(r.y))};
}

std::int32_t ToFixed(double v, std::uint8_t bits) { return Maths::TruncateToInt(std::ldexp(v, bits)); }

// The inverse of ToFixed: with 12 bits, 4096 gives 1.0 again. The result is exact, since a double
// holds any 32-bit integer.
double FromFixed(std::int32_t v, std::uint8_t bits) { return std::ldexp(double(v), -int(bits)); }

// Both tables are indexed by the legacy value and hold the code stored in the file. The readers
// below search them backwards, so the position of an entry matters as much as its value.
const std::uint8_t kMaterialToCode[11] = {4, 8, 7, 1, 3, 2, 9, 6, 5, 10, 11};
const std::uint8_t kWeightToCode[9] = {12, 18, 25, 30, 35, 40, 50, 60, 80};

// A code that is not in the table gives 8. That includes the 0 which the writer stores for
// decoration threads and for material types above 10, so those do not come back as they were.
std::uint32_t MaterialFromCode(std::uint8_t code)
{
    for (std::uint32_t m = 0; m < 11; ++m)
        if (kMaterialToCode[m] == code)
            return m;
    return 8;
}

std::uint32_t WeightFromCode(std::uint8_t code)
{
    // Leaving 40 out of the search does not change the result: it stands at index 5, which is also
    // the answer for codes that are not found, such as the 0 written for a weight index above 8.
    for (std::uint32_t w = 0; w < 9; ++w)
        if (kWeightToCode[w] == code && code != 40)
            return w;
    return 5;
}

template <std::size_t N>
void CopyText(char (&field)[N], const std::string& text)
{
    // Clearing the whole field and copying at most N - 1 bytes keeps the text terminated. Longer
    // text is cut, and no bytes of an earlier value remain behind a shorter one.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Reads one child record body with the reader bounded by the child's end.
unsigned ReadBody(CPatternBase& child, CVp3Input& in, const CPatternClassHeader& header)
{
    // The enclosing end is kept so that it can be put back after the child. While the child reads,
    // its own end is the limit, so a damaged child cannot take bytes that belong to its next
    // sibling.
    const std::size_t end = in.End();
    in.SetEnd(static_cast<std::size_t>(header.end));
    // Sequences call back into this function through their child lists, so the counter follows the
    // nesting. The 33rd open level stops the whole read with an exception instead of using up the
    // stack.
    if (++in.depth > kMaxDepth)
        throw Vp3Corrupt{};
    const unsigned r = child.SerializeRead(in, header.version);
    --in.depth;
    in.SetEnd(end);
    return r;
}

// The children of a design, letter or text: records of one class only, kept when they
// read without a warning. A critical child ends the loop; the result is the worst
// warning before it.
template <class Child>
unsigned ReadChildrenOfClass(CPatternBase& parent, CVp3Input& in, unsigned count, std::uint16_t classId)
{
    // Holds the highest result so far. Results are compared as numbers, so a larger code counts as
    // the worse warning.
    unsigned running = Vp3Ok;
    for (unsigned i = 0; i < count; ++i) {
        CPatternClassHeader h;
        CPatternBase::ReadClassInfo(in, h);
        unsigned r = Vp3UnknownClass;
        std::unique_ptr<Child> child;
        if (h.classId == classId) {
            if (Child::IsValidVersion(h, parent.m_pOwner)) {
                child = std::make_unique<Child>(parent.m_pOwner);
                // The fraction bits must be in place before the body is read, because matrices are
                // decoded with them during the read.
                child->m_nVfixedBits = parent.m_nVfixedBits;
                r = ReadBody(*child, in, h);
            } else {
                r = Vp3UnknownVersion;
            }
        }
        // Moves to the declared end whether the body was read fully, partly or not at all, so the
        // next header is found even after a record of another class or version.
        CPatternBase::SkipClass(in, h);
        if (child && r == Vp3Ok) {
            parent.m_subclasses.push_back(std::move(child));
            continue;
        }
        // Children accepted before the critical one stay in the parent, the rest are not read, and
        // the critical code itself is not passed on.
        if (Private::IsCriticalError(r))
            return running;
        running = std::max(running, r);
    }
    return running;
}

// Builds the context for what lies inside a placement. The offset is turned by the enclosing
// matrix but not by t, so a record's own rotation acts around its own origin and does not move
// that origin. With an identity outer matrix, an outer offset of (1000, 0) and a placement offset
// of (250, -50), the inner offset is (1250, -50).
CPlacementContext Place(const CPlacementContext& where, const CDesignPlacement& p, const CMatrix2x2& t)
{
    const CVector2Col moved = where.outer * CVector2Col(p.offsetX, p.offsetY);
    CPlacementContext inner;
    inner.offset.x = Wrap(std::int64_t(where.offset.x) + Maths::RoundHalfAwayFromZero(moved.x));
    inner.offset.y = Wrap(std::int64_t(where.offset.y) + Maths::RoundHalfAwayFromZero(moved.y));
    // The matrix nearest the stitches is applied first, so it stands on the right of the product.
    inner.outer = where.outer * t;
    return inner;
}

} // namespace

// Takes the side from the first colour block directly below the record. Without one it descends
// into the first design or sequence and gives back what that yields, without trying later ones.
// The result is 0 when no block is found or the block was read from a version without a side.
HoopSide HoopSideOf(const CPatternBase& record)
{
    for (const auto& c : record.m_subclasses) {
        if (c->GetClassID() == 5) {
            const auto& s = static_cast<const CPatternStitch&>(*c);
            return s.m_hoopSide.value_or(0);
        }
    }
    for (const auto& c : record.m_subclasses)
        if (c->GetClassID() == 3 || c->GetClassID() == 4)
            return HoopSideOf(*c);
    return 0;
}

// The product acts on column vectors from the right: first m, then the mirroring, then the
// rotation. Changing the order changes the outcome when a design is both mirrored and rotated.
// With an angle of 90 and no mirroring, an identity m sends (1, 0) to (0, 1).
CMatrix2x2 CalculateTMatrix(bool mirrorY, bool mirrorX, int angle, const CMatrix2x2& m)
{
    const double sx = mirrorX ? -1.0 : 1.0;
    const double sy = mirrorY ? -1.0 : 1.0;
    // The factor is pi / 180, so the angle is in degrees.
    const double a = angle * 0.017453292522222223;
    const CMatrix2x2 r(std::cos(a), -std::sin(a), std::sin(a), std::cos(a));
    const CMatrix2x2 s(sx, 0, 0, sy);
    return r * s * m;
}

// The 16-bit prefix counts bytes, not characters, and the units are stored high byte first. A
// prefix of 5 gives 3 units and takes 6 bytes.
std::wstring CVp3Input::GetWide()
{
    const std::size_t bytes = Get<std::uint16_t>();
    const std::size_t units = (bytes + 1) / 2; // an odd count still reads whole units
    const std::uint8_t* p = Take(units * 2);
    std::wstring text(units, L'\0');
    for (std::size_t i = 0; i < units; ++i)
        text[i] = static_cast<wchar_t>((p[2 * i] << 8) | p[2 * i + 1]);
    return text;
}

// The prefix is the byte count. The bytes are kept as they are, without conversion, and may
// include zeros; CopyText carries them over, but a later reader of the field stops at the first
// zero.
std::string CVp3Input::GetNarrow()
{
    const std::size_t n = Get<std::uint16_t>();
    const std::uint8_t* p = Take(n);
    return std::string(reinterpret_cast<const char*>(p), n);
}

void PutWide(ByteWriter& out, const std::wstring& text)
{
    // The prefix holds twice the unit count in 16 bits. 32767 units make 65534 bytes, the largest
    // even number that fits, so longer text is cut here.
    const std::size_t n = std::min<std::size_t>(text.size(), 32767);
    out.PutBE(static_cast<std::uint16_t>(2 * n));
    for (std::size_t i = 0; i < n; ++i)
        out.PutBE(static_cast<std::uint16_t>(static_cast<std::uint32_t>(text[i]) & 0xFFFF));
}

void PutNarrow(ByteWriter& out, const char* text, std::size_t maxLength)
{
    // The bounded length lets a field that is filled to its last byte, without a terminator, be
    // written without reading past it.
    const std::size_t n = std::min<std::size_t>(strnlen(text, maxLength), 0xFFFF);
    out.PutBE(static_cast<std::uint16_t>(n));
    out.Put(text, n);
}

// Writes the seven header bytes with a length of zero and remembers where that length stands. The
// object has to stay in scope until the whole body is written, because its destructor fills in the
// real value.
CWriteClassInfoBlock::CWriteClassInfoBlock(ByteWriter& out, const CPatternClassHeader& header) : m_out(out)
{
    out.PutBE(header.classId);
    out.PutBE(header.version);
    m_lengthAt = out.Size();
    out.PutBE(std::uint32_t(0));
}

CWriteClassInfoBlock::~CWriteClassInfoBlock()
{
    // The length counts the bytes after the length field itself. With the field at 3 and the
    // output now 17 bytes long, 17 - (3 + 4) gives 10. Being in the destructor, this also runs on
    // an early return from the body.
    m_out.Poke32BE(m_lengthAt, static_cast<std::uint32_t>(m_out.Size() - (m_lengthAt + 4)));
}

// Reads the seven bytes that CWriteClassInfoBlock writes and works out where the record ends. The
// sum is made in 64 bits, so a length near the 32-bit limit cannot wrap round to a small position.
void CPatternBase::ReadClassInfo(CVp3Input& in, CPatternClassHeader& header)
{
    header.classId = in.Get<std::uint16_t>();
    header.version = in.Get<std::uint8_t>();
    header.length = in.Get<std::uint32_t>();
    // A length past the enclosing record cannot be honoured; the record ends there.
    header.end = std::min<std::uint64_t>(in.Pos() + std::uint64_t(header.length), in.End());
}

void CPatternBase::SkipClass(CVp3Input& in, const CPatternClassHeader& header)
{
    in.SeekTo(static_cast<std::size_t>(header.end));
}

// Merges with the notes the design already has, so several records can add to one design. Empty
// notes leave it untouched.
void CPatternBase::AddNotes(const std::wstring& notes, IDesign& design)
{
    if (!notes.empty())
        design.SetDesignNotes(MakeMergedNotes(design.GetDesignNotes(), notes, true));
}

std::wstring GetProducerString() { return L"Produced by Qor Group AB"; }

// The fields have no tags, so the order here must stay the same as in Write. The value of bits
// comes from the root and has to be known by now, since the four matrix entries depend on it.
void CDesignPlacement::Read(CVp3Input& in, std::uint8_t bits)
{
    offsetX = in.Get<std::int32_t>();
    offsetY = in.Get<std::int32_t>();
    // Just the two low bits are kept, for x and y mirroring; Transformation tests them.
    mirrorFlags = in.Get<std::uint8_t>() & 3;
    angle = in.Get<std::uint16_t>();
    staticX1 = in.Get<std::int32_t>();
    staticX2 = in.Get<std::int32_t>();
    staticY1 = in.Get<std::int32_t>();
    staticY2 = in.Get<std::int32_t>();
    dynamicX = in.Get<std::int32_t>();
    dynamicY = in.Get<std::int32_t>();
    notes = in.GetWide();
    scaleX = in.Get<std::uint8_t>();
    scaleY = in.Get<std::uint8_t>();
    matrix.m00 = FromFixed(in.Get<std::int32_t>(), bits);
    matrix.m01 = FromFixed(in.Get<std::int32_t>(), bits);
    matrix.m10 = FromFixed(in.Get<std::int32_t>(), bits);
    matrix.m11 = FromFixed(in.Get<std::int32_t>(), bits);
    maxScaleX = in.Get<std::uint8_t>();
    maxScaleY = in.Get<std::uint8_t>();
    minScaleX = in.Get<std::uint8_t>();
    minScaleY = in.Get<std::uint8_t>();
    designFlags = in.Get<std::uint8_t>() & 3;
}

void CDesignPlacement::Write(ByteWriter& out, std::uint8_t bits) const
{
    out.PutBE(std::int32_t(offsetX));
    out.PutBE(std::int32_t(offsetY));
    out.PutBE(std::uint8_t(mirrorFlags & 3));
    out.PutBE(angle);
    for (int v : {staticX1, staticX2, staticY1, staticY2, dynamicX, dynamicY})
        out.PutBE(std::int32_t(v));
    // Line breaks are converted before the text is measured, so the length prefix fits what is
    // really written. Read does not convert them back.
    PutWide(out, ConvertNewLines(notes.c_str(), L"\n"));
    out.PutBE(scaleX);
    out.PutBE(scaleY);
    // The same order and scale as in Read. Values that are not a multiple of the fixed-point step
    // lose the remainder by truncation.
    for (double v : {matrix.m00, matrix.m01, matrix.m10, matrix.m11})
        out.PutBE(ToFixed(v, bits));
    for (std::uint8_t v : {maxScaleX, maxScaleY, minScaleX, minScaleY})
        out.PutBE(v);
    out.PutBE(std::uint8_t(designFlags & 3));
}

// Bit 1 mirrors y and bit 0 mirrors x, while CalculateTMatrix takes the y flag first, so the
// arguments look swapped but are not.
CMatrix2x2 CDesignPlacement::Transformation() const
{
    return CalculateTMatrix((mirrorFlags & 2) != 0, (mirrorFlags & 1) != 0, angle, matrix);
}

// ---- colour record ----

unsigned CPatternColourData::SerializeRead(CVp3Input& in)
{
    // The record is gathered in a local, and m_colour is assigned at the very end. A rejected
    // count therefore leaves the earlier colour as it was.
    ColourData c;
    c.colourCount = 0; // zero-filled: the defaults are those of a new thread
    c.materialType = 0;
    c.weightIndex = 0;
    c.lengths[0] = 0;
    const std::uint8_t count = in.Get<std::uint8_t>();
    // The count also bounds the loop that fills the colour and length entries, so it is checked
    // before anything is stored.
    if (count == 0 || count > 10)
        return Vp3ExtractionFailed;
    c.colourCount = count;
    c.blended = in.Get<std::uint8_t>() & 1;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint8_t* rgb = in.Take(3);
        // The first byte in the file becomes the lowest byte of the colour: 12 34 56 in hex gives
        // 0x563412. The writer takes it apart in the same order.
        c.colours[i] = rgb[0] | (rgb[1] << 8) | (std::uint32_t(rgb[2]) << 16);
        const std::uint32_t d = in.Get<std::uint8_t>();
        const std::uint32_t v = in.Get<std::uint16_t>();
        // The length is stored as a value and a divisor, and is brought to tenths: 25 with divisor
        // 10 stays 25, with divisor 5 it becomes 50. A zero divisor gives 1 rather than a division
        // by zero, and the result is at least 1.
        c.lengths[i] = d == 0 ? 1 : std::max<std::uint32_t>(1, (v * 10) / d);
    }
    c.materialType = MaterialFromCode(in.Get<std::uint8_t>());
    c.weightIndex = WeightFromCode(in.Get<std::uint8_t>());
    CopyText(c.code, in.GetNarrow());
    CopyText(c.name, in.GetNarrow());
    CopyText(c.manufacturer, in.GetNarrow());
    m_colour = c;
    return Vp3Ok;
}

void CPatternColourData::SerializeWrite(ByteWriter& out) const
{
    // Colours, lengths and texts are written from the converted copy, while the material and
    // weight codes below are taken from m_colour itself.
    const ColourData c = Qh4::ConvertEmbellishmentThreadForLegacy(m_colour);
    // A count outside 1 to 10 would make a record no reader takes.
    const std::uint32_t count = std::clamp<std::uint32_t>(c.colourCount, 1, 10);
    out.PutBE(std::uint8_t(count));
    // Blending is stored just for threads of two or more colours.
    out.PutBE(std::uint8_t(count > 1 ? c.blended : 0));
    for (std::uint32_t i = 0; i < count; ++i) {
        out.PutBE(std::uint8_t(c.colours[i]));
        out.PutBE(std::uint8_t(c.colours[i] >> 8));
        out.PutBE(std::uint8_t(c.colours[i] >> 16));
        // With a divisor of 10 the reader gets the same number back, up to 65535. A single colour
        // is stored with divisor and length 0, which the reader turns into a length of 1.
        out.PutBE(std::uint8_t(count == 1 ? 0 : 10));
        out.PutBE(std::uint16_t(count == 1 ? 0 : c.lengths[i] & 0xFFFF));
    }
    const bool decoration = Qh4::IsRibbon(c) || Qh4::IsYarn(c) || Qh4::IsStringOfBeads(c);
    // The range test also guards the table index. Decorations get code 0, whatever their material
    // type.
    out.PutBE(std::uint8_t(decoration || m_colour.materialType > 10 ? 0 : kMaterialToCode[m_colour.materialType]));
    out.PutBE(std::uint8_t(m_colour.weightIndex > 8 ? 0 : kWeightToCode[m_colour.weightIndex]));
    PutNarrow(out, c.code, sizeof c.code);
    PutNarrow(out, c.name, sizeof c.name);
    PutNarrow(out, c.manufacturer, sizeof c.manufacturer);
}

// ---- colour block ----

unsigned CPatternStitch::SerializeRead(CVp3Input& in, std::uint8_t version)
{
    // Version 1 differs from version 0 by one byte, the hoop side between the offset and the
    // colour. Reading it under the wrong version would shift each later field.
    if (version > 1)
        return Vp3UnknownVersion;
    m_readVersion = version;
    m_offsetX = in.Get<std::int32_t>();
    m_offsetY = in.Get<std::int32_t>();
    std::uint8_t side = 0;
    if (version == 1)
        side = in.Get<std::uint8_t>();
    // The colour is read into a local, so a critical failure leaves both m_colour and m_hoopSide
    // unchanged.
    CPatternColourData colour;
    const unsigned r = colour.SerializeRead(in);
    if (Private::IsCriticalError(r))
        return r;
    // The side is kept, so that a block read and written again keeps its position.
    if (version == 1)
        m_hoopSide = side;
    m_colour = colour.m_colour;
    m_endX = in.Get<std::int32_t>();
    m_endY = in.Get<std::int32_t>();
    m_containerType = in.Get<std::uint16_t>();
    m_containerVersion = in.Get<std::uint8_t>();
    // This size covers the three resolution bytes as well as the stitch data: a size of 103 means
    // 100 bytes of stitches. The writer adds the same 3.
    const std::uint32_t size = in.Get<std::uint32_t>();
    m_resolutionX = in.Get<std::int8_t>();
    m_resolutionY = in.Get<std::int8_t>();
    m_resolutionZ = in.Get<std::int8_t>();
    if (size < 3)
        throw Vp3Corrupt{}; // no valid stitch byte count: the file is unusable
    const std::uint8_t* p = in.Take(size - 3);
    m_bytes.assign(p, p + (size - 3));
    // An extension, when flagged, holds three bytes, a 32-bit length and that many bytes. Its
    // content is passed over and not kept.
    const std::uint8_t ext = in.Get<std::uint8_t>();
    m_extension = (ext & 1) != 0;
    if (m_extension) {
        in.Get<std::uint16_t>();
        in.Get<std::uint8_t>();
        in.Skip(in.Get<std::uint32_t>());
    }
    // Version 1 is the layout of version 0, as the stitch-pattern library writes it; later
    // versions are not known here.
    if (m_containerVersion > kNewestStitchContainer) {
        QorPlatform::Foundation::Log("VP3: a colour block's stitch data of container version %u is not read\n",
                                     unsigned(m_containerVersion));
        return Vp3UnknownVersion;
    }
    // A zero resolution cannot scale the movements: the block is unreadable.
    if (m_resolutionZ != 0 || m_containerType != 1 || m_resolutionX == 0 || m_resolutionY == 0)
        return Vp3UnknownVersion;
    return Vp3Ok;
}

unsigned CPatternStitch::SerializeWrite(ByteWriter& out) const
{
    // The owner decides the version. A block without an owner is written as version 0, and its
    // hoop side is then left out.
    const bool v1 = m_pOwner != nullptr && OwnerWritesVersion1(m_pOwner);
    CWriteClassInfoBlock block(out, {5, std::uint8_t(v1 ? 1 : 0), 0, 0});
    out.PutBE(std::int32_t(m_offsetX));
    out.PutBE(std::int32_t(m_offsetY));
    if (v1)
        out.PutBE(std::uint8_t(m_hoopSide.value_or(0)));
    CPatternColourData colour;
    colour.m_colour = m_colour;
    colour.SerializeWrite(out);
    out.PutBE(std::int32_t(m_endX));
    out.PutBE(std::int32_t(m_endY));
    out.PutBE(m_containerType);
    out.PutBE(m_containerVersion);
    // Plus 3 for the resolution bytes that come between this size and the stitch data, as
    // SerializeRead expects.
    out.PutBE(static_cast<std::uint32_t>(m_bytes.size() + 3));
    out.PutBE(m_resolutionX);
    out.PutBE(m_resolutionY);
    out.PutBE(m_resolutionZ);
    out.Put(m_bytes.data(), m_bytes.size());
    // Zero means that no extension follows, so one that was present on reading is not written
    // again.
    out.PutBE(std::uint8_t(0));
    return Vp3Ok;
}

// Decodes the stitch bytes into a colour stitch followed by the block's stitches. m_transformation
// must have been set for the current placement first, as ExtractBlocks does. Stitches added before
// malformed data is met stay in the design when the result is false.
bool CPatternStitch::ExtractStitchData(IDesign& design, const CHiResVector& offset) const
{
    if (m_resolutionX == 0 || m_resolutionY == 0)
        return false;
    const CMatrix2x2& m = m_transformation;
    // Record offsets are in hundredths of a legacy unit, while the stitch movements are in whole
    // units, hence the 0.01.
    const CVector2Col o(offset.x * 0.01, offset.y * 0.01);
    const CVector2Col s(m_offsetX * 0.01, m_offsetY * 0.01);
    // p stays in the block's own coordinates. Each output point is transformed afresh from it, so
    // rounding in one stitch does not add up over the next ones.
    CVector2Col p = s;
    design.AddColourStitch(m_colour, ToLegacy(o + m * p), false);
    // Repeats the colour stitch just added, so that a marker at the very start of the data has a
    // position and a colour to copy.
    CAbsStitch last;
    last.position = ToLegacy(o + m * p);
    last.colourIndex = static_cast<std::uint32_t>(design.GetColourCount() - 1);
    last.command = 2;
    last.markFlag = 0;
    last.visible = 1;

    const std::uint8_t* b = m_bytes.data();
    const std::size_t n = m_bytes.size();
    const int rx = m_resolutionX;
    const int ry = m_resolutionY;
    std::size_t i = 0;
    while (i < n) {
        int dx = 0, dy = 0;
        char type = 0;
        if (n - i < 2)
            return false; // a lone byte at the end
        // 0x80 in the first byte is an escape, and the second byte tells what follows. An x
        // movement of -128 therefore cannot be stored in the short form.
        if (b[i] == 0x80) {
            switch (b[i + 1]) {
            case 0x00: type = 3; i += 2; break;
            case 0x03: type = 4; i += 2; break;
            // The closing mark of a long movement adds no stitch when it is met by itself.
            case 0x02: i += 2; continue;
            case 0x01:
                if (n - i < 6)
                    return false; // cut long form
                dx = std::int16_t((b[i + 2] << 8) | b[i + 3]);
                dy = std::int16_t((b[i + 4] << 8) | b[i + 5]);
                // A long movement is 80 01, two 16-bit values and the closing 80 02, eight bytes
                // in all. The closing pair may be missing at the end of the data, and the limit
                // keeps i from passing n, which would make n - i wrap.
                i = std::min(n, i + 8);
                break;
            default: return false;
            }
        } else {
            dx = std::int8_t(b[i]);
            dy = std::int8_t(b[i + 1]);
            i += 2;
        }
        // Markers and zero movements have no position of their own, so they repeat the last stitch
        // with another command. A plain zero movement gives a second stitch of command 0 at the
        // same place.
        if (type != 0 || (dx == 0 && dy == 0)) {
            CAbsStitch copy = last;
            copy.command = std::uint8_t(type);
            design.AddStitch(copy);
            last = copy;
            continue;
        }
        // The integer division truncates each movement before it is added: 5 at a resolution of 20
        // gives 50 / 20 = 2. At 10 the movement is unchanged, and at -10 it changes sign, which is
        // how y is stored by Load.
        p.x += (dx * 10) / rx;
        p.y += (dy * 10) / ry;
        CAbsStitch st;
        st.position = ToLegacy(o + m * p);
        st.colourIndex = last.colourIndex;
        st.command = 0;
        st.markFlag = 0;
        st.visible = 1;
        design.AddStitch(st);
        last = st;
    }
    // The stored end is relative to the block's start. If the decoded movements finish elsewhere,
    // for instance after truncation, one more stitch brings the block to the stored end.
    const CVector2Col e = s + CVector2Col(m_endX * 0.01, m_endY * 0.01);
    const PointI final = ToLegacy(o + m * e);
    if (!(last.position == final)) {
        CAbsStitch st;
        st.position = final;
        st.colourIndex = last.colourIndex;
        st.command = 0;
        st.markFlag = 0;
        st.visible = 1;
        design.AddStitch(st);
    }
    return true;
}

// Encodes one movement or marker in the form that ExtractStitchData decodes. Types other than 0, 3
// and 4 produce no bytes.
void SerializeSHV_Write(const CPatternStitch::CStitch& s, ByteWriter& out)
{
    switch (s.type) {
    case 4: out.Put8(0x80); out.Put8(0x03); break;
    case 3: out.Put8(0x80); out.Put8(0x00); break;
    case 0:
        // Both parts must fit in a byte for the short form. Otherwise a movement such as (300, -2)
        // becomes 80 01 01 2C FF FE 80 02.
        if (constexpr int m = StitchFormats::kMaxByteMove; s.dx >= -m && s.dx <= m && s.dy >= -m && s.dy <= m) {
            out.Put8(std::uint8_t(s.dx));
            out.Put8(std::uint8_t(s.dy));
        } else {
            out.Put8(0x80);
            out.Put8(0x01);
            out.PutBE(std::int16_t(s.dx));
            out.PutBE(std::int16_t(s.dy));
            out.Put8(0x80);
            out.Put8(0x02);
        }
        break;
    default: break;
    }
}

void AddStitchCmd(IDesign& design, PointI point, char command)
{
    // The new stitch takes its colour from the last one, so an empty design has nothing to copy
    // from and stays empty.
    if (design.GetStitchCount() == 0)
        return;
    auto reader = design.GetReverseStitchReader();
    // The reverse reader starts at the end, so its first item is the last stitch of the design.
    reader->First();
    CAbsStitch s;
    s.position = point;
    s.colourIndex = reader->GetCurrentItem().colourIndex;
    s.command = std::uint8_t(command);
    s.markFlag = 0;
    s.visible = 1;
    design.AddStitch(s);
}

// Takes one colour run from the reader, starting at a colour stitch of command 2. The reader is
// left on the next colour stitch or at the end, ready for the next block. When it does not stand
// on a colour stitch the result is false and it has not moved.
bool CPatternStitch::Load(const IDesign& design, IIterator<CAbsStitch>& reader, const RectI& rect)
{
    if (reader.IsDone())
        return false;
    const CAbsStitch start = reader.GetCurrentItem();
    if (start.command != 2)
        return false;
    reader.Next();
    const std::int64_t x0 = start.position.x, y0 = start.position.y;
    if (start.colourIndex < design.GetColourCount())
        m_colour = design.GetColour(start.colourIndex);
    // The start is stored relative to the middle of the rectangle, in hundredths. Using 50 times
    // the sum of the edges avoids halving an odd sum: with x0 = 30, left 0 and right 100 the
    // result is 3000 - 5000 = -2000. The y formula has its terms exchanged because the axis is
    // flipped.
    m_offsetX = Wrap(100 * x0 - 50 * (std::int64_t(rect.left) + rect.right));
    m_offsetY = Wrap(50 * (std::int64_t(rect.top) + rect.bottom) - 100 * y0);
    m_containerType = 1;
    m_containerVersion = 0;
    m_resolutionX = 10;
    // Movements are encoded with legacy signs, while the offsets and the end are flipped in y. The
    // negative resolution tells the decoder to turn the y movements round, so it must stay
    // negative as long as encode does not negate.
    m_resolutionY = -10;
    m_resolutionZ = 0;
    ByteWriter buffer;
    buffer.Bytes().reserve(5000);
    PointI last = start.position;
    bool pending = false;
    // A movement is the distance from the last encoded position, so stitches that were passed over
    // are included in the next one.
    auto encode = [&](PointI to, std::int8_t type) {
        SerializeSHV_Write({Wrap(std::int64_t(to.x) - last.x), Wrap(std::int64_t(to.y) - last.y), type}, buffer);
    };
    for (; !reader.IsDone(); reader.Next()) {
        const CAbsStitch s = reader.GetCurrentItem();
        if (s.command == 2)
            break;
        if (s.command == 3 || s.command == 4) {
            // A marker carries no position. After a jump the needle position has to be brought up
            // to the marker's place first, or the reader would put the marker where the jump
            // began.
            if (pending) {
                encode(s.position, 0);
                pending = false;
                last = s.position;
            }
            SerializeSHV_Write({0, 0, std::int8_t(s.command)}, buffer);
        } else if (s.command == 1) {
            // Jumps are not written one by one. The next stitch or marker covers the whole
            // distance, so jumps from 0 to 40 to 90 become one movement of 90. A jump at the end
            // of the run leaves no trace.
            pending = true;
        } else if (s.command == 0) {
            encode(s.position, 0);
            last = s.position;
            pending = false;
        }
    }
    // The end is that of the last encoded position, not of a trailing jump, so it agrees with what
    // the decoder arrives at.
    m_endX = Wrap(100 * (std::int64_t(last.x) - x0));
    m_endY = Wrap(100 * (y0 - std::int64_t(last.y)));
    m_bytes = std::move(buffer.Bytes());
    return true;
}

// ---- composite design ----

unsigned CPatternCompositeDesign::SerializeRead(CVp3Input& in, std::uint8_t)
{
    // Children from an earlier read are dropped first, so reading twice does not gather both sets.
    CleanSubclasses();
    m_placement.Read(in, m_nVfixedBits);
    // An optional block of data with its own length; it is stepped over and not kept.
    if (in.Get<std::uint8_t>() & 1)
        in.Skip(in.Get<std::uint32_t>());
    m_producer = in.GetWide();
    const unsigned count = in.Get<std::uint16_t>();
    m_transformation = m_placement.Transformation();
    return ReadChildrenOfClass<CPatternStitch>(*this, in, count, 5);
}

// Must write in the order SerializeRead takes. The zero byte after the placement says that the
// optional block is absent.
void CPatternCompositeDesign::SerializeWriteBody(ByteWriter& out) const
{
    m_placement.Write(out, m_nVfixedBits);
    out.PutBE(std::uint8_t(0));
    PutWide(out, m_producer);
    out.PutBE(static_cast<std::uint16_t>(m_subclasses.size()));
    for (const auto& c : m_subclasses)
        c->SerializeWrite(out);
}

unsigned CPatternCompositeDesign::SerializeWrite(ByteWriter& out) const
{
    CWriteClassInfoBlock block(out, {3, 0, 0, 0});
    SerializeWriteBody(out);
    return Vp3Ok;
}

// Brings the record to an empty state with the producer text filled in. Load relies on it when
// used again, and for a design without stitches this state is the whole result.
void CPatternCompositeDesign::SetupNullEmbroidery()
{
    CleanSubclasses();
    m_placement = CDesignPlacement{};
    m_producer = GetProducerString();
    m_transformation = CMatrix2x2{};
}

// The origin is in hundredths, unlike the design's own coordinates. A design without stitches
// succeeds and leaves a record without colour blocks.
bool CPatternCompositeDesign::Load(const IDesign& design, const PointI* origin, HoopSide side)
{
    SetupNullEmbroidery();
    if (design.GetStitchCount() == 0)
        return true;
    const std::int64_t ox = origin ? origin->x : 0, oy = origin ? origin->y : 0;
    const RectI r = design.GetDesignRectangle();
    const std::int64_t l = r.left, t = r.top, rt = r.right, b = r.bottom;
    CDesignPlacement& p = m_placement;
    // The placement is the middle of the rectangle measured from the origin, and each block is
    // measured from that middle, so the two add up. With left 0, right 100, an origin of 3000 and
    // a first stitch at 30, the placement is 5000 - 3000 = 2000 and the block -2000, which puts
    // the stitch at 0.
    p.offsetX = Wrap((l + rt) * 50 - ox);
    p.offsetY = Wrap(oy - (t + b) * 50);
    // The static values are half the size to each side of the middle and the dynamic ones the full
    // size: a width of 100 gives -5000, 5000 and 10000.
    p.staticX1 = Wrap((l - rt) * 50);
    p.staticX2 = Wrap((rt - l) * 50);
    p.staticY1 = Wrap((t - b) * 50);
    p.staticY2 = Wrap((b - t) * 50);
    p.dynamicX = Wrap((rt - l) * 100);
    p.dynamicY = Wrap((b - t) * 100);
    p.notes = design.GetDesignNotes();
    auto reader = design.GetStitchReader();
    reader->First();
    // One reader serves all the blocks, each continuing where the one before it stopped. When no
    // further colour stitch is found, the remaining rounds add nothing.
    for (unsigned long k = 0; k < design.GetColourCount(); ++k) {
        auto block = std::make_unique<CPatternStitch>(m_pOwner);
        if (!block->Load(design, *reader, r))
            continue;
        block->m_hoopSide = side;
        m_subclasses.push_back(std::move(block));
    }
    return true;
}

namespace {

// The colour blocks of a design or letter, placed by its offset and transformation.
bool ExtractBlocks(const CPatternBase& record, const CDesignPlacement& placement, const CMatrix2x2& t,
                   IDesign& design, const CPlacementContext& where)
{
    const CPlacementContext inner = Place(where, placement, t);
    for (const auto& c : record.m_subclasses) {
        if (c->GetClassID() != 5)
            continue;
        auto& block = static_cast<CPatternStitch&>(*c);
        // The block is given the matrix for this extraction just before use. It is overwritten
        // each time, so the value does not last beyond the current placement.
        block.m_transformation = inner.outer;
        // A block with no stitch data is passed over without adding its colour to the design, and
        // does not count as a failure.
        if (block.GetStitchData_Begin() < block.GetStitchData_End() && !block.ExtractStitchData(design, inner.offset))
            return false;
    }
    return true;
}

} // namespace

bool CPatternCompositeDesign::ExtractStitchData(IDesign& design, const CPlacementContext& where) const
{
    return ExtractBlocks(*this, m_placement, m_transformation, design, where);
}

// ---- sequence ----

unsigned CPatternCompositeSeq::SerializeRead(CVp3Input& in, std::uint8_t)
{
    CleanSubclasses();
    m_placement.Read(in, m_nVfixedBits);
    m_transformation = m_placement.Transformation();
    const int count = in.Get<std::uint16_t>();
    return ReadSubclassList(*this, in, count);
}

// Nested sequences call this at each level, so offsets and matrices build up from the root to the
// stitches.
CPlacementContext CPatternCompositeSeq::Inner(const CPlacementContext& where) const
{
    return Place(where, m_placement, m_transformation);
}

namespace {

// The class number decides the cast, so it must match the real type of the object. Other classes
// hold nothing to extract at this level and count as success.
bool ExtractChild(const CPatternBase& child, IDesign& design, const CPlacementContext& where)
{
    switch (child.GetClassID()) {
    case 3: return static_cast<const CPatternCompositeDesign&>(child).ExtractStitchData(design, where);
    case 4: return static_cast<const CPatternCompositeSeq&>(child).ExtractStitchData(design, where);
    case 17: return static_cast<const CFontCharacterEmb&>(child).ExtractStitchData(design, where);
    case 19: return static_cast<const CEmbText&>(child).ExtractStitchData(design, where);
    case 34: return static_cast<const CEmbeddedSPX&>(child).ExtractStitchData(design, where);
    default: return true;
    }
}

} // namespace

bool CPatternCompositeSeq::ExtractStitchData(IDesign& design, const CPlacementContext& where) const
{
    // Each child starts from the same inner context; one child's placement does not affect the
    // next.
    const CPlacementContext inner = Inner(where);
    for (const auto& c : m_subclasses)
        if (!ExtractChild(*c, design, inner))
            return false;
    return true;
}

// Puts the whole tree below this sequence into the single design in current; nested sequences
// share it, and designs is just handed on. The design is created at the first child of a known
// class, so a null current afterwards tells the caller that there was nothing to extract.
bool CPatternCompositeSeq::ExtractStitchDataMulti(std::vector<std::shared_ptr<IDesign>>& designs,
                                                  std::shared_ptr<IDesign>& current,
                                                  const CPlacementContext& where) const
{
    const CPlacementContext inner = Inner(where);
    for (const auto& c : m_subclasses) {
        const int id = c->GetClassID();
        if (id != 3 && id != 4 && id != 17 && id != 19 && id != 34)
            continue;
        if (!current)
            current = std::make_shared<CSimpleDesign>();
        // The notes of designs and texts are added here, since ExtractChild transfers stitches and
        // colours but no notes.
        if (id == 3)
            AddNotes(static_cast<const CPatternCompositeDesign&>(*c).m_placement.notes, *current);
        if (id == 19)
            AddNotes(static_cast<const CEmbText&>(*c).m_fields.placement.notes, *current);
        if (id == 4) {
            if (!static_cast<const CPatternCompositeSeq&>(*c).ExtractStitchDataMulti(designs, current, inner))
                return false;
        } else if (!ExtractChild(*c, *current, inner)) {
            return false;
        }
    }
    return true;
}

// ---- lettering and embedded patterns ----

void CDesignBaseFields::Read(CVp3Input& in, std::uint8_t bits)
{
    // The same opening as in a design record: placement, optional block, then a wide string.
    // Letters, texts and embedded patterns share it.
    placement.Read(in, bits);
    if (in.Get<std::uint8_t>() & 1)
        in.Skip(in.Get<std::uint32_t>());
    trailing = in.GetWide();
}

unsigned CFontCharacterEmb::SerializeRead(CVp3Input& in, std::uint8_t)
{
    CleanSubclasses();
    in.Skip(16); // the base line
    m_fields.Read(in, m_nVfixedBits);
    const unsigned count = in.Get<std::uint16_t>();
    m_transformation = m_fields.placement.Transformation();
    // Just colour blocks are accepted as children; other records are stepped over and raise a
    // warning.
    return ReadChildrenOfClass<CPatternStitch>(*this, in, count, 5);
}

bool CFontCharacterEmb::ExtractStitchData(IDesign& design, const CPlacementContext& where) const
{
    return ExtractBlocks(*this, m_fields.placement, m_transformation, design, where);
}

unsigned CEmbText::SerializeRead(CVp3Input& in, std::uint8_t)
{
    // The font fields between the placement and the letter count are read to keep the position
    // right, and their values are dropped.
    CleanSubclasses();
    m_fields.Read(in, m_nVfixedBits);
    in.Get<std::int32_t>(); // font gap
    in.GetNarrow();
    in.Skip(16); // the font's identifier
    in.GetNarrow();
    const unsigned count = in.Get<std::uint16_t>();
    m_transformation = m_fields.placement.Transformation();
    return ReadChildrenOfClass<CFontCharacterEmb>(*this, in, count, 17);
}

bool CEmbText::ExtractStitchData(IDesign& design, const CPlacementContext& where) const
{
    // The text's own transformation is not applied to its letters.
    CPlacementContext inner = Place(where, m_fields.placement, CMatrix2x2{});
    // Place has already moved the offset by the text's placement. Putting the enclosing matrix
    // back leaves the letters with that offset alone, and each letter then adds its own
    // transformation.
    inner.outer = where.outer;
    for (const auto& c : m_subclasses)
        if (!static_cast<const CFontCharacterEmb&>(*c).ExtractStitchData(design, inner))
            return false;
    return true;
}

// Reads the body itself, so the caller has to set the reader's end to the record's end beforehand.
// For Vp3UnknownClass out is left empty or unchanged, but with a critical result it does receive
// the record, so the caller must look at the result before keeping it.
unsigned CEmbeddedSPX::CheckAndReadClass(CVP3ReadWrite* owner, CVp3Input& in, const CPatternClassHeader& header,
                                         const CPatternBase* parent, std::unique_ptr<CPatternBase>& out)
{
    if (header.classId != 34)
        return Vp3UnknownClass;
    if (header.version > 1)
        return Vp3UnknownVersion;
    auto record = std::make_unique<CEmbeddedSPX>(owner);
    record->m_header = header;
    if (parent)
        record->m_nVfixedBits = parent->m_nVfixedBits;
    const unsigned r = record->SerializeRead(in, header.version);
    if (r == Vp3UnknownClass) {
        out.reset();
        return r;
    }
    out = std::move(record);
    return r;
}

unsigned CEmbeddedSPX::SerializeRead(CVp3Input& in, std::uint8_t version)
{
    if (version > 1)
        return Vp3UnknownVersion;
    CleanSubclasses();
    m_fields.Read(in, m_nVfixedBits);
    m_transformation = m_fields.placement.Transformation();
    std::uint8_t side = 0;
    if (version == 1)
        side = in.Get<std::uint8_t>();
    CPatternColourData colour;
    const unsigned r = colour.SerializeRead(in);
    if (Private::IsCriticalError(r))
        return r;
    if (version == 1)
        m_hoopSide = side;
    m_colour = colour.m_colour;
    const bool read = ReadEmbeddedSpx(in);
    // The library reads through a stream of its own and does not advance this reader, so the
    // position is set to the record's end by hand.
    in.SeekTo(in.End());
    // A pattern the library cannot read is reported as an unknown class, which makes
    // CheckAndReadClass discard the record while the rest of the file is still read.
    return read ? Vp3Ok : Vp3UnknownClass;
}

bool CEmbeddedSPX::ReadEmbeddedSpx(CVp3Input& in)
{
    m_points.clear();
    m_points.reserve(5000);
    // The library sees the file up to this record's end, positioned at the pattern.
    Archivers::BufferStreamRO stream(in.Data(), in.End());
    stream.SetPos(in.Pos());
    const Seamio_Stream record = MakeSeamioStream(stream);
    Seamio_PointI* points = nullptr;
    int count = 0;
    if (SpxLibrary::LoadSpxInVp3(&record, &points, &count) != 0)
        return false;
    if (points != nullptr && count > 0) {
        // The points are copied byte by byte, so PointI and the library's point type must keep the
        // same layout. The library's own block is then released with the library's function, and a
        // pattern without points leaves the list empty.
        m_points.resize(std::size_t(count));
        std::memcpy(static_cast<void*>(m_points.data()), points, m_points.size() * sizeof(PointI));
    }
    SpxLibrary::QorSpxDeletePoints(points);
    return true;
}

// The pattern is placed by its own offset and transformation only; the enclosing
// placement is not applied to it.
bool CEmbeddedSPX::ExtractStitchData(IDesign& design, const CPlacementContext&) const
{
    const CVector2Col b(m_fields.placement.offsetX, m_fields.placement.offsetY);
    const CMatrix2x2& m = m_transformation;
    bool coloured = false;
    CAbsStitch last;
    bool haveLast = false;
    // If the design already has stitches, its last one is taken as the starting point, so that
    // markers before the first position have something to repeat.
    if (design.GetStitchCount() != 0) {
        auto reader = design.GetReverseStitchReader();
        reader->First();
        last = reader->GetCurrentItem();
        haveLast = true;
    }
    for (const PointI& p : m_points) {
        // An x of 0x7F00000 or more is not a position: 0x7F00000 stands for command 4 and
        // 0x7F00001 for command 3. Larger values are passed over.
        if (p.x < 0x7F00000) {
            const CVector2Col r = b + m * CVector2Col(p.x, p.y);
            // First rounded to a whole hundredth, then divided with the fraction cut off, so 1290
            // becomes 12. ToLegacy would round it to 13. The sign of y changes after the division.
            const PointI point{Maths::RoundHalfAwayFromZero(r.x) / 100,
                               Negate(Maths::RoundHalfAwayFromZero(r.y) / 100)};
            // The colour stitch goes before the first position, whatever markers precede it.
            if (!coloured) {
                design.AddColourStitch(m_colour, point, false);
                coloured = true;
                last.colourIndex = static_cast<std::uint32_t>(design.GetColourCount() - 1);
            }
            CAbsStitch s;
            s.position = point;
            s.colourIndex = last.colourIndex;
            s.command = 0;
            s.markFlag = 0;
            s.visible = 1;
            design.AddStitch(s);
            last = s;
            haveLast = true;
        } else if ((p.x == 0x7F00000 || p.x == 0x7F00001) && haveLast) {
            CAbsStitch s = last;
            s.command = p.x == 0x7F00000 ? 4 : 3;
            design.AddStitch(s);
            last = s;
        }
    }
    return true;
}

// ---- root ----

bool HasRequiredDirectSubclassCount(const CPatternBase* record)
{
    // A record without children has nothing to extract and is not kept, except class 34, which
    // carries its points in itself.
    return record != nullptr && (record->GetClassID() == 34 || !record->m_subclasses.empty());
}

// Reads the mixed children of the root or a sequence. Unlike ReadChildrenOfClass, it keeps a child
// that read with a warning as long as it has content. A critical result drops that child, ends the
// list and returns the worst warning before it.
unsigned ReadSubclassList(CPatternBase& parent, CVp3Input& in, int count)
{
    unsigned running = Vp3Ok;
    for (int i = 0; i < count; ++i) {
        CPatternClassHeader h;
        CPatternBase::ReadClassInfo(in, h);
        std::unique_ptr<CPatternBase> child;
        unsigned r = Vp3UnknownClass;
        if (h.classId == 3) {
            if (CPatternCompositeDesign::IsValidVersion(h, parent.m_pOwner))
                child = std::make_unique<CPatternCompositeDesign>(parent.m_pOwner);
            else
                r = Vp3UnknownVersion;
        } else if (h.classId == 4) {
            if (CPatternCompositeSeq::IsValidVersion(h, parent.m_pOwner))
                child = std::make_unique<CPatternCompositeSeq>(parent.m_pOwner);
            else
                r = Vp3UnknownVersion;
        } else if (h.classId == 17) {
            if (CFontCharacterEmb::IsValidVersion(h, parent.m_pOwner))
                child = std::make_unique<CFontCharacterEmb>(parent.m_pOwner);
            else
                r = Vp3UnknownVersion;
        } else if (h.classId == 19) {
            if (CEmbText::IsValidVersion(h, parent.m_pOwner))
                child = std::make_unique<CEmbText>(parent.m_pOwner);
            else
                r = Vp3UnknownVersion;
        } else {
            // Whatever is not one of the four classes above goes to CheckAndReadClass, which
            // accepts class 34 and refuses the rest. It does not go through ReadBody, so the end
            // is set and put back here.
            const std::size_t end = in.End();
            in.SetEnd(static_cast<std::size_t>(h.end));
            r = CEmbeddedSPX::CheckAndReadClass(parent.m_pOwner, in, h, &parent, child);
            in.SetEnd(end);
        }
        // Class 34 has been read already at this point, and reading its body again would start
        // from the wrong position.
        if (child && child->GetClassID() != 34) {
            // The fraction bits of the file apply to the matrices of every record in it.
            child->m_nVfixedBits = parent.m_nVfixedBits;
            r = ReadBody(*child, in, h);
        }
        CPatternBase::SkipClass(in, h);
        if (Private::IsCriticalError(r))
            return running;
        // This test follows the read because children are known just then; a sequence whose
        // children were all refused is itself dropped, and so on up the tree.
        if (child && HasRequiredDirectSubclassCount(child.get()))
            parent.m_subclasses.push_back(std::move(child));
        running = std::max(running, r);
    }
    return running;
}

unsigned CPatternCompositeRoot::SerializeRead(CVp3Input& in, std::uint8_t)
{
    CleanSubclasses();
    m_notes = in.GetWide();
    m_maxX = in.Get<std::int32_t>();
    m_maxY = in.Get<std::int32_t>();
    m_minX = in.Get<std::int32_t>();
    m_minY = in.Get<std::int32_t>();
    m_totalStitches = in.Get<std::uint32_t>();
    m_totalColours = in.Get<std::uint16_t>();
    // Must be set before the children are read, since each of them copies it from its parent to
    // decode its matrices.
    m_nVfixedBits = in.Get<std::uint8_t>();
    const int count = in.Get<std::uint16_t>();
    const unsigned r = ReadSubclassList(*this, in, count);
    // A file in which no child could be kept counts as a structure error, whatever warnings the
    // children gave.
    return m_subclasses.empty() ? Vp3StructureError : r;
}

unsigned CPatternCompositeRoot::SerializeWrite(ByteWriter& out) const
{
    // The length of the root is filled in when this object goes out of scope, so it covers all the
    // children written below.
    CWriteClassInfoBlock block(out, {2, 0, 0, 0});
    PutWide(out, ConvertNewLines(m_notes.c_str(), L"\n"));
    for (int v : {m_maxX, m_maxY, m_minX, m_minY})
        out.PutBE(std::int32_t(v));
    out.PutBE(m_totalStitches);
    out.PutBE(m_totalColours);
    out.PutBE(m_nVfixedBits);
    out.PutBE(static_cast<std::uint16_t>(m_subclasses.size()));
    unsigned result = Vp3Ok;
    for (const auto& c : m_subclasses) {
        const unsigned r = c->SerializeWrite(out);
        if (Private::IsCriticalError(r))
            return r;
        result = std::max(result, r);
    }
    return result;
}

// Called once per design, with first set for the first one. That call resets the totals, notes and
// children; later calls merge their notes, widen the bounds and append one more design record.
bool CPatternCompositeRoot::Load(const IDesign& design, const PointI* offset, bool first, HoopSide side)
{
    if (first) {
        CleanSubclasses();
        m_totalStitches = 0;
        m_totalColours = 0;
        m_notes.clear();
    }
    const std::wstring notes = design.GetDesignNotes();
    if (!notes.empty())
        m_notes = m_notes.empty() ? notes : MakeMergedNotes(m_notes, notes, true);
    PointI origin{0, 0};
    if (offset) {
        // The caller's offset is in legacy units and is brought to hundredths. Without one, the
        // design's first stitch becomes its origin, so each design in a list gets an origin of its
        // own.
        origin = PointI{Wrap(100 * std::int64_t(offset->x)), Wrap(100 * std::int64_t(offset->y))};
    } else if (design.GetStitchCount() != 0) {
        auto reader = design.GetStitchReader();
        reader->First();
        const PointI p = reader->GetCurrentItem().position;
        origin = PointI{Wrap(100 * std::int64_t(p.x)), Wrap(100 * std::int64_t(p.y))};
    }
    const RectI r = design.GetDesignRectangle();
    const int minX = Wrap(100 * std::int64_t(r.left) - origin.x);
    const int maxX = Wrap(100 * std::int64_t(r.right) - origin.x);
    // The flipped y axis makes the bottom edge the minimum: with an origin of 1000 and a bottom of
    // 50 this gives 1000 - 5000 = -4000.
    const int minY = Wrap(origin.y - 100 * std::int64_t(r.bottom));
    const int maxY = Wrap(origin.y - 100 * std::int64_t(r.top));
    if (first) {
        m_minX = minX, m_maxX = maxX, m_minY = minY, m_maxY = maxY;
    } else {
        m_minX = std::min(m_minX, minX);
        m_maxX = std::max(m_maxX, maxX);
        m_minY = std::min(m_minY, minY);
        m_maxY = std::max(m_maxY, maxY);
    }
    m_totalStitches += static_cast<std::uint32_t>(design.GetStitchCount());
    // A reader scales the matrices by this value: at 12 bits, 4096 stands for 1.0.
    m_nVfixedBits = 12;
    auto d = std::make_unique<CPatternCompositeDesign>(m_pOwner);
    if (!d->Load(design, &origin, side))
        return false;
    // Counts the colour blocks really made, which can be fewer than the design's colours.
    m_totalColours = static_cast<std::uint16_t>(m_totalColours + d->m_subclasses.size());
    m_subclasses.push_back(std::move(d));
    return true;
}

// Puts all the children into one design, one after another, starting from a default context. The
// root's notes are added first; the notes of the children are not.
bool CPatternCompositeRoot::ExtractStitchData(IDesign& design) const
{
    AddNotes(m_notes, design);
    const CPlacementContext where;
    for (const auto& c : m_subclasses)
        if (!ExtractChild(*c, design, where))
            return false;
    return true;
}

// Makes one design for each top-level child that has something to extract, and does not use the
// root's own notes. After a failure the designs finished before it remain in the list.
bool CPatternCompositeRoot::ExtractStitchDataMulti(std::vector<std::shared_ptr<IDesign>>& designs,
                                                   std::vector<HoopSide>* sides) const
{
    const CPlacementContext where;
    for (const auto& c : m_subclasses) {
        if (c->GetClassID() == 3) {
            auto d = std::make_shared<CSimpleDesign>();
            const auto& record = static_cast<const CPatternCompositeDesign&>(*c);
            AddNotes(record.m_placement.notes, *d);
            if (!record.ExtractStitchData(*d, where))
                return false;
            designs.push_back(d);
        } else if (c->GetClassID() == 4) {
            std::shared_ptr<IDesign> current;
            if (!static_cast<const CPatternCompositeSeq&>(*c).ExtractStitchDataMulti(designs, current, where))
                return false;
            // A sequence without extractable children adds neither a design nor a side.
            if (!current)
                continue;
            designs.push_back(current);
        } else if (c->GetClassID() == 17 || c->GetClassID() == 19 || c->GetClassID() == 34) {
            auto d = std::make_shared<CSimpleDesign>();
            if (c->GetClassID() == 19)
                AddNotes(static_cast<const CEmbText&>(*c).m_fields.placement.notes, *d);
            if (!ExtractChild(*c, *d, where))
                return false;
            designs.push_back(d);
        } else {
            continue;
        }
        // Reached just when a design was added, so designs and sides gain entries in step and the
        // same index refers to the same record.
        if (sides)
            sides->push_back(HoopSideOf(*c));
    }
    return true;
}

} // namespace QorSoftware::Vp3Lib
