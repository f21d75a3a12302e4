// Loading a design file into the design list, from a path or from bytes, and saving the
// list as a container or as the design record the documents send and export.
#include "EmbroideryEditing/DesignElements/DesignElementList.h"

#include "CanFileManager/ShapeList.h"
#include "CanFileManager/ShapeListIO.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/VodElement.h"
#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/RegularFile.h"
#include "Qh4/Emb/EmbIO.h"
#include "StitchFormatsDesign/DesignRecordLoadSave.h"

#include <string_view>

namespace QorSoftware::EmbroideryEditing {

namespace Platform = QorPlatform::Foundation;

namespace {

// Why bytes that do not initialise an object element failed.
VodLoadError VodFailureOf(const std::vector<unsigned char>& bytes)
{
    // InitializeFromVodFileBytes reports only success or failure, so the bytes are parsed a second
    // time to learn the reason; the list filled here is thrown away. A status without its own
    // case, including a successful parse, ends as VodCannotOpen: the container could be read, but
    // no element came of it.
    ShapeListObjects::CShapeList list;
    Archivers::BufferStreamRO stream(bytes.data(), bytes.size());
    switch (ShapeListObjects::Load(list, stream, {}, {}, {}, {}, {})) {
    case ShapeListObjects::kVodNotVodOrTruncated:
        return VodUnrecognizedFormat;
    case ShapeListObjects::kVodUnsupportedVersion:
        return VodCorrupt;
    default:
        return VodCannotOpen;
    }
}

TryLoadVodResult Failed(VodLoadError error) { return TryLoadVodResult{TryLoadVodResult::VodFailed, error}; }

} // namespace

// Leaves fromBytes false and bytes empty; TryLoadVod reads the file into bytes itself, and only
// once the extension matches.
LoadVodPathOrBytes LoadVodPathOrBytes::Path(std::wstring path)
{
    LoadVodPathOrBytes source;
    source.path = std::move(path);
    return source;
}

// Setting fromBytes makes TryLoadVod test the name instead of the path and skip reading from disk.
// The name may be a bare extension.
LoadVodPathOrBytes LoadVodPathOrBytes::Bytes(std::vector<unsigned char> bytes, std::wstring name)
{
    LoadVodPathOrBytes source;
    source.bytes = std::move(bytes);
    source.name = std::move(name);
    source.fromBytes = true;
    return source;
}

bool EndsWithLowerCase(const std::wstring& text, const std::wstring& ending)
{
    // Sizes are unsigned, so without this check the subtraction below would wrap for a text
    // shorter than the ending.
    if (text.size() < ending.size())
        return false;
    // Only the tail is lower-cased, not the whole text: for "Rose.VOD" and ".vod" the last four
    // characters become ".vod" and match.
    std::wstring tail = text.substr(text.size() - ending.size());
    std::wstring lowerEnding = ending;
    MakeLower(tail);
    MakeLower(lowerEnding);
    return tail == lowerEnding;
}

TryLoadVodResult TryLoadVod(LoadVodPathOrBytes source, CommonTypes::PointI position, const AddDesignsFn& addDesigns)
{
    // Bytes may come with just "vod" as their name, so the dot is asked for only in a path: a path
    // ending in "myvod" is declined here, the same text as a name for bytes is accepted. The
    // default result means NotVodSource, which sends LoadInto on to the stitch-format loader.
    if (source.fromBytes ? !EndsWithLowerCase(source.name, L"vod") : !EndsWithLowerCase(source.path, L".vod"))
        return {};
    if (!source.fromBytes) {
        // A failed read is reported as VodFailed, not NotVodSource, so LoadInto stops there and
        // does not try the stitch-format loader on the same path.
        Platform::FileReadResult read =
            Platform::ReadRegularFile(WidePathToUtf8(source.path), StitchFormats::kMaxStitchFileBytes);
        if (!read.Succeeded())
            return Failed(VodCannotOpen);
        source.bytes = std::move(read.bytes);
    }
    // A stitch file's signature wins over the name, as everywhere a design is loaded.
    if (StitchFormats::Identify(source.bytes, std::wstring_view()))
        return {};
    auto element = std::make_shared<CVodElement>();
    // The bytes have to outlive this call, because a failure parses them again for its error code.
    if (!element->Base().InitializeFromVodFileBytes(source.bytes))
        return Failed(VodFailureOf(source.bytes));
    element->ResetRotationPoint(true);
    element->UpdateElement();
    // Measured after the update above, since the offset is worked out from this rectangle.
    const CommonTypes::RectI r = element->GetDisplayRectangle();
    // Both edges are summed in 64 bits, so large coordinates cannot overflow before the halving.
    // With left -50, right 150 and position.x 100 the centre is 50 and dx is 50. The division
    // drops a half unit towards zero.
    const int64_t dx = int64_t(position.x) - (int64_t(r.left) + r.right) / 2;
    const int64_t dy = int64_t(position.y) - (int64_t(r.top) + r.bottom) / 2;
    if (dx != 0 || dy != 0)
        element->Offset(float(dx), float(dy), false);
    // Finishing comes after the move, so the sub-design fetched next is made from the element at
    // its final position. An element that yields no sub-design counts as a failed load.
    element->CreateFinishedElement();
    auto design = element->GetSourceDesign();
    if (!design)
        return Failed(VodCannotOpen);
    // An empty function is allowed: the outcome is then still VodLoaded, but the design is handed
    // to nobody.
    if (addDesigns)
        addDesigns({design});
    return TryLoadVodResult{TryLoadVodResult::VodLoaded, {}};
}

namespace {

// The object-file attempt first, then the stitch-format loader; readRecord reads a
// stitch file into the record. Only a successful load adds to the list.
template <class ReadRecord>
DesignElementListLoadResult LoadInto(CDesignElementList& list, LoadVodPathOrBytes source, CommonTypes::PointI offset,
                                     std::shared_ptr<libQh4::Hoop>& hoop,
                                     std::shared_ptr<libQh4::Background>& background, bool includeAlignmentDesigns,
                                     bool asOneGroup, const ReadRecord& readRecord, bool returnRecord)
{
    DesignElementListLoadResult result;
    // The object design arrives centred at the offset already: moving it by the offset
    // again would put it twice as far.
    const auto add = [&](std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> designs) {
        list.AddDesigns(designs, CommonTypes::PointI{0, 0}, includeAlignmentDesigns, asOneGroup);
    };
    // The add callback runs inside this call, so when VodLoaded comes back the design has already
    // gone to the list. The source is moved from here on; readRecord has to use its own access to
    // the bytes or path.
    const TryLoadVodResult vod = TryLoadVod(std::move(source), offset, add);
    if (vod.outcome == TryLoadVodResult::VodFailed) {
        result.vodError = vod.error;
        return result;
    }
    if (vod.outcome == TryLoadVodResult::VodLoaded) {
        // An object-file load supplies no hoop or background, so the caller's pointers are cleared
        // instead of keeping those of an earlier design. After a failure they are left as they
        // were.
        hoop.reset();
        background.reset();
        return result;
    }
    Qh4::Qh4DesignData record;
    const StitchFormats::LoadReturn loaded = readRecord(record, ConfigureSettings::get()->importThread());
    // Returning here leaves the list, the hoop and the background untouched.
    if (!loaded.Succeeded()) {
        result.stitchFileError = loaded.error;
        return result;
    }
    // Ending early is not an error: Succeeded() stays true and the designs that were read are
    // still added.
    result.stitchFileEndsEarly = loaded.endsEarly;
    list.AddDesigns(record.subDesigns, offset, includeAlignmentDesigns, asOneGroup);
    // List, hoop and background take their share before the record is moved into the result below;
    // afterwards it must not be read.
    hoop = record.hoop;
    background = record.background;
    if (returnRecord)
        result.designData = std::move(record);
    return result;
}

} // namespace

DesignElementListLoadResult CDesignElementList::Load(const std::vector<unsigned char>& bytes, std::wstring name,
                                                     CommonTypes::PointI offset, std::shared_ptr<libQh4::Hoop>& hoop,
                                                     std::shared_ptr<libQh4::Background>& background,
                                                     bool includeAlignmentDesigns, bool asOneGroup)
{
    // Only the name of an object file needs a copy of the bytes in the source.
    const bool vodName = EndsWithLowerCase(name, L"vod");
    // With any other name an empty vector goes in, which is enough because TryLoadVod declines on
    // the name before it looks at the bytes. The reader below uses the caller's bytes, so it also
    // works when an object-file name turns out to hold a stitch file. The final true hands the
    // record back in designData.
    return LoadInto(
        *this, LoadVodPathOrBytes::Bytes(vodName ? bytes : std::vector<unsigned char>{}, name), offset, hoop,
        background, includeAlignmentDesigns, asOneGroup,
        [&](Qh4::Qh4DesignData& record, int threadChart) {
            return StitchFormats::Load(bytes, name, record, threadChart, false, nullptr);
        },
        true);
}

DesignElementListLoadResult CDesignElementList::Load(std::wstring path, CommonTypes::PointI offset,
                                                     std::shared_ptr<libQh4::Hoop>& hoop,
                                                     std::shared_ptr<libQh4::Background>& background,
                                                     bool includeAlignmentDesigns, bool asOneGroup)
{
    // The path is copied into the source because the reader below still needs it. A stitch file
    // named .vod is read twice, once by TryLoadVod to identify it and once by the loader. The
    // final false leaves designData empty.
    return LoadInto(
        *this, LoadVodPathOrBytes::Path(path), offset, hoop, background, includeAlignmentDesigns, asOneGroup,
        [&](Qh4::Qh4DesignData& record, int threadChart) {
            return StitchFormats::Load(path, record, threadChart, false, nullptr);
        },
        false);
}

optional<Qh4::Qh4DesignData> CDesignElementList::SaveToQh4dd(std::shared_ptr<libQh4::Hoop> hoop,
                                                             std::shared_ptr<libQh4::Background> background) const
{
    // Finishing and the notes for saving change elements, so they are applied to a clone of the
    // whole list, selected or not, and this const method leaves its own elements alone.
    const std::unique_ptr<CDesignElementList> clone = CloneDesigns(true, false);
    Qh4::Qh4DesignData record;
    CreateFinishedElementWarnings warnings;
    clone->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
        auto* design = dynamic_cast<IDesignElement*>(leaf.get());
        if (!design)
            return true;
        // The order matters to what is saved: the element is finished, a text element adds its
        // notes, the element is completed for saving, and only then is its design fetched.
        warnings.Add(design->CreateFinishedElement());
        if (auto* texts = dynamic_cast<IEmbTextElement*>(leaf.get()))
            texts->CreateNotesForSaving();
        warnings.Add(design->CompleteFinishedElementForSaving());
        // This pointer is a second reference beside the element's own, so a use count of 2 below
        // means no other holder; 3 or more leads to the copy.
        std::shared_ptr<Qh4::IEmbSubDesign> finished = design->GetSourceDesign();
        if (!finished)
            return true;
        // Held only by this element of the private clone, which goes at the end: the
        // record may keep it. Shared with anything else, it is copied.
        if (finished.use_count() > 2)
            finished = std::shared_ptr<Qh4::IEmbSubDesign>(finished->Clone());
        record.subDesigns.push_back(std::move(finished));
        return true;
    });
    // A list without a single finished design gives no record at all, which WriteRecord turns into
    // its error code.
    if (record.subDesigns.empty())
        return {};
    record.background = std::move(background);
    record.hoop = std::move(hoop);
    // Runs once the sub-designs, hoop and background are all in the record.
    record.CalculateNotation();
    return record;
}

