/*
 * Reads the headers of the PES versions and derives the version, hoop, work area, notes and design
 * name from the stored fields. MakePesHeader picks the class for a version, and LoadFromFile then
 * fills it; its reads follow the byte layout and cannot change places. Later versions build on the
 * loading steps and getters of earlier ones, and correct single results where their rules differ.
 * A short read makes a load return false, except at some fields and texts whose result is dropped.
 * Version 9 and later look up the hoop by a stored id, while versions 2 to 8 work from stored
 * sizes.
 */
#include "StitchFormats/PesHeaders.h"

#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/ByteReader.h"
#include "Fundamentals/TextEncodings.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace QorSoftware::StitchFormats {

namespace {

// Puts the first character in the low byte, as a little-endian read of the two characters does.
// MachineCode('1', '0') is 0x3031, the value U16 gives for the bytes 0x31 0x30.
constexpr std::uint16_t MachineCode(char first, char second)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(first) | (static_cast<std::uint8_t>(second) << 8));
}

// Reads from the stream; every read reports whether it got its full length.
class HeaderIn {
public:
    explicit HeaderIn(IArchiverStream& s) : m_stream(s) {}
    bool Bytes(void* out, size_t n)
    {
        // Cleared first because U16 and S32 decode the buffer even after a short read; bytes that
        // did not arrive then count as zero instead of being indeterminate.
        std::memset(out, 0, n);
        return m_stream.Read(out, n) == n;
    }
    bool U16(std::uint16_t& v)
    {
        std::uint8_t b[2];
        const bool ok = Bytes(b, 2);
        v = ByteOrder::LoadLE<std::uint16_t>(b);
        return ok;
    }
    bool S32(std::int32_t& v)
    {
        std::uint8_t b[4];
        const bool ok = Bytes(b, 4);
        v = ByteOrder::LoadLE<std::int32_t>(b);
        return ok;
    }
    bool U16s(std::uint16_t* v, int n)
    {
        bool ok = true;
        // U16 stands before `ok` so that it runs for every element. After a short read the
        // remaining elements are still overwritten and no stale values survive.
        for (int i = 0; i < n; ++i)
            ok = U16(v[i]) && ok;
        return ok;
    }
    // A count byte (255: a uint16 count follows), then the bytes; an unreadable count is 0.
    bool Text(PesText& text)
    {
        // The reset drops what an earlier call left, which matters to callers that read several
        // texts into one object.
        text = PesText{};
        std::uint8_t count8 = 0;
        if (m_stream.Read(&count8, 1) != 1)
            count8 = 0;
        // Counts up to 254 fit the single byte. The bytes 255, 0x2C, 0x01 give a count of 300.
        size_t count = count8;
        if (count8 == 255) {
            std::uint16_t c16 = 0;
            count = U16(c16) ? c16 : 0;
        }
        // Success with `present` still false, so the notes skip this text. An unreadable count
        // ends here too, which means a stream that stops before the count is not reported by this
        // call.
        if (count == 0)
            return true;
        text.bytes.assign(count, '\0');
        // A partly read text is dropped whole rather than kept cut off.
        if (m_stream.Read(text.bytes.data(), count) != count) {
            text.bytes.clear();
            return false;
        }
        text.present = true;
        return true;
    }

private:
    IArchiverStream& m_stream;
};

} // namespace

// Joins the present texts with single spaces, up to maxLength bytes. The length starts at 0 and is
// later taken from out.size(), so the limit counts on `out` being empty at the start. With
// maxLength 10, "Rose" and "Garden" give "Rose Garde": four bytes, the space, then room for five.
void PesHeaderCopyNotesImpl(std::string& out, int maxLength, const PesText* texts, int count)
{
    int running = 0;
    bool separator = false;
    for (int i = 0; i < count; ++i) {
        const PesText& t = texts[i];
        if (!t.present)
            continue;
        const int sepLength = separator ? 1 : 0;
        // Asks for room for the space and at least one more byte, so the limit never leaves a
        // space with its text cut away entirely. A present but empty text still adds its space.
        if (running + sepLength < maxLength) {
            if (separator) {
                out += ' ';
                ++running;
            }
            // Content ends at the first NUL. Without one, find returns npos and substr keeps the
            // whole text.
            const size_t nul = t.bytes.find('\0');
            const std::string content = t.bytes.substr(0, nul);
            const size_t room = static_cast<size_t>(maxLength - running);
            out += content.substr(0, std::min(room, content.size()));
        }
        running = static_cast<int>(out.size());
        separator = true;
    }
}

