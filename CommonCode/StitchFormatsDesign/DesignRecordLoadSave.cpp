/*
 * Turns stitch files into the sub-designs of a design record, and sub-designs back into files. The
 * path form and the two byte forms of Load meet in LoadRecord, which reads a container straight
 * into a copy of the record and sends other formats through a legacy design list that it converts
 * entry by entry. The hoop is then fitted to the designs, the designs are merged if asked, the
 * notation is rebuilt, and the copy replaces the caller's record as the last step. Save runs the
 * conversion the other way and hands the list to the path save.
 */
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchFormats/FormatTable.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace QorSoftware::StitchFormats {

namespace {

// Doubles as a marker: HoopFromDesignInfo starts from this ID and compares against it to tell
// whether the file named a hoop, and WidenToDesign puts it back when a named hoop proves too
// small.
constexpr const char* kSizedByDesign = "ENTER_SIZE_HOOP";

LoadReturn Error(std::int32_t code)
{
    LoadReturn r;
    r.error = code;
    return r;
}

} // namespace

// Dereferences hoopSizeMm unchecked, so the caller tests it first, as LoadRecord does. The size is
// swapped for a rotated hoop even when the file gives no hoop ID, though Orientation then stays 0.
std::shared_ptr<libQh4::Hoop> Private::HoopFromDesignInfo(const DesignInfo& info)
{
    auto hoop = std::make_shared<libQh4::Hoop>();
    hoop->ID = kSizedByDesign;
    const bool rotated = info.hoopRotated.has_value() && *info.hoopRotated;
    if (info.hoopId.has_value() && !info.hoopId->empty()) {
        hoop->ID = *info.hoopId;
        hoop->Orientation = rotated ? 1 : 0;
    }
    // Also catches a file whose own hoop ID is the marker text: such a hoop carries no
    // orientation.
    if (hoop->ID == kSizedByDesign)
        hoop->Orientation = 0;
    auto [width, height] = *info.hoopSizeMm;
    if (rotated)
        std::swap(width, height);
    // Sizes come from the file: widened so that no value overflows, then cut to 16 bits.
    hoop->Width = static_cast<std::uint16_t>(std::int64_t(width) * 10);
    // Millimetres become tenths: a stored 130 x 180 mm hoop that is rotated ends as Width 1800 and
    // Height 1300.
    hoop->Height = static_cast<std::uint16_t>(std::int64_t(height) * 10);
    return hoop;
}

namespace {

// A stored hoop smaller than the design it holds (another program wrote a key of a
// smaller hoop) gives way to the design's own extent about the hoop's centre.
void WidenToDesign(libQh4::Hoop& hoop, const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    if (designs.empty())
        return;
    const CommonTypes::RectI b = Qh4::GetBounds(designs, Qh4::EGetBounds::Stitches);
    // The hoop is centred on the origin, so the side farther from it counts twice: left -300 and
    // right 500 need 1000, not 800. The cap at 65535 keeps the result within the 16-bit hoop
    // fields.
    const auto extent = [](std::int64_t a, std::int64_t c) {
        return std::min<std::int64_t>(2 * std::max(std::llabs(a), std::llabs(c)), std::numeric_limits<std::uint16_t>::max());
    };
    const std::int64_t w = extent(b.left, b.right), h = extent(b.top, b.bottom);
    if (w <= hoop.Width && h <= hoop.Height)
        return;
    hoop.ID = kSizedByDesign;
    hoop.Orientation = 0;
    // Neither side shrinks: a 1000 x 1000 hoop around a design that needs 1200 x 800 becomes 1200
    // x 1000.
    hoop.Width = static_cast<std::uint16_t>(std::max<std::int64_t>(w, hoop.Width));
    hoop.Height = static_cast<std::uint16_t>(std::max<std::int64_t>(h, hoop.Height));
}

// Path and byte forms differ only in the byte form's hoop and notation. The work
// happens on a copy so that a failure changes nothing.
LoadReturn LoadRecord(const std::vector<std::uint8_t>& bytes, Format format, Qh4::Qh4DesignData& record,
                      int threadChart, bool merge, std::wstring* designName, bool fromBytes, Qh4::LongStitchPass pass)
{
    Qh4::Qh4DesignData loaded = record;
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> working;
    const bool container = format == Qh4;
    LoadReturn result;
    if (container) {
        // The container reader takes the long-stitch pass itself, so the loop below that hides
        // long stitches serves the other formats alone.
        if (!Qh4::EmbIO::Load(bytes, loaded, pass))
            return Error(ErrLoadCorrupt);
        working = loaded.subDesigns;
    } else {
        DesignList designs;
        DesignInfo info;
        result = Load(bytes, format, designs, threadChart, info);
        if (!result.Succeeded())
            return result;
        // The caller's string is left untouched when the file holds no name, and for containers.
        if (designName != nullptr && info.designName.has_value())
            *designName = *info.designName;
        // Without a stored size the hoop already in the record stays in place.
        if (fromBytes && info.hoopSizeMm.has_value())
            loaded.hoop = Private::HoopFromDesignInfo(info);
        for (const auto& d : designs) {
            if (!d)
                continue;
            auto sub = std::make_shared<Qh4::CEmbSubDesign>();
            Qh4::Convert_IDesignToEmbSubDesign(*d, *sub);
            // The conversion drops jumps, so a travel arrives as one long stitch.
            if (pass == Qh4::LongStitchPass::Run)
                StitchAlgorithms::HideIrrelevantLongStitches(*sub);
            working.push_back(sub);
        }
    }
    // Replaces the sub-designs the record held before; a load does not append to them.
    loaded.subDesigns = working;
    if (fromBytes && !container && loaded.hoop)
        WidenToDesign(*loaded.hoop, working);
    if (merge && working.size() >= 2) {
        // Without grouping by kind the merge gives one sub-design, so nothing is dropped.
        namespace Merge = Qh4::StitchAlgorithms;
        auto merged = Merge::MergeMultipleDesigns(working, true, false, Merge::AlignmentBehaviour::KeepAlignment);
        // An empty merge result leaves the unmerged sub-designs in place instead of emptying the
        // record.
        if (!merged.empty())
            loaded.subDesigns = {merged.front()};
    }
    // Comes after the hoop change and the merge, so the notation is worked out from the
    // sub-designs the record will really hold.
    if (fromBytes && !container && !loaded.subDesigns.empty())
        loaded.CalculateNotation();
    record = std::move(loaded);
    return result;
}

} // namespace

LoadReturn Load(const std::wstring& path, Qh4::Qh4DesignData& design, int threadChart, bool merge,
                std::wstring* designName, Qh4::LongStitchPass pass)
{
    const StitchFileBytes file = ReadStitchFile(path);
    // The container reports every failure as a damaged file, one it cannot open too.
    if (file.failure)
        return Identify({}, path) == Qh4 ? Error(ErrLoadCorrupt) : *file.failure;
    const std::optional<Format> format = Identify(file.bytes, path);
    if (!format)
        return Error(ErrLoadUnrecognizedExtension);
    return LoadRecord(file.bytes, *format, design, threadChart, merge, designName, false, pass);
}

LoadReturn Load(const std::vector<std::uint8_t>& bytes, const std::wstring& fileName, Qh4::Qh4DesignData& design,
                int threadChart, bool merge, std::wstring* designName, Qh4::LongStitchPass pass)
{
    const std::optional<Format> format = Identify(bytes, fileName);
    if (!format)
        return Error(ErrLoadUnrecognizedExtension);
    return LoadRecord(bytes, *format, design, threadChart, merge, designName, true, pass);
}

LoadReturn Load(const std::vector<std::uint8_t>& bytes, Format format, Qh4::Qh4DesignData& design, int threadChart,
                bool merge, std::wstring* designName, Qh4::LongStitchPass pass)
{
    return LoadRecord(bytes, format, design, threadChart, merge, designName, true, pass);
}

SaveReturn Save(const std::wstring& path, const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                const ISaveInformation* options)
{
    // Null entries are dropped, so the list can be shorter than the input, or empty; it goes to
    // the path save either way.
    DesignList list;
    for (const auto& sub : designs) {
        if (!sub)
            continue;
        auto d = std::make_shared<CSimpleDesign>();
        Qh4::Convert_EmbSubDesignToIDesign(*sub, *d);
        list.push_back(d);
    }
    return Save(path, list, options);
}

SaveReturn Save(const std::wstring& path, Qh4::IEmbSubDesign& design, const ISaveInformation* options)
{
    auto d = std::make_shared<CSimpleDesign>();
    Qh4::Convert_EmbSubDesignToIDesign(design, *d);
    // The explicit DesignList selects the legacy path save and not the sub-design overload above.
    return Save(path, DesignList{d}, options);
}

} // namespace QorSoftware::StitchFormats
