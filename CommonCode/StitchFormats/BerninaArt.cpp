/*
 * Loads an embroidery design from a compound binary file, a small file system of sectors linked by
 * allocation tables. BerninaLoad checks the header, rebuilds the tables in a Container and fetches
 * three streams by name: the property set, a short mode stream and the scrambled, compressed
 * stitch contents. The properties must be read before the contents, because BuildArtRecords needs
 * their unit scale, longest stitch and colour blocks to turn decoded points into stitch records.
 * The helpers report damage as an empty or zero result, and BerninaLoad decides whether that makes
 * the load fail.
 */
#include "StitchFormats/BerninaArt.h"

#include "StitchFormats/FormatTable.h"
#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/ReadWriteContracts.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/StitchBuildingArray.h"
#include "StitchFormats/Stitches.h"
#include "Fundamentals/ByteReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QorSoftware::StitchFormats {

namespace BerninaART {

namespace {

using ByteOrder::LoadLE;

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::uint8_t kPropertyClass[16] = {0x16, 0x2D, 0xE1, 0xD8, 0x20, 0x12, 0x99, 0x86,
                                             0x5A, 0x71, 0x91, 0x81, 0x89, 0x5C, 0x1B, 0x63};

// The container as read: FAT, mini FAT, directory and mini stream.
struct Container {
    explicit Container(const std::vector<std::uint8_t>& bytes) : file(bytes) {}
    // Held by reference, so the vector passed in must outlive the container; BerninaLoad declares
    // it first.
    const std::vector<std::uint8_t>& file;
    std::uint32_t sectorSize = 0, miniSectorSize = 0, cutoff = 0;
    std::vector<std::uint32_t> fat, miniFat;
    std::vector<std::uint8_t> directory, miniStream;

    bool ReadSector(std::uint32_t n, std::uint8_t* out) const
    {
        // Sector numbers count from the end of the 512-byte header: with 512-byte sectors, sector
        // 2 starts at 512 + 2 * 512 = 1536. The 64-bit product cannot wrap, and a sector cut off
        // by the end of the file is refused.
        const std::uint64_t at = 512 + static_cast<std::uint64_t>(n) * sectorSize;
        if (at > file.size() || file.size() - at < sectorSize)
            return false;
        std::memcpy(out, file.data() + at, sectorSize);
        return true;
    }

    // The directory entry with this name: its start sector and size.
    bool Find(const std::u16string& name, std::uint32_t& start, std::uint32_t& size) const
    {
        // Scans the 128-byte entries in order and takes the first whose UTF-16 name, ended by a
        // zero or by 64 bytes, matches exactly, case included. On a miss start and size keep their
        // old values.
        for (size_t e = 0; e + 128 <= directory.size(); e += 128) {
            const std::uint8_t* p = directory.data() + e;
            std::u16string entryName;
            for (int i = 0; i < 64; i += 2) {
                const char16_t c = static_cast<char16_t>(LoadLE<std::uint16_t>(p + i));
                if (c == 0)
                    break;
                entryName.push_back(c);
            }
            if (entryName == name) {
                start = LoadLE<std::uint32_t>(p + 116);
                size = LoadLE<std::uint32_t>(p + 120);
                return true;
            }
        }
        return false;
    }