// Returns the values that could be read, which may be fewer than the stored count: the first short
// value ends the list and is not added. An unreadable count gives an empty list.
std::vector<unsigned> readTwoBytesCountAndValues(IArchiverStream& stream)
{
    HeaderIn in(stream);
    std::vector<unsigned> values;
    std::uint16_t count = 0;
    if (!in.U16(count))
        return values;
    for (unsigned i = 0; i < count; ++i) {
        std::uint16_t v = 0;
        if (!in.U16(v))
            break;
        values.push_back(v);
    }
    return values;
}

// Compares exactly eight bytes, so the tag needs no terminator. The two arrays run in parallel and
// an unlisted tag gives -1.
int BasePESHeader::VersionOfTag(const char* tag, const char* const* tags, const int* values, int n)
{
    for (int i = 0; i < n; ++i)
        if (std::memcmp(tag, tags[i], 8) == 0)
            return values[i];
    return -1;
}

// Version 1.

void PES1Header::SetDefaults()
{
    std::memcpy(m_tag, "#PES0001", 8);
    m_hoopCode = 0;
    m_second = 0;
}

int PES1Header::GetVersion() const
{
    static const char* const tags[] = {"#PES0001"};
    static const int values[] = {10};
    return VersionOfTag(m_tag, tags, values, 1);
}

BrotherHoopId PES1Header::GetBrotherHoopId() const
{
    // Codes other than 0 and 1 count as a custom hoop, for which GetWorkArea reports 0 x 0.
    return m_hoopCode == 0 ? 0 : m_hoopCode == 1 ? 1 : kBrotherHomeCustomHoop;
}

void PES1Header::GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const
{
    width = m_hoopCode == 0 ? 100 : m_hoopCode == 1 ? 130 : 0;
    height = m_hoopCode == 0 ? 100 : m_hoopCode == 1 ? 180 : 0;
    rotated = false;
}

bool PES1Header::LoadFromFile(IArchiverStream& stream)
{
    HeaderIn in(stream);
    // The `ok &&` chain stops at the first short read: that field is overwritten, while the ones
    // after it keep their earlier values.
    bool ok = in.Bytes(m_tag, 8);
    ok = ok && in.S32(m_cardDataOffset);
    ok = ok && in.U16(m_hoopCode);
    ok = ok && in.U16(m_second);
    return ok;
}

// Version 2.

void PES2Header::SetDefaults()
{
    std::memcpy(m_tag, "#PES0020", 8);
    m_cardDataOffset = 0;
    m_width = 100;
    m_height = 130;
    m_rotation = 0;
    const std::uint16_t fields[8] = {7, 19, 0, 1, 0, 25, 0, 0};
    std::copy(fields, fields + 8, m_fields);
}

int PES2Header::GetVersion() const
{
    static const char* const tags[] = {"#PES0020"};
    static const int values[] = {20};
    return VersionOfTag(m_tag, tags, values, 1);
}

BrotherHoopId PES2Header::GetBrotherHoopId() const
{
    // The same hoop can be stored lying with rotation 1 or upright with rotation 0. Other
    // pairings, such as 180 x 130 with rotation 0, fall through to the custom hoop, as does the
    // default 100 x 130.
    if (m_width == 180 && m_height == 130 && m_rotation == 1)
        return 1;
    if (m_width == 130 && m_height == 180 && m_rotation == 0)
        return 1;
    if (m_width == 100 && m_height == 100)
        return 0;
    return kBrotherHomeCustomHoop;
}

void PES2Header::GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const
{
    width = m_width;
    height = m_height;
    rotated = m_rotation == 1;
}

