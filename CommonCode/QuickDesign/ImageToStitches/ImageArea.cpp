/*
 * Converts colour areas and their lists to and from stored bytes, and uses the same path to deep
 * copy a list. Writing goes straight to the archiver; reading runs inside a guard that turns
 * exceptions into a false result. List readers test the count against the bytes left before they
 * allocate, then build the areas one at a time. A failed read may leave the target partly
 * replaced.
 */
#include "QuickDesign/ImageToStitches/ImageArea.h"

#include "CanFileManager/ColourDataArchive.h"
#include "Qh4/IO/ValueArchiverAdapter.h"

#include <cstring>
#include <exception>

namespace QorSoftware {

namespace {

constexpr char kHeader[12] = {'C', 'I', 'm', 'a', 'g', 'e', 'A', 'r', 'e', 'a', 0, 0};

void WritePoint(CBaseArchiver& ar, const PointI& p) { ar << p.x << p.y; }

void ReadPoint(CBaseArchiver& ar, PointI& p)
{
    ar.ReadT(p.x, true);
    ar.ReadT(p.y, true);
}

// The archivers' and the records' own refusals, as one result.
template <class Body>
bool Guarded(Body body)
{
    // The empty handlers fall through to the common false; an exception of another type still
    // reaches the caller.
    try {
        return body();
    } catch (const Archivers::ReadRanOutOfBytes&) {
    } catch (const CBaseArchiver::BadSchema&) {
    } catch (const std::exception&) {
    }
    return false;
}

void WriteAreaList(const ImageAreaList& areas, CBaseArchiver& ar)
{
    ar << uint32_t(areas.size());
    // An empty entry is written as a default area, so the number of records matches the count
    // before them.
    for (const auto& a : areas) {
        // Writing leaves the area as it was.
        if (a)
            a->Serialize(ar);
        else
            CImageArea().Serialize(ar);
    }
}

bool ReadAreaList(ImageAreaList& areas, CBaseArchiver& ar)
{
    uint32_t count = 0;
    ar.ReadT(count, true);
    // With 50 bytes as the least record, 120 remaining bytes allow a count of 2 and refuse 3.
    if (count > ar.BytesRemaining() / CImageArea::kLeastRecordBytes)
        return false;
    areas.resize(count);
    // Resizing keeps entries that were already there; they are dropped so the list lets go of its
    // earlier areas.
    for (auto& a : areas)
        a.reset();
    for (size_t i = 0; i < areas.size(); ++i) {
        auto area = std::make_shared<CImageArea>();
        if (!area->Serialize(ar)) {
            // No empty entries are left behind for the callers to meet.
            areas.resize(i);
            return false;
        }
        areas[i] = std::move(area);
    }
    return true;
}

} // namespace

CImageArea::CImageArea() : bitmap(std::make_unique<Graphics::BWMap>()) {}
CImageArea::~CImageArea() = default;

bool CImageArea::Serialize(CBaseArchiver& ar)
{
    // The bitmap member is public and may have been taken away, yet both directions go through it.
    if (!bitmap)
        bitmap = std::make_unique<Graphics::BWMap>();
    CValueArchiverAdapter bits(ar);
    if (ar.IsStoring()) {
        bitmap->Serialize(bits);
        ar.Write(sizeof kHeader, kHeader);
        ar << kVersion;
        WritePoint(ar, offset);
        WritePoint(ar, startPixel);
        ar.Wbool(noInteriorPixel);
        ar << colourIndex << pixelCount << flags;
        return true;
    }
    return Guarded([&] {
        // The bitmap precedes the header, so it has already been overwritten when a wrong header
        // is found.
        bitmap->Serialize(bits);
        char header[sizeof kHeader];
        if (ar.Read(sizeof header, header) != sizeof header || std::memcmp(header, kHeader, sizeof header) != 0)
            return false;
        uint16_t version = 0;
        ar.ReadT(version, true);
        if (version < 1 || version > kVersion)
            return false;
        ReadPoint(ar, offset);
        ReadPoint(ar, startPixel);
        // Version 1 has no byte for this; reading one would shift the fields that follow.
        if (version >= 2)
            ar.Rbool(noInteriorPixel, true);
        else
            noInteriorPixel = true;
        ar.ReadT(colourIndex, true);
        ar.ReadT(pixelCount, true);
        // Versions 1 and 2 end before the flags, which then keep the member's value: 0 in the new
        // areas ReadAreaList makes.
        if (version >= 3) {
            uint64_t stored = 0;
            ar.ReadT(stored, true);
            flags = stored & 0xFFFFFFFFu;
        }
        return true;
    });
}

bool Serialize(ImageAreaList& areas, CBaseArchiver& ar)
{
    if (ar.IsStoring()) {
        WriteAreaList(areas, ar);
        return true;
    }
    return Guarded([&] { return ReadAreaList(areas, ar); });
}

bool Serialize(ImageAreaList& areas, std::vector<ColourData>& colours, CBaseArchiver& ar)
{
    if (ar.IsStoring()) {
        ar << uint32_t(colours.size());
        for (const auto& c : colours)
            Write(ar, c);
        WriteAreaList(areas, ar);
        return true;
    }
    return Guarded([&] {
        uint32_t count = 0;
        ar.ReadT(count, true);
        // Each colour needs its least bytes, and the area count follows.
        if (count > ar.BytesRemaining() / kColourDataLeastBytes)
            return false;
        // The colours are replaced before the areas are read, so a bad area list returns false
        // with the new colours in place.
        colours.resize(count);
        for (auto& c : colours)
            Read(ar, c);
        return ReadAreaList(areas, ar);
    });
}

bool CopyImageAreas(const ImageAreaList& source, ImageAreaList& destination)
{
    // The writer starts with 16384 bytes reserved.
    MemoryWriteArchiverT<CBaseArchiver> out;
    // The source is fully written before the destination changes, so both may be the same list.
    WriteAreaList(source, out);
    MemoryReadArchiverT<CBaseArchiver> in(out.GetBytes());
    return Serialize(destination, in);
}

} // namespace QorSoftware