    // Streams below the cutoff lie in the mini stream and are chained by the mini FAT; larger ones
    // use ordinary sectors. The result is made of whole sectors, so it is usually longer than the
    // stream: 5 bytes in 64-byte mini sectors come back as 64. streamSize gives the recorded size,
    // and is set even when the data then proves unreadable.
    std::vector<std::uint8_t> Gather(const std::u16string& name, std::uint32_t* streamSize = nullptr) const
    {
        std::uint32_t start = 0, size = 0;
        if (!Find(name, start, size))
            return {};
        if (streamSize != nullptr)
            *streamSize = size;
        if (size < cutoff) {
            if (miniStream.empty() || miniFat.empty())
                return {};
            const std::uint32_t n = CalculateSectorSize(miniFat.data(), static_cast<std::uint32_t>(miniFat.size()), start);
            if (n == 0)
                return {};
            std::vector<std::uint8_t> out;
            out.reserve(static_cast<size_t>(n) * miniSectorSize);
            std::uint32_t k = start;
            // CalculateSectorSize has already walked these n links and found them inside the
            // table, so miniFat[k] needs no check here; the position in the mini stream still
            // does.
            for (std::uint32_t i = 0; i < n; ++i) {
                const std::uint64_t at = static_cast<std::uint64_t>(k) * miniSectorSize;
                if (at + miniSectorSize > miniStream.size())
                    return {};
                out.insert(out.end(), miniStream.begin() + static_cast<long>(at),
                           miniStream.begin() + static_cast<long>(at + miniSectorSize));
                k = miniFat[k];
            }
            return out;
        }
        const std::uint32_t n = CalculateSectorSize(fat.data(), static_cast<std::uint32_t>(fat.size()), start);
        return ReadRawData(fat.data(), static_cast<std::uint32_t>(fat.size()), start, n, sectorSize, file);
    }
};

struct KnownProperty {
    const char* name;
    std::uint32_t type;
};

// The position in this table is the case number in Store, so entries must not be reordered or
// inserted without changing the switch. Names are compared byte for byte, so a changed spelling
// changes which properties are recognised. Type 3 is read as a 32-bit integer, 5 as a double, and
// 30 and 65 as a byte count followed by that many bytes.
constexpr KnownProperty kKnown[] = {
    {"number of colours", 3},        {"number of stops", 3},        {"number of trims", 3},
    {"number of stitches", 3},       {"number of objects", 3},      {"thread length", 5},
    {"bobbin length", 5},            {"design left", 3},            {"design right", 3},
    {"design up", 5},                {"design down", 5},            {"end x", 3},
    {"end y", 3},                    {"design height", 5},          {"design width", 5},
    {"sequence list", 65},           {"embroidery machine name", 30}, {"unit conversion info", 65},
    {"number of funtions in the file", 3}, {"shortest stitch in design", 3}, {"longest stitch in design", 3},
    {"number of jumps per trim", 3}, {"number of colour changes", 3}, {"filetype", 3},
    {"fabricthickness", 3}};

// value points at the property's type word, which the caller has already matched with the table,
// and available is what remains of the section from there. The payload starts at byte 4. The size
// check comes first because it also keeps available - 8 below from wrapping.
void Store(PropertiesARTFile& p, int which, const std::uint8_t* value, std::size_t available)
{
    const auto i32 = [&]() { return static_cast<int>(LoadLE<std::uint32_t>(value + 4)); };
    const auto f64 = [&]() { return LoadLE<double>(value + 4); };
    const std::uint32_t type = kKnown[which].type;
    if ((type == 3 && available < 8) || (type == 5 && available < 12) || ((type == 30 || type == 65) && available < 8))
        return;
    std::uint32_t count = 0;
    if (type == 30 || type == 65) {
        count = LoadLE<std::uint32_t>(value + 4);
        if (count > available - 8)
            return; // the block runs past the property set
    }
    const std::uint8_t* bytes = value + 8;
    switch (which) {
    case 0: p.numberOfColours = i32(); break;
    case 1: p.numberOfStops = i32(); break;
    case 2: p.numberOfTrims = i32(); break;
    case 3: p.numberOfStitches = i32(); break;
    case 4: p.numberOfObjects = i32(); break;
    case 5: p.threadLength = f64(); break;
    case 6: p.bobbinLength = f64(); break;
    case 7: p.designLeft = i32(); break;
    case 8: p.designRight = i32(); break;
    case 9: p.designUp = f64(); break;
    case 10: p.designDown = f64(); break;
    case 11: p.endX = i32(); break;
    case 12: p.endY = i32(); break;
    case 13: p.designHeight = f64(); break;
    case 14: p.designWidth = f64(); break;
    case 15:
        // The division drops an incomplete block at the end, so colourBlocks holds
        // colourBlockCount whole blocks. BlockPointCount and BlockColour rely on this.
        p.colourBlockCount = static_cast<int>(count / kColourBlockSize);
        if (p.colourBlockCount >= 1)
            p.colourBlocks.assign(bytes, bytes + static_cast<size_t>(p.colourBlockCount) * kColourBlockSize);
        break;
    case 16: {
        const size_t n = std::min<size_t>(count, sizeof p.machineName - 1);
        std::memcpy(p.machineName, bytes, n);
        p.machineName[n] = 0;
        break;
    }
    case 17:
        if (count == 16) {
            p.unitConversion[0] = LoadLE<double>(bytes);
            p.unitConversion[1] = LoadLE<double>(bytes + 8);
        }
        break;
    case 18: p.numberOfFunctions = i32(); break;
    case 19: p.shortestStitch = i32(); break;
    case 20: p.longestStitch = i32(); break;
    case 21: p.jumpsPerTrim = i32(); break;
    case 22: p.numberOfColourChanges = i32(); break;
    case 23: p.fileType = i32(); break;
    case 24: p.fabricThickness = i32(); break;
    default: break;
    }
}

std::u16string U16(const char* s)
{
    std::u16string out;
    while (*s)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s++)));
    return out;
}

} // namespace