bool PES2Header::LoadFromFile(IArchiverStream& stream)
{
    HeaderIn in(stream);
    bool ok = in.Bytes(m_tag, 8);
    ok = ok && in.S32(m_cardDataOffset);
    ok = ok && in.U16(m_width) && in.U16(m_height) && in.U16(m_rotation);
    ok = ok && in.U16s(m_fields, 8);
    return ok;
}

// Versions 2.5 and 3.

PES25_3Header::PES25_3Header(bool version3)
{
    SetCommonDefaults(version3 ? "#PES0030" : "#PES0025");
}

void PES25_3Header::SetCommonDefaults(const char* tag)
{
    std::memcpy(m_tag, tag, 8);
    m_cardDataOffset = 0;
    m_blockCount = 1;
    m_machineCode = 0;
    m_width = 100;
    m_height = 130;
    m_rotation = 0;
    const std::uint16_t fields[8] = {7, 19, 0, 1, 0, 25, 0, 0};
    std::copy(fields, fields + 8, m_fields);
}

void PES25_3Header::SetDefaults()
{
    // One class serves both versions, so the tag already held decides which one the defaults are
    // for. Anything but the 2.5 tag becomes version 3.
    SetCommonDefaults(std::memcmp(m_tag, "#PES0025", 8) == 0 ? "#PES0025" : "#PES0030");
}

int PES25_3Header::GetVersion() const
{
    static const char* const tags[] = {"#PES0025", "#PES0030"};
    static const int values[] = {25, 30};
    return VersionOfTag(m_tag, tags, values, 2);
}

BrotherHoopId PES25_3Header::GetBrotherHoopId() const
{
    int w = m_width, h = m_height;
    // The lookup gets the unrotated size: a stored 180 x 130 with rotation 1 is looked up as 130 x
    // 180. GetWorkArea does not swap and returns the size as stored.
    if (m_rotation == 1)
        std::swap(w, h);
    return findMatchingBrotherHoopId(w, h, IsIndustrialMachine() ? BrotherIndustrialMachine : BrotherHomeMachine);
}

void PES25_3Header::GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const
{
    width = m_width;
    height = m_height;
    rotated = m_rotation == 1;
}

bool PES25_3Header::LoadFromFile(IArchiverStream& stream)
{
    HeaderIn in(stream);
    bool ok = in.Bytes(m_tag, 8);
    ok = ok && in.S32(m_cardDataOffset);
    ok = ok && in.U16(m_blockCount) && in.U16(m_machineCode);
    ok = ok && in.U16(m_width) && in.U16(m_height) && in.U16(m_rotation);
    ok = ok && in.U16s(m_fields, 8);
    return ok;
}

// Goes by the stored size alone and ignores the rotation. Types 1 and 2 are the two orientations
// of 300 x 130, types 3 and 4 those of 172 x 100, and 0 means no multi-position hoop.
int PES25_3Header::StoredMultiPartHoopType() const
{
    if (m_width == 300 && m_height == 130)
        return 1;
    if (m_width == 130 && m_height == 300)
        return 2;
    if (m_width == 172 && m_height == 100)
        return 3;
    if (m_width == 100 && m_height == 172)
        return 4;
    return 0;
}

int PES25_3Header::GetMultiPartHoopType() const
{
    return StoredMultiPartHoopType();
}

// Versions 4 and 5.

void PES4Header::SetDefaults()
{
    SetCommonDefaults("#PES0040");
    for (PesText& t : m_texts)
        t = PesText{};
}

int PES4Header::GetVersion() const
{
    static const char* const tags[] = {"#PES0040"};
    static const int values[] = {40};
    return VersionOfTag(m_tag, tags, values, 1);
}

bool PES4Header::IsIndustrialMachine() const
{
    // Decided by size, since version 4 loads do not keep the machine code. Both orientations of
    // 300 x 200 count, but of the small size only 130 x 50 does.
    return (m_width == 300 && m_height == 200) || (m_width == 200 && m_height == 300) ||
           (m_width == 130 && m_height == 50);
}

