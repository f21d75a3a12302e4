/*
 * Keeps yarn and pearl lines as a block of encoded bytes plus an object count, and converts to and
 * from objects on demand. Decode and SetObjects are mirror images and must change together, as
 * must SerializeReadV0 and SerializeWriteV0. Bounds and transformations go through GetObjects, and
 * a transformed list is encoded again by SetObjects. One chunk template serves both record
 * classes, which differ here in their tags.
 */
#include "Qh4/Emb/RecreationParams/EmbYarnPearlParam.h"

#include "Qh4/Emb/RecreationParams/PearlStitches.h"
#include "Qh4/Emb/RecreationParams/RecordFields.h"
#include "Qh4/Emb/RecreationParams/YarnStitches.h"
#include "Qh4/IO/Qh4Stream.h"
#include "Qh4/IO/chunks/ContainerChunks.h"

#include <algorithm>

namespace QorSoftware::Qh4::RecreationParams {

namespace {

// Thrown by the end-of-data test in SerializeReadV0 and caught there. Having its own type keeps a
// short body, reported as false, apart from corrupt content, which leaves as Qh4Exception.
struct EofException {};

template <class Record>
class YarnPearlChunk : public RecreationParamChunk<YarnPearlChunk<Record>, Record> {
public:
    static const char* _GetName();
    uint32_t GetWriteVersion() const override { return 0; }
    bool Serialize(libQh4::IStreamArchiver& ar, int version) override
    {
        if (ar.IsStoring())
            return this->m_record.yarnPearl.SerializeWriteV0(ar);
        if (version != 0)
            return false;
        return this->m_record.yarnPearl.SerializeReadV0(ar);
    }
};

// These specialisations have to stand before the first use that would instantiate _GetName, so
// keep them above the Register functions.
template <>
const char* YarnPearlChunk<CEmbYarnParam>::_GetName()
{
    return "yarn";
}
template <>
const char* YarnPearlChunk<CEmbPearlParam>::_GetName()
{
    return "purl";
}

using YarnParam = YarnPearlChunk<CEmbYarnParam>;
using PearlParam = YarnPearlChunk<CEmbPearlParam>;

// An object is a point count (4 bytes), its points (two floats and a corner byte each), three
// colour bytes and a 2-byte size. A line of 2 points therefore takes 4 + 18 + 5 = 27 bytes. Bytes
// after the last counted object are ignored.
std::vector<YarnOrPearlObject> Decode(const std::vector<uint8_t>& bytes, uint32_t count)
{
    libQh4::BufferStreamRO stream(bytes.data(), bytes.size());
    libQh4::StreamArchiver ar(stream, false);
    std::vector<YarnOrPearlObject> objects;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t n = 0;
        ar.Rui32(n);
        // Each point takes 9 bytes: a count beyond the data is corrupt.
        if (uint64_t(n) * 9 > ar.Remaining())
            throw libQh4::Qh4Exception{-2};
        YarnOrPearlObject o;
        // The check above keeps a corrupt count from causing a huge allocation. Its product is
        // taken in 64 bits because in 32 bits 477218589 * 9 would wrap round to 5 and pass.
        o.points.reserve(n);
        for (uint32_t k = 0; k < n; ++k) {
            YarnOrPearlPoint p;
            ar.Rfloat(p.x).Rfloat(p.y).Rui8(p.corner);
            o.points.push_back(p);
        }
        ar.Rui8(o.red).Rui8(o.green).Rui8(o.blue).Rui16(o.size);
        objects.push_back(std::move(o));
    }
    return objects;
}

} // namespace

optional<std::vector<YarnOrPearlObject>> CEmbYarnPearlBase::GetObjects() const
{
    if (!objectData)
        return {};
    return Decode(*objectData, objectCount);
}

// Encodes into a new buffer and swaps the pointer, so copies of the record keep the old bytes. An
// empty list still sets objectData, after which GetObjects gives an empty list and not "no value".
void CEmbYarnPearlBase::SetObjects(const std::vector<YarnOrPearlObject>& objects)
{
    libQh4::MemoryStream stream;
    libQh4::StreamArchiver ar(stream, true);
    for (const auto& o : objects) {
        ar.Wui32(libQh4::CheckedCount<uint32_t>(o.points.size()));
        for (const auto& p : o.points)
            ar.Wfloat(p.x).Wfloat(p.y).Wui8(p.corner);
        ar.Wui8(o.red).Wui8(o.green).Wui8(o.blue).Wui16(o.size);
    }
    objectCount = libQh4::CheckedCount<uint32_t>(objects.size());
    objectData = std::make_shared<const std::vector<uint8_t>>(std::move(stream.Bytes()));
}