// Does not check the index: block must be from 0 to colourBlockCount - 1, or the read falls
// outside colourBlocks. The same holds for BlockColour.
int PropertiesARTFile::BlockPointCount(int block) const
{
    return static_cast<int>(LoadLE<std::uint32_t>(colourBlocks.data() + static_cast<size_t>(block) * kColourBlockSize + 8));
}

unsigned PropertiesARTFile::BlockColour(int block) const
{
    return LoadLE<std::uint32_t>(colourBlocks.data() + static_cast<size_t>(block) * kColourBlockSize + 792) & 0x00FFFFFF;
}

// Reads from the current position, so the caller must rewind first. The signature is the one thing
// checked; the shifts are copied as they are, and BerninaLoad tests their range before using them
// as sizes.
bool ReadWindowsCompoundBinaryFormatHeader(IArchiverStream& stream, WCBFHeader& h)
{
    h = WCBFHeader{};
    if (stream.Read(h.raw, 512) != 512 || std::memcmp(h.raw, kSignature, 8) != 0)
        return false;
    const std::uint8_t* p = h.raw;
    h.sectorShift = LoadLE<std::uint16_t>(p + 30);
    h.miniSectorShift = LoadLE<std::uint16_t>(p + 32);
    h.firstDirectorySector = LoadLE<std::uint32_t>(p + 48);
    h.miniStreamCutoff = LoadLE<std::uint32_t>(p + 56);
    h.firstMiniFatSector = LoadLE<std::uint32_t>(p + 60);
    h.miniFatSectorCount = LoadLE<std::uint32_t>(p + 64);
    h.firstDifatSector = LoadLE<std::uint32_t>(p + 68);
    h.difatSectorCount = LoadLE<std::uint32_t>(p + 72);
    // The header has room for the numbers of the first 109 FAT sectors; further ones come from the
    // DIFAT sectors that BerninaLoad follows.
    for (int i = 0; i < 109; ++i)
        h.difat[i] = LoadLE<std::uint32_t>(p + 76 + 4 * i);
    return true;
}

// Returns the number of sectors in a chain, not a size in bytes. A result of 0 covers an empty
// chain, a link outside the table and a loop. Loops are caught by the count: in a table of 4
// entries the longest accepted chain has 3 sectors. The range test runs before table[s] is read
// for the next step.
std::uint32_t CalculateSectorSize(const std::uint32_t* table, std::uint32_t count, std::uint32_t first)
{
    std::uint32_t n = 0;
    for (std::uint32_t s = first; s != kEndOfChain; s = table[s]) {
        if (s >= count)
            return 0;
        if (++n >= count)
            return 0;
    }
    return n;
}

std::vector<std::uint8_t> ReadRawData(const std::uint32_t* table, std::uint32_t count, std::uint32_t first,
                                      std::uint32_t number, std::uint32_t sectorSize,
                                      const std::vector<std::uint8_t>& file)
{
    if (number == 0 || number > count)
        return {};
    std::vector<std::uint8_t> out;
    std::uint32_t s = first;
    for (std::uint32_t i = 0; i < number; ++i) {
        if (s >= count)
            return {};
        const std::uint64_t at = 512 + static_cast<std::uint64_t>(s) * sectorSize;
        if (at > file.size() || file.size() - at < sectorSize)
            return {};
        out.insert(out.end(), file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + sectorSize));
        s = table[s];
    }
    // The chain must end exactly after the requested number of sectors. A longer chain means that
    // the count and the table disagree, so nothing is returned rather than part of the data.
    if (s != kEndOfChain)
        return {};
    return out;
}