bool PES4Header::LoadStart(IArchiverStream& stream, bool keepMachineCode)
{
    HeaderIn in(stream);
    bool ok = in.Bytes(m_tag, 8);
    ok = ok && in.S32(m_cardDataOffset);
    ok = ok && in.U16(m_blockCount);
    // Read into a local so that the stream moves past the code whether or not it is kept. Without
    // keepMachineCode the member retains its earlier value.
    std::uint16_t code = 0;
    ok = ok && in.U16(code);
    if (keepMachineCode)
        m_machineCode = code;
    for (PesText& t : m_texts)
        ok = ok && in.Text(t);
    return ok;
}

bool PES4Header::LoadFromFile(IArchiverStream& stream)
{
    HeaderIn in(stream);
    // LoadStart uses a reader of its own, but a HeaderIn holds nothing except the stream
    // reference, so `in` carries on right after the texts.
    bool ok = LoadStart(stream, false);
    ok = ok && in.U16(m_afterTexts);
    ok = ok && in.U16(m_width) && in.U16(m_height) && in.U16(m_rotation);
    ok = ok && in.U16s(m_fields, 8);
    return ok;
}

void PES4Header::CopyNotes(std::string& out, int maxLength) const
{
    PesHeaderCopyNotesImpl(out, maxLength, m_texts, 5);
}

std::wstring PES4Header::GetDesignName() const
{
    if (!m_texts[0].present)
        return {};
    // c_str() ends the name at the first NUL. The same text is also the first one in the notes.
    return Utf8ToUtf16(m_texts[0].bytes.c_str());
}

void PES5Header::SetDefaults()
{
    // Must come first, because it writes the version 4 tag that the next line replaces.
    PES4Header::SetDefaults();
    std::memcpy(m_tag, "#PES0050", 8);
}

int PES5Header::GetVersion() const
{
    static const char* const tags[] = {"#PES0050", "#PES0055", "#PES0056"};
    static const int values[] = {50, 55, 56};
    return VersionOfTag(m_tag, tags, values, 3);
}

void PES5Header::GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const
{
    PES25_3Header::GetWorkArea(width, height, rotated);
    // These combinations replace the flag the base took from m_rotation; width and height stay as
    // stored.
    if (Stored(300, 200, 1) || Stored(130, 50, 1))
        rotated = false;
    else if (Stored(200, 300, 0))
        rotated = true;
}

// Versions 6 to 8.

void PES6Header::SetDefaults()
{
    PES4Header::SetDefaults();
    std::memcpy(m_tag, "#PES0060", 8);
    m_customSize = false;
}

int PES6Header::GetVersion() const
{
    static const char* const tags[] = {"#PES0060"};
    static const int values[] = {60};
    return VersionOfTag(m_tag, tags, values, 1);
}

BrotherHoopId PES6Header::GetBrotherHoopId() const
{
    const BrotherMachineType type = IsIndustrialMachine() ? BrotherIndustrialMachine : BrotherHomeMachine;
    // Tested before the lookup, so a custom page that happens to have the size of a standard hoop
    // is still reported as custom.
    if (IsCustomSize())
        return type == BrotherIndustrialMachine ? kBrotherIndustrialCustomHoop : kBrotherHomeCustomHoop;
    std::uint16_t w = 0, h = 0;
    bool rotated = false;
    GetWorkArea(w, h, rotated);
    // Undoes the turn GetWorkArea reported, so the lookup sees the unrotated size.
    if (rotated)
        std::swap(w, h);
    return findMatchingBrotherHoopId(w, h, type);
}

void PES6Header::GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const
{
    if (m_customSize) {
        width = m_pageWidth;
        height = m_pageHeight;
        rotated = false;
        return;
    }
    width = m_width;
    height = m_height;
    if (m_rotation == 1)
        std::swap(width, height);
    // After the swap the shape decides, not m_rotation: home hoops count as unrotated when
    // upright, industrial ones when lying, and a square is never rotated. A home hoop stored as
    // 130 x 180 with rotation 1 becomes 180 x 130 and counts as rotated.
    rotated = IsIndustrialMachine() ? width < height : width > height;
    if (Stored(300, 200, 0) || Stored(130, 50, 0))
        rotated = false;
    else if (Stored(200, 300, 0))
        rotated = true;
}