namespace {

// Target is either a path or a byte vector, and the matching EmbIO::Save overload is picked by its
// type. An empty return means success; no record and a failed write give the same code, so callers
// cannot tell them apart.
template <class Target>
optional<int32_t> WriteRecord(const optional<Qh4::Qh4DesignData>& record, Target& target)
{
    constexpr int32_t kNothingWritten = 2;
    if (!record)
        return kNothingWritten;
    if (!Qh4::EmbIO::Save(target, *record, Qh4::EmbIO::OverwriteCountsAndBounds))
        return kNothingWritten;
    return {};
}

} // namespace

optional<int32_t> CDesignElementList::Save(const std::wstring& path, std::shared_ptr<libQh4::Hoop> hoop,
                                           std::shared_ptr<libQh4::Background> background) const
{
    return WriteRecord(SaveToQh4dd(std::move(hoop), std::move(background)), path);
}

// When the list yields no record, nothing is written and the caller's vector keeps its contents.
optional<int32_t> CDesignElementList::Save(std::vector<unsigned char>& bytes, std::shared_ptr<libQh4::Hoop> hoop,
                                           std::shared_ptr<libQh4::Background> background) const
{
    return WriteRecord(SaveToQh4dd(std::move(hoop), std::move(background)), bytes);
}

} // namespace QorSoftware::EmbroideryEditing