void CEmbYarnPearlBase::Transform(const Maths::AffineTransform& t)
{
    // Points are mapped as floats without rounding; corner flags, colours and the size are carried
    // over unchanged, even when the transformation scales.
    auto objects = GetObjects();
    if (!objects)
        return;
    for (auto& o : *objects)
        for (auto& p : o.points) {
            const auto q = t.Apply(CommonTypes::PointF{p.x, p.y});
            p.x = q.x;
            p.y = q.y;
        }
    SetObjects(*objects);
}

void CEmbYarnPearlBase::UpdateBoundsByEnlargedStitches(CommonTypes::RectI& bounds, bool isYarn) const
{
    const auto objects = GetObjects();
    if (!objects)
        return;
    for (const auto& o : *objects) {
        const auto stitches =
            isYarn ? YarnStitches(o) : PearlStitches(o, EPearlStitchesErrorCalculation::NoErrorCheck).pearlStitches;
        // Rounded up so that an odd size is fully covered: 25 gives 13, 24 gives 12.
        const int32_t half = int32_t((unsigned(o.size) + 1) / 2);
        for (const auto& s : stitches) {
            bounds.left = std::min(bounds.left, s.pt.x - half);
            bounds.top = std::min(bounds.top, s.pt.y - half);
            bounds.right = std::max(bounds.right, s.pt.x + half);
            bounds.bottom = std::max(bounds.bottom, s.pt.y + half);
        }
    }
}

bool CEmbYarnPearlBase::SerializeWriteV0(libQh4::IStreamArchiver& ar) const
{
    static const std::vector<uint8_t> kNone;
    const auto& bytes = objectData ? *objectData : kNone;
    // Count and bytes must agree, so a record without data gets a zero count whatever objectCount
    // holds.
    ar.Wui32(objectData ? objectCount : 0).Wbool(0).Wui16(0);
    ar.Wui32(libQh4::CheckedCount<uint32_t>(bytes.size())).Wvui8(bytes);
    ar.Wui32(0);
    return true;
}

bool CEmbYarnPearlBase::SerializeReadV0(libQh4::IStreamArchiver& ar)
{
    objectCount = 0;
    // Sees only a body that ends where a field would begin, hence the call before the fields
    // below.
    auto need = [&ar] {
        if (ar.IsEOF())
            throw EofException{};
    };
    try {
        uint32_t count = 0, n = 0, m = 0;
        uint8_t flag = 0;
        uint16_t textLength = 0;
        std::vector<uint8_t> reserved;
        need();
        ar.Rui32(count);
        need();
        ar.Rbool(flag);
        need();
        ar.Rui16(textLength);
        // This block is read just to step over it; the writer stores a length of 0.
        if (textLength > 0)
            ar.Rvui8(reserved, textLength);
        need();
        ar.Rui32(n);
        need();
        auto data = std::make_shared<std::vector<uint8_t>>();
        ar.Rvui8(*data, n);
        // The lines are checked now, so every later decode of this record succeeds.
        const auto objects = Decode(*data, count);
        DecorationGeometryCheck check;
        for (const auto& o : objects) {
            check.StartLine();
            for (const auto& p : o.points)
                check.AddPoint(p.x, p.y);
        }
        // Assigned only after decoding and the geometry check, so bytes that make either throw
        // never reach the record.
        objectCount = count;
        objectData = std::move(data);
        need();
        ar.Rui32(m);
        // The writer ends here with a zero. A non-zero length is followed by that many bytes and
        // four integers, which are read past and not kept, so they are lost when the record is
        // stored again.
        if (m == 0)
            return true;
        need();
        ar.Rvui8(reserved, m);
        int32_t unused = 0;
        for (int i = 0; i < 4; ++i) {
            need();
            ar.Ri32(unused);
        }
        return true;
    } catch (const EofException&) {
        return false;
    }
}

std::unique_ptr<libQh4::RecreationParameters> CEmbYarnParam::Clone() const
{
    // The copy shares the encoded bytes; a later SetObjects on either record replaces only its own
    // pointer.
    return std::make_unique<CEmbYarnParam>(*this);
}

std::unique_ptr<libQh4::RecreationParameters> CEmbPearlParam::Clone() const
{
    return std::make_unique<CEmbPearlParam>(*this);
}

void CEmbYarnParam::Register() { RegisterRecreationChunk<YarnParam, CEmbYarnParam>(); }
void CEmbPearlParam::Register() { RegisterRecreationChunk<PearlParam, CEmbPearlParam>(); }

} // namespace QorSoftware::Qh4::RecreationParams