// Works in place on single bytes, rotating left by one bit and then applying the mask: 0x81
// becomes 0x03 before the XOR. The cast drops the bit that the shift pushes above the byte.
void ARTCrypt_Decrypt(std::uint8_t* bytes, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t b = bytes[i];
        bytes[i] = static_cast<std::uint8_t>(((b << 1) | (b >> 7)) ^ kDescrambleMask);
    }
}

std::vector<std::uint8_t> DecompressData(const std::uint8_t* bytes, std::size_t length, const IZLib* zlib)
{
    if (zlib == nullptr || length <= 4)
        return {};
    std::uint32_t contentLength = LoadLE<std::uint32_t>(bytes);
    if (contentLength > 50000000)
        return {};
    // zlib never expands beyond about 1032 to 1: a larger claim cannot be honest.
    const std::uint64_t bound = 1032ull * (length - 4) + 1024;
    // The first 4 bytes hold the claimed unpacked length, and the buffer is allocated from it, so
    // it is checked beforehand. An input of 104 bytes may claim at most 1032 * 100 + 1024 =
    // 104224.
    if (contentLength > bound)
        return {};
    std::vector<std::uint8_t> content(contentLength);
    unsigned long destLength = contentLength;
    if (contentLength == 0 ||
        !zlib->Uncompress(content.data(), &destLength, bytes + 4, static_cast<std::uint32_t>(length - 4)))
        return {};
    content.resize(destLength);
    return content;
}

// Requires the 116-byte header plus at least one byte of data, which lets the caller read header
// fields without further checks. The word at 112 must equal the sum of the 28 words before it; the
// sum is kept in 64 bits so that it cannot wrap into a false match.
bool VerifyContentDataHeader(const std::uint8_t* p, std::size_t length)
{
    if (length < 117)
        return false;
    const std::uint32_t w16 = LoadLE<std::uint32_t>(p + 16);
    if (w16 >= 73 && w16 <= 58275169)
        return false;
    if (!(p[0] == 0xDE && p[1] == 0x66 && p[2] == 0x38 && p[3] == 0x19) || LoadLE<std::uint32_t>(p + 4) != 116)
        return false;
    std::uint64_t sum = 0;
    for (int i = 0; i < 28; ++i)
        sum += LoadLE<std::uint32_t>(p + 4 * i);
    const auto check = static_cast<std::int32_t>(LoadLE<std::uint32_t>(p + 112));
    return check >= 0 && sum < (1ull << 31) && sum == static_cast<std::uint64_t>(check);
}

// The high bit of first says that another byte follows with the upper part: 0x85 then 0x02 gives 2
// * 128 + 5 = 261. If the data has run out, first is returned unchanged, high bit included.
int DecodePackedByte(std::uint8_t first, const std::uint8_t* data, std::size_t& position, std::size_t length)
{
    if ((first & 0x80) != 0 && position < length)
        return data[position++] * 128 + (first - 128);
    return first;
}

// Codes change the previous step, not the position. Codes 0 to 7 add 0, -1, 1, -2, 2, -3, 3, -4 to
// it. In larger codes bit 0 flips the sign, bit 1 selects shrinking, and bit 2 with the bits above
// 3 gives the amount. With step 5, code 45 (0x2D) has amount 1 + 2 * 2 = 5, so the magnitude
// becomes 10, the sign flips and the step is -11. Negative steps are stored as -step - 1, so -11
// has magnitude 10.
int DecodeToSignedValue(int c, AxisState& s)
{
    if (c < 8) {
        const int z = (c % 2 == 0) ? c / 2 : -(c + 1) / 2;
        s.step += z;
        s.magnitude = s.step >= 0 ? s.step : -s.step - 1;
        s.sign = s.step >= 0 ? 1 : -1;
    } else {
        const int q = c & 0x0F, e = c >> 4;
        const int v = ((q >> 2) & 1) + 2 * e;
        s.magnitude = (q & 2) == 0 ? s.magnitude + v : s.magnitude - v - 1;
        if (q & 1)
            s.sign = -s.sign;
        s.step = s.sign > 0 ? s.magnitude : -s.magnitude - 1;
    }
    s.coordinate += s.step;
    return s.coordinate;
}