bool PES6Header::LoadFromFile(IArchiverStream& stream)
{
    HeaderIn in(stream);
    bool ok = LoadStart(stream, true);
    std::uint16_t ignored = 0, custom = 0;
    ok = ok && in.U16(ignored) && in.U16(custom);
    // Only the low byte matters, so 0x0101 also means custom. After a failed read `custom` is
    // still 0 or incomplete, and `ok` is false.
    m_customSize = (custom & 0xFF) == 1;
    if (ok) {
        // Not checked for a short read.
        in.U16(m_width);
        in.U16(m_height);
        in.U16(m_rotation);
    }
    // A stream that ended within the three unchecked fields fails here, since these reads then
    // come up short as well.
    ok = ok && in.U16(m_pageWidth) && in.U16(m_pageHeight) && in.U16(m_customHoopWidth) &&
         in.U16(m_customHoopHeight);
    ok = ok && in.U16(ignored);
    ok = ok && in.U16s(m_fields, 8);
    return ok;
}

int PES6Header::GetMultiPartHoopType() const
{
    if (m_customSize)
        return 6;
    return StoredMultiPartHoopType();
}

void PES6Header::GetCustomHoop(int& pageWidth, int& pageHeight, int& hoopWidth, int& hoopHeight) const
{
    // The factor brings the stored sizes to the tenfold unit used for hoop sizes: 130 becomes
    // 1300.
    pageWidth = m_pageWidth * 10;
    pageHeight = m_pageHeight * 10;
    hoopWidth = m_customHoopWidth * 10;
    hoopHeight = m_customHoopHeight * 10;
}

void PES7Header::GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const
{
    // Runs first so that the combinations below have the last word on the flag.
    PES6Header::GetWorkArea(width, height, rotated);
    if (Stored(90, 80, 0) || Stored(100, 172, 0) || Stored(130, 60, 0))
        rotated = false;
    else if (Stored(172, 100, 0))
        rotated = true;
}

bool PES8Header::LoadFromFile(IArchiverStream& stream)
{
    HeaderIn in(stream);
    bool ok = LoadStart(stream, false);
    std::uint16_t ignored = 0, custom = 0;
    ok = ok && in.U16(m_afterTexts) && in.U16(custom);
    m_customSize = (custom & 0xFF) == 1;
    if (ok) {
        in.U16(m_width);
        in.U16(m_height);
        in.U16(m_rotation);
    }
    // Unlike version 6, this layout has another word between the rotation and the page size.
    ok = ok && in.U16(ignored);
    ok = ok && in.U16(m_pageWidth) && in.U16(m_pageHeight) && in.U16(m_customHoopWidth) &&
         in.U16(m_customHoopHeight);
    ok = ok && in.U16(ignored);
    if (ok) {
        // A short read here leaves zeros in the missing fields and does not fail the load. From
        // this point the result is that of the closing text, which is read and thrown away.
        in.U16s(m_fields, 8);
        PesText discarded;
        ok = in.Text(discarded);
    }
    return ok;
}

int PES8Header::GetMultiPartHoopType() const
{
    // An upright size with rotation 1 gets the type of the lying hoop. These tests must precede
    // the base call, which ignores rotation and would answer 4 and 2 for the same sizes.
    if (Stored(100, 172, 1))
        return 3;
    if (Stored(130, 300, 1))
        return 1;
    return PES6Header::GetMultiPartHoopType();
}

// Versions 9 to 11.

PES9Header::PES9Header(const char* tag)
{
    std::memcpy(m_data.tag, tag, 8);
    // The default code belongs to the home machines. Entries 3 and 4 of the block, 100 and 100
    // here, are the size GetWorkArea uses for a custom hoop id.
    m_data.machineCode = MachineCode('0', '1');
    const std::uint16_t block[7] = {0, 0, 0, 100, 100, 39, 39};
    std::copy(block, block + 7, m_data.block);
}

int PES9Header::GetVersion() const
{
    static const char* const tags[] = {"#PES0090"};
    static const int values[] = {90};
    return VersionOfTag(m_data.tag, tags, values, 1);
}

