/*
 * Moves designs between the container format and the in-memory model. Full loads from bytes, paths
 * and Base64 text all end in the stream overload, which reads raw records and converts them to
 * sub-designs; saves run the opposite way through one stream overload. Exceptions of type
 * Qh4Exception raised while converting become status codes, so callers check the returned status.
 * The extra chunk classes are registered before full reads and writes.
 */
#include "Qh4/Emb/EmbIO.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Qh4/Emb/HideIrrelevantLongStitches.h"
#include "Qh4/Emb/IOConversion.h"
#include "Qh4/Emb/RecreationParams/RecreationRecordChunks.h"
#include "Qh4/IO/JsonArchiver.h"
#include "Qh4/IO/Qh4ReadWrite.h"

namespace QorSoftware::Qh4::EmbIO {

using libQh4::Qh4Exception;

void RegisterExtraChunks()
{
    // Already registered at start-up; repeating it is harmless and keeps loads and
    // saves independent of how the program started.
    RecreationParams::RegisterRecreationRecordChunks();
}

LoadSaveStatus Load(libQh4::IStream& stream, Qh4DesignData& design, Qh4::LongStitchPass pass)
{
    RegisterExtraChunks();
    libQh4::Qh4ReadWrite reader;
    libQh4::SubDesigns records;
    std::unique_ptr<libQh4::Hoop> hoop;
    std::unique_ptr<libQh4::Background> background;
    std::unique_ptr<libQh4::Splitting> splitting;
    // The reader fills design.info directly, so the info block may change even when the load
    // fails.
    int32_t code = reader.Read(stream, design.info, records, &hoop, &background, &splitting);
    // These are moved before the code is checked, which is why a failed load still replaces them.
    design.hoop = std::move(hoop);
    design.background = std::move(background);
    design.splitting = std::move(splitting);
    if (code != 1 && code != 2)
        return LoadSaveStatus(code);
    // Converted apart first: a sub-design whose stitches do not decode fails the
    // whole load rather than arriving with stitches missing.
    std::vector<std::shared_ptr<IEmbSubDesign>> loaded;
    try {
        for (const auto& record : records.designs) {
            auto sub = IOConversion::ConvertSubDesign(record);
            // Runs on the new sub-design before it joins the others, so those already in the
            // design are not processed again.
            if (pass == Qh4::LongStitchPass::Run)
                StitchAlgorithms::HideIrrelevantLongStitches(*sub);
            loaded.push_back(std::move(sub));
        }
    } catch (const Qh4Exception& e) {
        return LoadSaveStatus(e.code);
    }
    // Reached only when every record has converted; the new sub-designs keep the file's order.
    design.subDesigns.insert(design.subDesigns.end(), loaded.begin(), loaded.end());
    return LoadSaveStatus(code);
}

LoadSaveStatus Load(const std::vector<uint8_t>& bytes, Qh4DesignData& design, Qh4::LongStitchPass pass)
{
    libQh4::BufferStreamRO stream(bytes.data(), bytes.size());
    return Load(stream, design, pass);
}

namespace {
std::FILE* OpenFile(const std::wstring& path, const wchar_t* mode) { return wfopen(path.c_str(), mode); }
} // namespace

LoadSaveStatus Load(const std::wstring& path, Qh4DesignData& design, Qh4::LongStitchPass pass)
{
    std::FILE* file = OpenFile(path, L"rb");
    // A file that cannot be opened gives -6, the same code that saving to a path gives when the
    // commit fails.
    if (!file)
        return LoadSaveStatus(-6);
    libQh4::FileStreamRW stream(file, true);
    return Load(stream, design, pass);
}

namespace {
// Loads into a fresh design, so the caller's list is replaced rather than extended as in the
// overloads that take a design. On failure the list stays as it was; hoop, background, splitting
// and info are dropped.
template <class Source>
LoadSaveStatus LoadList(Source& source, std::vector<std::shared_ptr<IEmbSubDesign>>& subDesigns)
{
    Qh4DesignData design;
    LoadSaveStatus status = Load(source, design);
    if (status)
        subDesigns = std::move(design.subDesigns);
    return status;
}
} // namespace

LoadSaveStatus Load(libQh4::IStream& stream, std::vector<std::shared_ptr<IEmbSubDesign>>& subDesigns)
{
    return LoadList(stream, subDesigns);
}

LoadSaveStatus Load(const std::vector<uint8_t>& bytes, std::vector<std::shared_ptr<IEmbSubDesign>>& subDesigns)
{
    return LoadList(bytes, subDesigns);
}

LoadSaveStatus Load(const std::wstring& path, std::vector<std::shared_ptr<IEmbSubDesign>>& subDesigns)
{
    return LoadList(path, subDesigns);
}

// Asks the reader for the info block alone; no sub-design is converted.
LoadSaveStatus Load(const std::vector<uint8_t>& bytes, libQh4::Info& info)
{
    libQh4::BufferStreamRO stream(bytes.data(), bytes.size());
    libQh4::Qh4ReadWrite reader;
    return LoadSaveStatus(reader.Read(stream, info));
}

// The result is empty when there is no decode function, when it returns no bytes, or when the load
// fails. Calling an empty std::function would throw, hence the first test.
optional<Qh4DesignData> Load(const Qh4InBase64& text)
{
    optional<Qh4DesignData> result;
    if (!text.decode)
        return result;
    const std::vector<uint8_t> bytes = text.decode(text.text);
    if (bytes.empty())
        return result;
    // Loaded into a local design, so a partly filled one is never returned.
    Qh4DesignData design;
    if (Load(bytes, design))
        result = std::move(design);
    return result;
}

LoadSaveStatus Save(libQh4::IStream& stream, const Qh4DesignData& design, EOverwriteQh4DesignDataCountsAndBounds option)
{
    // Works on a copy: recomputed counts and bounds go into the output, and the caller's design
    // keeps its old ones.
    libQh4::Info info = design.info;
    libQh4::SubDesigns records;
    try {
        // Without a hoop the design counts as not flippable.
        const bool flippable = design.hoop && Qh4DesignData::IsFlippableHoopID(design.hoop->ID);
        uint32_t stitches = 0, colours = 0;
        std::vector<CommonTypes::RectI> bounds;
        for (const auto& sub : design.subDesigns) {
            // Null entries are skipped before anything is added, so bounds and records stay in
            // step.
            if (!sub)
                continue;
            libQh4::SubDesign record;
            // The pointer to this new rectangle is used only during the conversion call; the next
            // emplace_back may move the elements.
            bounds.emplace_back();
            stitches += IOConversion::ConvertSubDesign(sub, record, flippable, &bounds.back()).first;
            colours += uint32_t(record.colourBlocks.size());
            records.designs.push_back(std::move(record));
        }
        if (option != DoNotOverwriteCountsAndBounds) {
            // The counts and bounds of SetupQh4DesignDataInfoCountsAndBounds, taken from
            // the one conversion (the hoop side does not change them).
            SetQh4DesignDataInfoBounds(!design.subDesigns.empty(), bounds, info);
            info.StitchCount = stitches;
            info.ColourCount = colours;
            // Counts the records written, not the list entries: three entries with one null give
            // 2.
            info.SubDesignCount = uint16_t(records.designs.size());
        }
    } catch (const Qh4Exception& e) {
        return LoadSaveStatus(e.code);
    }
    // Writing starts only after every sub-design has converted, so a conversion failure leaves the
    // stream unwritten.
    RegisterExtraChunks();
    libQh4::Qh4ReadWrite writer;
    return LoadSaveStatus::FromQh4FileWrite(
        writer.Write(stream, info, records, design.hoop.get(), design.background.get(), design.splitting.get()));
}

LoadSaveStatus Save(std::vector<uint8_t>& bytes, const Qh4DesignData& design,
                    EOverwriteQh4DesignDataCountsAndBounds option)
{
    // Stale bytes behind the container would be read as splitting data.
    bytes.clear();
    libQh4::VectorStream stream(bytes);
    return Save(stream, design, option);
}

LoadSaveStatus Save(const std::wstring& path, const Qh4DesignData& design,
                    EOverwriteQh4DesignDataCountsAndBounds option)
{
    libQh4::AtomicFileStream stream(WidePathToUtf8(path));
    LoadSaveStatus status = Save(stream, design, option);
    // Returning without Commit is what keeps the old file in place after a failed save.
    if (!status)
        return status;
    return stream.Commit() ? status : LoadSaveStatus(-6);
}

LoadSaveStatus Save(const std::wstring& path, const std::vector<std::shared_ptr<IEmbSubDesign>>& subDesigns)
{
    Qh4DesignData design;
    design.subDesigns = subDesigns;
    // The new design's info block knows nothing of these sub-designs, so counts and bounds must be
    // recomputed.
    return Save(path, design, OverwriteCountsAndBounds);
}

LoadSaveStatus Save(const std::wstring& path, IEmbSubDesign& subDesign)
{
    // A holder that does not own the caller's design.
    return Save(path, {std::shared_ptr<IEmbSubDesign>(&subDesign, [](IEmbSubDesign*) {})});
}

bool DumpToJson(libQh4::IStream& stream, std::string& json)
{
    libQh4::Qh4ReadWrite reader;
    RegisterExtraChunks();
    std::string text;
    // The archiver gathers the JSON text while the reader walks the container; the objects filled
    // below serve only that walk and are then discarded.
    libQh4::JsonArchiver ar(stream, text, 2);
    libQh4::Info info;
    libQh4::SubDesigns subDesigns;
    std::unique_ptr<libQh4::Hoop> hoop;
    std::unique_ptr<libQh4::Background> background;
    std::unique_ptr<libQh4::Splitting> splitting;
    const int32_t code = reader.Read(ar, info, subDesigns, &hoop, &background, &splitting);
    // The caller's string is assigned only past this check, so a failed read does not disturb it.
    if (code != 1 && code != 2)
        return false;
    // The trailing commas go in one pass that leaves string values alone.
    json = libQh4::RemoveTrailingCommas("{\n" + text + "}\n");
    return true;
}

} // namespace QorSoftware::Qh4::EmbIO