// The lead byte carries x in its low half and y in its high half. The top bit of a half announces
// extra bytes, those of x first: 0x0D then 0x02 gives x code 13 + 16 * 2 = 45 and y code 0. The
// axes keep separate states.
void DecodingStitchData(const std::uint8_t* bytes, std::size_t length, std::vector<int>& x, std::vector<int>& y,
                        int numberOfPoints)
{
    x.clear();
    y.clear();
    AxisState sx, sy;
    std::size_t pos = 0;
    while (static_cast<int>(x.size()) < numberOfPoints && pos < length) {
        const std::uint8_t lead = bytes[pos++];
        int cx = lead & 0x0F, cy = lead >> 4;
        if (lead & 0x08) {
            // Leaves before either coordinate is stored, so a point cut off by the end of the data
            // is dropped whole and x and y stay equally long.
            if (pos >= length)
                return;
            const std::uint8_t a = bytes[pos++];
            cx += 16 * DecodePackedByte(a, bytes, pos, length);
        }
        if (lead & 0x80) {
            if (pos >= length)
                return;
            const std::uint8_t a = bytes[pos++];
            cy += 16 * DecodePackedByte(a, bytes, pos, length);
        }
        x.push_back(DecodeToSignedValue(cx, sx));
        y.push_back(DecodeToSignedValue(cy, sy));
    }
}

// The 48 bytes required here cover the format id at 28 and the section offset at 44, which
// BerninaLoad reads after this succeeds. Exactly one section is accepted.
bool VerifyPropertySetStreamHeader(const std::uint8_t* p, std::size_t length)
{
    return length >= 48 && p[0] == 0xFE && p[1] == 0xFF && p[2] == 0 && p[3] == 0 &&
           std::memcmp(p + 8, kPropertyClass, 16) == 0 && LoadLE<std::uint32_t>(p + 24) == 1;
}

// Offsets inside the section count from s. The section starts with its size and a count, followed
// by pairs of id and offset. Id 0 leads to a dictionary that gives the other ids their names, and
// properties are recognised by those names. False means an unusable section header; a missing or
// damaged dictionary still returns true with whatever was stored so far.
bool ReadPropertySet(const std::uint8_t* s, std::size_t length, PropertiesARTFile& props)
{
    if (length < 8 || LoadLE<std::uint32_t>(s) > length)
        return false;
    const std::uint32_t count = LoadLE<std::uint32_t>(s + 4);
    if (count == 0)
        return false;
    // Only the pairs that lie inside the section are looked at.
    const std::size_t pairs = std::min<std::size_t>(count, (length - 8) / 8);
    const auto pairOffset = [&](std::uint32_t id) -> std::uint32_t {
        for (std::size_t i = 0; i < pairs; ++i)
            if (LoadLE<std::uint32_t>(s + 8 + 8 * i) == id)
                return LoadLE<std::uint32_t>(s + 12 + 8 * i);
        return 0;
    };
    std::size_t dictionary = 0;
    bool found = false;
    for (std::size_t i = 0; i < pairs; ++i)
        if (LoadLE<std::uint32_t>(s + 8 + 8 * i) == 0) {
            dictionary = LoadLE<std::uint32_t>(s + 12 + 8 * i);
            found = true;
            break;
        }
    if (!found)
        return true;
    if (dictionary + 4 > length)
        return true;
    const auto entries = static_cast<std::int32_t>(LoadLE<std::uint32_t>(s + dictionary));
    std::size_t at = dictionary + 4;
    for (std::int32_t e = 0; e < entries; ++e) {
        if (at + 8 > length)
            break;
        const std::uint32_t id = LoadLE<std::uint32_t>(s + at);
        const std::uint32_t nameLength = LoadLE<std::uint32_t>(s + at + 4);
        if (nameLength > length - at - 8)
            break;
        const char* name = reinterpret_cast<const char*>(s + at + 8);
        // Moves on before the tests that may skip this entry, so the next round starts at the
        // following one. Names are not padded, and nameLength includes the closing zero.
        at += 8 + nameLength;
        if (nameLength < 2)
            continue;
        int which = -1;
        for (int k = 0; k < static_cast<int>(std::size(kKnown)); ++k)
            if (std::strlen(kKnown[k].name) + 1 == nameLength && std::memcmp(kKnown[k].name, name, nameLength) == 0)
                which = k;
        if (which < 0)
            continue;
        const std::uint32_t offset = pairOffset(id);
        if (offset == 0 || offset > length - 4)
            continue;
        // Store reads the payload by the table's type, so a property stored with another type is
        // left out.
        if (LoadLE<std::uint32_t>(s + offset) != kKnown[which].type)
            continue;
        Store(props, which, s + offset, length - offset);
    }
    return true;
}

} // namespace BerninaART