int PES10Header::GetVersion() const
{
    static const char* const tags[] = {"#PES0100"};
    static const int values[] = {100};
    return VersionOfTag(m_data.tag, tags, values, 1);
}

int PES11Header::GetVersion() const
{
    static const char* const tags[] = {"#PES0110"};
    static const int values[] = {110};
    return VersionOfTag(m_data.tag, tags, values, 1);
}

bool PES9Header::IsIndustrialMachine() const
{
    return m_data.machineCode == MachineCode('1', '0') || m_data.machineCode == MachineCode('2', '0');
}

BrotherHoopId PES9Header::GetBrotherHoopId() const
{
    // A nonzero custom field overrides the hoop id, here as well as in GetWorkArea and
    // GetMultiPartHoopType.
    if (CustomField() != 0)
        return IsIndustrialMachine() ? kBrotherIndustrialCustomHoop : kBrotherHomeCustomHoop;
    return HoopId();
}

void PES9Header::GetWorkArea(std::uint16_t& width, std::uint16_t& height, bool& rotated) const
{
    if (CustomField() != 0) {
        width = m_pageWidth;
        height = m_pageHeight;
    } else {
        const bool industrial = IsIndustrialMachine();
        const int id = HoopId();
        int w = 0, h = 0;
        // If the table does not know the id and it is not the custom id of this machine type
        // either, width and height are not written, so they must hold a value before the call.
        if (BrotherHoopWorkArea(id, industrial ? BrotherIndustrialMachine : BrotherHomeMachine, w, h)) {
            width = static_cast<std::uint16_t>(w);
            height = static_cast<std::uint16_t>(h);
        } else if ((industrial && id == kBrotherIndustrialCustomHoop) || (!industrial && id == kBrotherHomeCustomHoop)) {
            width = m_data.block[3];
            height = m_data.block[4];
        }
    }
    rotated = m_rotation != 0;
    // Applies to every source of the size: a 130 x 180 work area comes back as 180 x 130 when
    // rotated.
    if (rotated)
        std::swap(width, height);
}

bool PES9Header::LoadStart(IArchiverStream& stream)
{
    HeaderIn in(stream);
    bool ok = in.Bytes(m_data.tag, 8);
    ok = ok && in.S32(m_data.cardDataOffset);
    ok = ok && in.U16(m_data.blockCount) && in.U16(m_data.machineCode);
    if (!ok)
        return false;
    // Short texts become empty texts.
    PesText t;
    for (std::string& text : m_data.texts) {
        // The result is dropped on purpose of the rule above: Text leaves `t` empty after a short
        // read, and the checked read of the block decides whether the load goes on.
        in.Text(t);
        text = t.bytes;
    }
    if (!in.U16s(m_data.block, 7))
        return false;
    in.Text(t);
    m_data.sixth = t.bytes;
    return true;
}

bool PES9Header::LoadTail(IArchiverStream& stream)
{
    HeaderIn in(stream);
    // The whole tail stays in m_tail as raw bytes, and only its first four words are decoded into
    // members. On a short read those members keep their earlier values.
    if (!in.Bytes(m_tail, sizeof m_tail))
        return false;
    m_rotation = ByteOrder::LoadLE<std::uint16_t>(m_tail);
    m_pageWidth = ByteOrder::LoadLE<std::uint16_t>(m_tail + 2);
    m_pageHeight = ByteOrder::LoadLE<std::uint16_t>(m_tail + 4);
    m_customHoopIndex = ByteOrder::LoadLE<std::uint16_t>(m_tail + 6);
    return true;
}

bool PES9Header::LoadFromFile(IArchiverStream& stream)
{
    return LoadStart(stream) && LoadTail(stream);
}

bool PES11Header::LoadFromFile(IArchiverStream& stream)
{
    if (!LoadStart(stream))
        return false;
    HeaderIn in(stream);
    std::uint16_t ignored = 0;
    // The word, the two counted lists and the second word are read only to bring the stream to the
    // tail. Their results are dropped, and LoadTail reports a stream that has ended by then.
    in.U16(ignored);
    readTwoBytesCountAndValues(stream);
    readTwoBytesCountAndValues(stream);
    in.U16(ignored);
    return LoadTail(stream);
}

