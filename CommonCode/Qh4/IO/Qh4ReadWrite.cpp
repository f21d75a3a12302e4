/*
 * Reads and writes the container as one fixed sequence of header fields and chunks, so a change to
 * the order in Write must be matched in each read. The full read from a stream only wraps it in an
 * archiver and hands over to the archiver overload, while the info-only read decodes the header
 * from a raw buffer itself. Errors thrown by archivers and chunks as Qh4Exception end here as
 * return codes.
 */
#include "Qh4/IO/Qh4ReadWrite.h"

#include "Fundamentals/ByteReader.h"

#include <cstring>

namespace QorSoftware::libQh4 {

const uint8_t Qh4ReadWrite::kMagic[5] = {'%', 'Q', 'h', '4', '%'};
const uint8_t Qh4ReadWrite::kOriginator[16] = {0xDF, 0x74, 0x29, 0x3C, 0x87, 0x6B, 0x44, 0x2C,
                                               0x84, 0x2F, 0x00, 0x3C, 0x7C, 0xF7, 0xE7, 0xA0};

Qh4ReadWrite::Qh4ReadWrite() : Originator(kOriginator, kOriginator + 16) {}

namespace {

// The flag byte tells whether a chunk follows. A present chunk the caller does not want must still
// be passed over, or the next field would be read from its middle.
template <class Record>
void ReadOptional(IStreamArchiver& ar, const char* flagKey, std::unique_ptr<Record>* out)
{
    uint8_t present = 0;
    ar.RboolEx(flagKey, present);
    if (!present)
        return;
    if (!out) {
        Qh4Chunk::SkipChunk(ar, typeid(Record));
        return;
    }
    if (auto chunk = Qh4Chunk::ReadChunk(ar, typeid(Record))) {
        *out = chunk->Copy<Record>();
    }
}

} // namespace

int32_t Qh4ReadWrite::Read(IStreamArchiver& ar, Info& info, SubDesigns& subDesigns, std::unique_ptr<Hoop>* hoop,
                           std::unique_ptr<Background>* background, std::unique_ptr<Splitting>* splitting)
{
    try {
        std::vector<uint8_t> magic;
        // Rvui8 throws -2 when fewer than five bytes are left, so memcmp has all five to compare.
        ar.Rvui8(magic, 5);
        if (std::memcmp(magic.data(), kMagic, 5) != 0)
            return -1;
        ar.Rui16Ex("Version", Version);
        ar.Rui16Ex("Subversion", Subversion);
        ar.Rui32Ex("DevelopmentVersion", DevelopmentVersion);
        ar.Rvui8Ex("Originator", Originator, 16);
        if (DevelopmentVersion != kDevelopmentVersion)
            return -5;
        ReadNestedChunk(ar, info);
        ReadOptional(ar, "HasHoop", hoop);
        ReadOptional(ar, "HasBackground", background);
        ReadNestedChunk(ar, subDesigns);
        // Write leaves out even the flag byte when there is no splitting data, so the end of the
        // stream here means "none" rather than an error.
        if (!ar.IsEOF())
            ReadOptional(ar, "HasSplitting", splitting);
    } catch (const Qh4Exception& e) {
        return e.code;
    }
    return 1;
}

int32_t Qh4ReadWrite::Read(IStream& stream, Info& info, SubDesigns& subDesigns, std::unique_ptr<Hoop>* hoop,
                           std::unique_ptr<Background>* background, std::unique_ptr<Splitting>* splitting)
{
    StreamArchiver ar(stream, false);
    return Read(ar, info, subDesigns, hoop, background, splitting);
}

int32_t Qh4ReadWrite::Read(IStream& stream, Info& info)
{
    uint8_t header[5 + 2 + 2 + 4 + 16];
    const size_t got = stream.Read(header, sizeof header);
    if (got < 5)
        return -2;
    // The magic is judged before the full length: ten bytes with a wrong magic give -1, ten with
    // the right one give -2.
    if (std::memcmp(header, kMagic, 5) != 0)
        return -1;
    if (got < sizeof header)
        return -2;
    // The offsets follow the field sizes: 5 for the magic, then 2, 2 and 4, so the originator
    // fills bytes 13 to 28.
    Version = ByteOrder::LoadLE<uint16_t>(header + 5);
    Subversion = ByteOrder::LoadLE<uint16_t>(header + 7);
    DevelopmentVersion = ByteOrder::LoadLE<uint32_t>(header + 9);
    Originator.assign(header + 13, header + 29);
    try {
        StreamArchiver ar(stream, false);
        ReadNestedChunk(ar, info);
    } catch (const Qh4Exception& e) {
        return e.code;
    }
    return 1;
}

int32_t Qh4ReadWrite::Write(IStream& stream, const Info& info, const SubDesigns& subDesigns, const Hoop* hoop,
                            const Background* background, const Splitting* splitting)
{
    try {
        StreamArchiver ar(stream, true);
        if (stream.Write(kMagic, 5) != 5)
            return -4;
        // Fixed values go out here, not the members, which an earlier Read may have filled from
        // another file.
        ar.Wui16(1).Wui16(0).Wui32(kDevelopmentVersion);
        ar.Wvui8(std::vector<uint8_t>(kOriginator, kOriginator + 16));
        WriteNestedChunk(ar, info);
        ar.Wui8(hoop ? 1 : 0);
        if (hoop)
            WriteNestedChunk(ar, *hoop);
        ar.Wui8(background ? 1 : 0);
        if (background)
            WriteNestedChunk(ar, *background);
        WriteNestedChunk(ar, subDesigns);
        if (splitting && !splitting->cuts.empty()) {
            ar.Wui8(1);
            WriteNestedChunk(ar, *splitting);
        }
    } catch (const Qh4Exception& e) {
        return e.code;
    }
    return 1;
}

} // namespace QorSoftware::libQh4