namespace {
// The records of the decoded points; false when they pass the record limit.
bool BuildArtRecords(const std::vector<int>& xs, const std::vector<int>& ys, const BerninaART::PropertiesARTFile& props,
                     std::vector<CStitch>& records)
{
    // Needs at least one point, since the code below reads x[0] and x[c - 1]; the caller checks
    // this. One y unit is half an x unit, hence the factor 0.5 wherever y is scaled.
    const int c = static_cast<int>(xs.size());
    const double p = props.unitConversion[0] * 10.0;
    const double l = props.longestStitch * p;
    std::vector<int> x = xs, y = ys;
    int k = -1;
    // Looks for the first point whose successor is nearer than the longest stitch. That point
    // becomes the origin and the ones before it collapse onto it: with scale 1, limit 100 and
    // equal y, the x values 0, 900, 903 become 0, 0, 3.
    for (int i = 0; i + 1 < c; ++i) {
        const double ddx = p * (x[i + 1] - x[i]), ddy = 0.5 * p * (y[i + 1] - y[i]);
        if (ddx * ddx + ddy * ddy < l * l) {
            k = i;
            break;
        }
    }
    if (k >= 0) {
        const int ox = x[k], oy = y[k];
        for (int i = 0; i < c; ++i) {
            x[i] = i < k ? 0 : x[i] - ox;
            y[i] = i < k ? 0 : y[i] - oy;
        }
    } else {
        const int ox = x[0], oy = y[0];
        for (int i = 0; i + 1 < c; ++i)
            x[i] = y[i] = 0;
        x[c - 1] -= ox;
        y[c - 1] -= oy;
    }
    // Pieces must fit a record's signed 8-bit offsets; positions stay within 16 bits.
    const double split = std::isfinite(l) ? std::clamp(l, 1.0, double(kMaxByteMove)) : double(kMaxByteMove);
    const auto scaled = [](double v) {
        if (!std::isfinite(v))
            return 0;
        return static_cast<int>(std::clamp(v, -32767.0, 32767.0));
    };
    // cursor runs on across the colour blocks, because the points form one list from which a block
    // takes the next n. If the points run out early, the remaining blocks add just their colour
    // changes.
    int prevX = 0, prevY = 0, cursor = 0;
    for (int b = 0; b < props.colourBlockCount; ++b) {
        if (b > 0)
            records.push_back(CStitch{kStitchColour, 0, 0});
        const int n = props.BlockPointCount(b);
        for (int j = 0; j < n && cursor < c; ++j, ++cursor) {
            // Positions are scaled and cut to integers before subtracting, so fractions do not
            // pile up: at scale 0.4 the x values 1, 2, 3 become 0, 0, 1, while cutting single
            // steps of 0.4 would never move.
            const int px = scaled(x[cursor] * p), py = scaled(y[cursor] * p * 0.5);
            const double dx = px - prevX, dy = py - prevY;
            if (j == 0) {
                LongJumpStitchPut(records, prevX, prevY, px, py, split);
            } else if (dx * dx + dy * dy > l * l || std::abs(dx) > kMaxByteMove || std::abs(dy) > kMaxByteMove) {
                LongStitchPut(records, prevX, prevY, px, py, split);
            } else {
                records.push_back(CStitch{kStitchNormal, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)});
            }
            prevX = px;
            prevY = py;
            if (records.size() > static_cast<size_t>(kMaxStitchRecords))
                return false;
        }
    }
    return true;
}
} // namespace