int PES9Header::GetMultiPartHoopType() const
{
    if (CustomField() != 0)
        return 6;
    const std::uint16_t code = m_data.machineCode;
    // Type 5 does not depend on the rotation. For the other two codes the numbers match
    // StoredMultiPartHoopType, with the rotation choosing between the members of each pair.
    if ((code == MachineCode('1', '0') || code == MachineCode('2', '0')) && HoopId() == 19)
        return 5;
    if (code == MachineCode('0', '1') || code == MachineCode('0', '2')) {
        if (HoopId() == 13)
            return m_rotation != 0 ? 1 : 2;
        if (HoopId() == 12)
            return m_rotation != 0 ? 3 : 4;
    }
    return 0;
}

void PES9Header::CopyNotes(std::string& out, int maxLength) const
{
    PesText texts[5];
    for (int i = 0; i < 5; ++i) {
        // The strings carry no present flag, so all five are passed as present, and an empty one
        // still contributes its separating space.
        texts[i].present = true;
        texts[i].bytes = m_data.texts[i];
    }
    PesHeaderCopyNotesImpl(out, maxLength, texts, 5);
}

void PES9Header::GetCustomHoop(int& pageWidth, int& pageHeight, int& hoopWidth, int& hoopHeight) const
{
    pageWidth = m_pageWidth * 10;
    pageHeight = m_pageHeight * 10;
    // The index selects a fixed size in the same tenfold unit as the page, so index 1 is 130 x
    // 180. Unlisted indexes, 0 among them, give 100 x 100.
    switch (m_customHoopIndex) {
    case 1: hoopWidth = 1300, hoopHeight = 1800; break;
    case 2:
    case 3: hoopWidth = 1600, hoopHeight = 2600; break;
    case 4: hoopWidth = 1800, hoopHeight = 3000; break;
    case 5: hoopWidth = 2000, hoopHeight = 2000; break;
    case 6: hoopWidth = 2000, hoopHeight = 3000; break;
    case 7: hoopWidth = 3000, hoopHeight = 2000; break;
    case 16: hoopWidth = 1800, hoopHeight = 1300; break;
    case 17: hoopWidth = 2000, hoopHeight = 2000; break;
    case 18: hoopWidth = 3600, hoopHeight = 2000; break;
    default: hoopWidth = 1000, hoopHeight = 1000; break;
    }
}

bool PES9Header::Requires180Rotate() const
{
    // Narrower than IsIndustrialMachine, which also accepts the code '2', '0'. Hoop id 35 is
    // exempt even when rotated.
    return m_data.machineCode == MachineCode('1', '0') && m_rotation != 0 && HoopId() != 35;
}

std::wstring PES9Header::GetDesignName() const
{
    return Utf8ToUtf16(m_data.texts[0].c_str());
}

// Returns a new header owned by the caller, or null for a version not listed, so the result needs
// a test before use. Minor versions share a class, as 90 to 93 do. The first version is passed as
// 1, although PES1Header::GetVersion answers 10, so that answer cannot be passed back in here.
std::unique_ptr<BasePESHeader> MakePesHeader(int v)
{
    switch (v) {
    case 1: return std::make_unique<PES1Header>();
    case 20: return std::make_unique<PES2Header>();
    case 25: return std::make_unique<PES25_3Header>(false);
    case 30: return std::make_unique<PES25_3Header>(true);
    case 40: return std::make_unique<PES4Header>();
    case 50:
    case 55:
    case 56: return std::make_unique<PES5Header>();
    case 60: return std::make_unique<PES6Header>();
    case 70:
    case 71: return std::make_unique<PES7Header>();
    case 80: return std::make_unique<PES8Header>();
    case 90:
    case 91:
    case 92:
    case 93: return std::make_unique<PES9Header>();
    case 100:
    case 101:
    case 102: return std::make_unique<PES10Header>();
    case 110:
    case 111: return std::make_unique<PES11Header>();
    default: return nullptr;
    }
}

} // namespace QorSoftware::StitchFormats