// The store is first changed after the records have passed their checks, so a failing return
// leaves it as it was. Without zlib the contents cannot be unpacked, which counts as damage when
// the file asks for points and has colour blocks.
int BerninaLoad(CStitches& store, IArchiverStream& in, const IZLib* zlib)
{
    using namespace BerninaART;
    in.SetPos(0);
    WCBFHeader header;
    if (!ReadWindowsCompoundBinaryFormatHeader(in, header))
        return LoadUnrecognizedExtension;
    const ByteReader whole = ByteReader::WholeStream(in);
    const std::vector<std::uint8_t> file(whole.Data(), whole.Data() + whole.Size());

    PropertiesARTFile props;
    std::vector<CStitch> records;
    bool wanted = false;   // the auxiliary stream asks for the needle points
    bool haveContent = false;
    // Shifts beyond these cannot describe a readable container; it then holds nothing.
    const bool shiftsOk = header.sectorShift >= 7 && header.sectorShift <= 16 && header.miniSectorShift >= 2 &&
                          header.miniSectorShift <= header.sectorShift;
    if (shiftsOk) {
        Container box(file);
        box.sectorSize = 1u << header.sectorShift;
        box.miniSectorSize = 1u << header.miniSectorShift;
        box.cutoff = header.miniStreamCutoff;
        const std::uint32_t n = box.sectorSize / 4;
        const std::uint64_t fileSectors = file.size() > 512 ? (file.size() - 512) / box.sectorSize : 0;
        std::vector<std::uint32_t> difat(header.difat, header.difat + 109);
        if (header.difatSectorCount > 0 && header.firstDifatSector != kEndOfChain) {
            std::vector<std::uint8_t> sector(box.sectorSize);
            std::uint32_t next = header.firstDifatSector;
            // The bound by fileSectors ends a DIFAT chain that loops back on itself, whatever
            // count the header claims.
            for (std::uint64_t i = 0; i < header.difatSectorCount && next != kEndOfChain && i <= fileSectors; ++i) {
                if (!box.ReadSector(next, sector.data()))
                    return LoadCorrupt;
                // The last word of a DIFAT sector links to the next one, so it is not taken as a
                // FAT sector number; 512 bytes give 127 numbers and one link.
                for (std::uint32_t k = 0; k + 1 < n; ++k)
                    difat.push_back(LoadLE<std::uint32_t>(sector.data() + 4 * k));
                next = LoadLE<std::uint32_t>(sector.data() + 4 * (n - 1));
            }
        }
        std::vector<std::uint8_t> sector(box.sectorSize);
        std::uint64_t fatSectors = 0;
        for (std::uint32_t s : difat) {
            if (s == kFreeSector)
                continue;
            // Stops instead of skipping, because an entry's index in the FAT is its sector number
            // and a gap would shift all later entries. Chains that need the lost part are then
            // refused as out of range. The limit by fileSectors keeps repeated sector numbers from
            // growing the table beyond what the file could hold.
            if (fatSectors >= fileSectors || !box.ReadSector(s, sector.data()))
                break;
            ++fatSectors;
            for (std::uint32_t k = 0; k < n; ++k)
                box.fat.push_back(LoadLE<std::uint32_t>(sector.data() + 4 * k));
        }
        const auto fatCount = static_cast<std::uint32_t>(box.fat.size());
        if (fatCount > 0) {
            const std::uint32_t m = header.miniFatSectorCount;
            if (m > 0 && CalculateSectorSize(box.fat.data(), fatCount, header.firstMiniFatSector) == m) {
                const auto raw = ReadRawData(box.fat.data(), fatCount, header.firstMiniFatSector, m, box.sectorSize, file);
                for (size_t k = 0; k + 4 <= raw.size(); k += 4)
                    box.miniFat.push_back(LoadLE<std::uint32_t>(raw.data() + k));
            }
            const std::uint32_t dirSectors = CalculateSectorSize(box.fat.data(), fatCount, header.firstDirectorySector);
            box.directory =
                ReadRawData(box.fat.data(), fatCount, header.firstDirectorySector, dirSectors, box.sectorSize, file);
            std::uint32_t rootStart = 0, rootSize = 0;
            if (box.Find(U16("Root Entry"), rootStart, rootSize)) {
                // The root entry's own data is the mini stream. Its size is rounded up to whole
                // sectors, so 700 bytes in 512-byte sectors need 2, and the chain must have just
                // that length; otherwise small streams are treated as unreadable.
                const std::uint32_t want = static_cast<std::uint32_t>((static_cast<std::uint64_t>(rootSize) + box.sectorSize - 1) / box.sectorSize);
                if (want > 0 && CalculateSectorSize(box.fat.data(), fatCount, rootStart) == want)
                    box.miniStream = ReadRawData(box.fat.data(), fatCount, rootStart, want, box.sectorSize, file);
            }
            std::u16string propertyName = U16("WilcomDesignInformationDDD");
            propertyName.insert(propertyName.begin(), char16_t(5));
            const auto set = box.Gather(propertyName);
            if (VerifyPropertySetStreamHeader(set.data(), set.size())) {
                std::memcpy(props.formatId, set.data() + 28, 16);
                const std::uint32_t offset = LoadLE<std::uint32_t>(set.data() + 44);
                if (offset < set.size())
                    ReadPropertySet(set.data() + offset, set.size() - offset, props);
            }
            std::uint32_t auxSize = 0;
            const auto aux = box.Gather(U16("AUX_INFO"), &auxSize);
            // auxSize is the recorded stream size, while aux is padded to whole sectors or empty
            // if unreadable, so both are tested. Unless the mode is 1, no points are decoded.
            if ((auxSize == 5 || auxSize == 9) && aux.size() >= 4) {
                const std::uint32_t mode = LoadLE<std::uint32_t>(aux.data());
                if (mode == 3)
                    return LoadUnrecognizedFormat;
                wanted = mode == 1;
            }
            if (wanted) {
                auto contents = box.Gather(U16("Contents"));
                ARTCrypt_Decrypt(contents.data(), contents.size());
                const auto content = DecompressData(contents.data(), contents.size(), zlib);
                if (VerifyContentDataHeader(content.data(), content.size())) {
                    haveContent = true;
                    const auto points = static_cast<std::int32_t>(LoadLE<std::uint32_t>(content.data() + 20));
                    const std::uint32_t dataAt = LoadLE<std::uint32_t>(content.data() + 24);
                    const std::uint32_t dataLength = LoadLE<std::uint32_t>(content.data() + 28);
                    if (points >= 1 && dataAt < content.size()) {
                        // dataAt lies inside the content, so the subtraction cannot wrap; a
                        // claimed length past the end is cut to what is there.
                        const size_t len = std::min<size_t>(dataLength, content.size() - dataAt);
                        std::vector<int> xs, ys;
                        DecodingStitchData(content.data() + dataAt, len, xs, ys, points);
                        if (!xs.empty() && !BuildArtRecords(xs, ys, props, records))
                            return LoadCorrupt;
                    }
                }
            }
        }
    }
    // A design the file says to read whose content is damaged is no empty design.
    if (wanted && !haveContent && props.colourBlockCount > 0)
        return LoadCorrupt;
    if (!ValidateStitchCount(static_cast<int>(records.size())))
        return LoadCorrupt;
    store.SetNumberColours(props.colourBlockCount);
    store.SetDefaultManufacturer(3);
    for (int k = 0; k < props.colourBlockCount; ++k) {
        store.SetColour(k, props.BlockColour(k));
        store.SetManufacturer(k, 3);
    }
    store.AssignRecords(records);
    store.SizeDesign();
    return LoadOk;
}

// The format object is built on the first call and lives until the program ends, so the reference
// stays valid. Loading is the one function supplied, and it uses nothing but zlib from the
// decoding support.
const CStoreFormat& ArtFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport& support, DesignInfo&) {
            return BerninaLoad(s, in, support.zlib);
        },
        nullptr);
    return format;
}

} // namespace QorSoftware::StitchFormats
