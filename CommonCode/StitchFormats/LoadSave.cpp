/*
 * Loads embroidery files into designs and saves designs back to files, with the format picked from
 * the bytes and the file name or given by the caller. On the way in, a format fills a CStitches
 * store, the store is checked, and its records become absolute stitches under the new colour
 * rules. On the way out, the stitches pass through the old colour rules and a relative encoder
 * into a store, which the format writes to a retriever. Formats answer with int statuses, 0 for
 * success, and the same format must translate its status into a LoadReturn or SaveReturn, because
 * the numbers differ between formats. A save by path keeps its output in memory until Commit.
 */
#include "StitchFormats/LoadSave.h"

#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "StitchFormats/Export/OldColourRules.h"
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/PesFile.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/StoplessStitches.h"
#include "StitchFormats/RelativeStitchEncoder.h"
#include "StitchFormats/Stitches.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace QorSoftware::StitchFormats {

// Statuses 1 to 6 move down by one: 1 becomes error 0 and 4 becomes error 3. Error 0 is therefore
// a real failure, so test whether error is set, not whether it is nonzero. Any other nonzero
// status, such as 7 or -1, counts as corrupt.
LoadReturn LoadReturn::MakeFromStitchFormatsLoadValue(int value)
{
    LoadReturn r;
    if (value == 0)
        return r;
    r.error = (value >= 1 && value <= 6) ? value - 1 : ErrLoadCorrupt;
    return r;
}

// Statuses 2 and 3 set only a warning and leave error unset. A status without a case of its own is
// reported as a file without stitches.
LoadReturn LoadReturn::MakeFromVp3LoadValue(int status)
{
    LoadReturn r;
    switch (status) {
    case 0: break;
    case 1: r.error = ErrVp3CannotOpen; break;
    case 2: r.warning = WarnVp3UnexpectedRoot; break;
    case 3: r.warning = WarnVp3UnsupportedVersion; break;
    case 4: r.error = ErrVp3Corrupt; break;
    case 5: r.error = ErrVp3NoStitches; break;
    case 6: r.error = ErrVp3NotVp3; break;
    default: r.error = ErrVp3NoStitches; break;
    }
    return r;
}

// With 120 read of 300 expected, the text is "the file ends early: 120 of 300 stitches read"; only
// the Bytes unit changes the ending.
std::string EndsEarlyText(const EndsEarly& e)
{
    return "the file ends early: " + std::to_string(e.read) + " of " + std::to_string(e.expected) +
           (e.unit == EndsEarly::Bytes ? " bytes of stitch data read" : " stitches read");
}

// Unlike the load mapping, 1 to 6 keep their numbers here, so the two must not be swapped. Other
// nonzero values become ErrSaveCannotWrite.
SaveReturn SaveReturn::MakeFromStitchFormatsSaveValue(int value)
{
    SaveReturn r;
    if (value == 0)
        return r;
    r.error = (value >= 1 && value <= 6) ? value : ErrSaveCannotWrite;
    return r;
}

// Only 1 and 2 have errors of their own; every other nonzero status becomes ErrVp3SaveUnknown.
SaveReturn SaveReturn::MakeFromVp3SaveValue(int status)
{
    SaveReturn r;
    if (status == 0)
        return r;
    r.error = status == 1 ? ErrVp3SaveCannotOpen : status == 2 ? ErrVp3SaveFailed : ErrVp3SaveUnknown;
    return r;
}

namespace {
// Appends the converted stitches to the design, one colour record per colour change.
void AppendStitches(IDesign& design, const std::vector<CAbsStitch>& stitches, const std::vector<ColourData>& colours)
{
    // A plain design takes the whole list in one call; other designs are fed record by record
    // through the interface below.
    if (CSimpleDesign* plain = CSimpleDesign::AsPlain(design)) {
        plain->AppendStitchList(stitches.data(), stitches.data() + stitches.size(), colours);
        return;
    }
    // Counts colour changes, not stitches: the first change takes colours[0]. A change past the
    // end of the list gets a default colour instead of being dropped, so with 2 colours and 3
    // changes the third block still exists.
    size_t next = 0;
    for (const CAbsStitch& s : stitches) {
        if (s.command == uint8_t(EAbsStitchCommand::ColourChange)) {
            const ColourData c = next < colours.size() ? colours[next] : ColourData{};
            ++next;
            design.AddColourStitch(c, s.position, s.markFlag != 0);
        } else {
            design.AddStitch(s);
        }
    }
}

} // namespace

// Rebuilds the design in place: stitches and colours are copied out, converted together as a pair,
// and put back. Any value other than OldColourRules selects the new rules.
void ConvertStitchesForColourRules(IDesign& design, EColourRulesType rules)
{
    std::vector<CAbsStitch> stitches;
    ReadAllStitches(design, stitches);
    std::vector<ColourData> colours;
    CSimpleDesign::GrabColours(design, std::back_inserter(colours));
    if (rules == OldColourRules)
        StitchAlgorithms::ConvertStitchesToOldColourRules<CAbsStitch, ColourData>(stitches, colours);
    else
        StitchAlgorithms::ConvertStitchesToNewColourRules(stitches, colours);
    // Clearing has to wait until both lists have been read, as they are the only copy from here
    // on.
    design.ClearStitchesAndColours();
    AppendStitches(design, stitches, colours);
}

LoadReturn IMachineFormat::MakeLoadReturn(int status) const
{
    return LoadReturn::MakeFromStitchFormatsLoadValue(status);
}

SaveReturn IMachineFormat::MakeSaveReturn(int status) const
{
    return SaveReturn::MakeFromStitchFormatsSaveValue(status);
}

// Fills the store through the format's LoadStore and then applies the checks common to all store
// formats. Only a result above 0 ends the read at once; any other result goes on to the checks and
// is returned at the end.
int CStoreFormat::Read(CStitches& store, IArchiverStream& in, const DesignDecodingSupport& support,
                       DesignInfo& info) const
{
    const int result = LoadStore(store, in, support, info);
    if (result > 0)
        return result;
    // The colour changes must match the colour table, and needle positions far beyond
    // any machine field are corrupt data.
    const CStitches::Measures& m = store.Measure();
    // Changes separate blocks, so 2 changes need 3 colours. ReadSewBody adds no colour for a
    // change past the thread list, which makes the counts differ here. The test comes before stops
    // are restored, while the changes still stand as the file had them.
    if (m.colourChanges + 1 != store.GetNumberColours())
        return LoadCorrupt;
    if (!IsPlausibleCoordinate(m.minX) || !IsPlausibleCoordinate(m.maxX) || !IsPlausibleCoordinate(m.minY) ||
        !IsPlausibleCoordinate(m.maxY))
        return LoadCorrupt;
    // Stops the format wrote as colour changes, where the file cannot mean anything else.
    if (const FormatRow* row = FindFormatRowOfStore(*this); row != nullptr) {
        // The table row says how the format kept its stops: one kind is looked for among repeated
        // threads, the other among empty blocks. A store without a row, or with another setting,
        // is left as read.
        if (row->stops == StopKeeping::SameThreadChange)
            RestoreStops(store, RepeatedThreads(store.Colours(), &store.Manufacturers()));
        else if (row->stops == StopKeeping::ColourChange)
            RestoreStops(store, EmptyBlocks(store));
    }
    return result;
}

// An empty store is turned away first, so SaveStore is called from here with at least one record
// and the retriever stays untouched otherwise.
int CStoreFormat::Write(CStitches& store, IArchiverRetriever& out, const ISaveInformation* options,
                        const IHusVipCodec* codec) const
{
    if (store.GetCount() == 0)
        return SaveNothingToSave;
    return SaveStore(store, out, options, codec);
}

// The file is read into a store of its own, and the design is first changed after Read has
// returned 0. A file that fails its checks therefore leaves the design as it was.
int CStoreFormat::Load(IDesign& design, IArchiverStream& stream, int threadChart, const DesignDecodingSupport& support,
                       DesignInfo& info) const
{
    CStitches store(threadChart);
    const int status = Read(store, stream, support, info);
    if (status != 0)
        return status;
    if (design.GetStitchCount() == 0 && design.GetColourCount() == 0) {
        // An empty design is filled once, already under the new rules.
        std::vector<CAbsStitch> stitches;
        std::vector<ColourData> colours;
        store.ConvertToAbsoluteUnderNewColourRules(stitches, colours, ManufacturersFromFile());
        // The lists can be moved only because nothing uses them afterwards; AppendStitches takes
        // them by const reference.
        if (CSimpleDesign* plain = CSimpleDesign::AsPlain(design))
            plain->AppendStitchList(std::move(stitches), std::move(colours));
        else
            AppendStitches(design, stitches, colours);
    } else {
        // A design that already has stitches or colours takes the store's records first. The
        // conversion then rereads and rebuilds whatever the design holds, not only what this file
        // brought.
        store.ConvertToAbsolute(design, PointI{0, 0}, ManufacturersFromFile(), false);
        ConvertStitchesForColourRules(design, NewColourRules);
    }
    // Done on both paths and even for an empty note, whereas Save passes a note on only when there
    // is one.
    design.SetDesignNotes(store.GetNote());
    return status;
}

// Gives one design per file. It joins the list only on status 0, so a failed load leaves the list
// unchanged.
int CStoreFormat::Load(DesignList& designs, IArchiverStream& stream, int threadChart,
                       const DesignDecodingSupport& support, DesignInfo& info) const
{
    auto design = std::make_shared<CSimpleDesign>();
    const int status = Load(*design, stream, threadChart, support, info);
    if (status == 0)
        designs.push_back(design);
    return status;
}

// The old colour rules hand out stitches one at a time to emit, or in runs to emitRun. The first
// is held in front until the second shows how the file must open; from then on they go directly to
// the encoder. Its records, blocks and measures then fill the store that Write saves.
int CStoreFormat::Save(const IDesign& design, IArchiverRetriever& retriever, const ISaveInformation* options,
                       const IHusVipCodec* codec) const
{
    // A plain design is read where it is; any other is copied once.
    std::vector<CAbsStitch> copy;
    const CSimpleDesign* plain = CSimpleDesign::AsPlain(design);
    if (plain == nullptr)
        ReadAllStitches(design, copy);
    const std::vector<CAbsStitch>& stitches = plain != nullptr ? plain->GetStitches() : copy;
    std::vector<ColourData> colours;
    CSimpleDesign::GrabColours(design, std::back_inserter(colours));
    if (stitches.empty())
        return SaveNothingToSave;
    CStitches store(1);
    // The old colour rules, then the file's start at the origin, then the records, in
    // one pass. When the design opens with a colour change, the first colour begins
    // where the file begins and the needle point that follows it is the design's first
    // one (a colour change at the design's centre would only add a needle point there).
    // Otherwise (and where the file begins at the design's origin) the first stitch
    // moves to the origin and a normal stitch at its real place follows it.
    const bool opensWithColour =
        stitches.front().command == uint8_t(EAbsStitchCommand::ColourChange) && !BeginsAtTheOrigin();
    const PointI origin{0, 0};
    std::vector<EncodedColour> blocks;
    RelativeEncoding encoding;
    encoding.startAtFirstColour = true;
    // The count passed is the number of stitches plus an eighth plus 16, so 800 stitches give 916.
    // blocks has to outlive the encoder, and is read once Finish has run.
    RelativeStitchEncoder encoder(encoding, stitches.size() + stitches.size() / 8 + 16, blocks);
    // Colours are encoded when the encoder asks for one by index. An index past the list gives a
    // blank colour instead of reading beyond its end.
    const auto colourOf = [&](unsigned long index) {
        return index < colours.size() ? RelativeStitchEncoder::Encode(colours[index]) : EncodedColour{};
    };
    // front holds a stitch not yet encoded exactly while count is 1.
    CAbsStitch front;
    size_t count = 0;
    // The first stitch, once the one after it is known.
    const auto addFront = [&](bool opensWithColourAndStitch) {
        // A file that begins at the origin moves its first colour there: the needle
        // first goes down where the colour's first stitch is.
        if (opensWithColourAndStitch ||
            (BeginsAtTheOrigin() && front.command == uint8_t(EAbsStitchCommand::ColourChange))) {
            // Only the position changes; the command stays, and no extra stitch is added at the
            // old place.
            front.position = origin;
        } else if (!(front.position == origin)) {
            // A front at (50,20) becomes two records: itself at (0,0) with its own command, then
            // this copy at (50,20) as a normal stitch, added by the shared call below. A front
            // already at (0,0) skips this branch and goes in once, without a doubled needle point.
            CAbsStitch lead = front;
            lead.command = uint8_t(EAbsStitchCommand::Stitch);
            front.position = origin;
            encoder.Add(front, colourOf);
            front = lead;
        }
        encoder.Add(front, colourOf);
    };
    // count stops at 2: past the front every stitch goes straight to the encoder.
    const auto emitFront = [&](const CAbsStitch& s) {
        // The first call only stores its stitch. The second settles front and then adds its own
        // stitch, in that order, or the file would open with the wrong one.
        if (++count == 1) {
            front = s;
            return;
        }
        // A second stitch that is anything but a normal one, such as a jump, gives false: there is
        // then no needle point right behind the colour change to serve as the first.
        addFront(opensWithColour && s.command == uint8_t(EAbsStitchCommand::Stitch));
        encoder.Add(s, colourOf);
    };
    // Split from emitFront to keep the path taken by all but the first two stitches down to one
    // test.
    const auto emit = [&](const CAbsStitch& s) __attribute__((always_inline)) {
        if (count >= 2) [[likely]]
            encoder.Add(s, colourOf);
        else
            emitFront(s);
    };
    // Returning p unchanged takes nothing from the run while the front is open. A run given
    // straight to the encoder at that point would land ahead of the stitch still held in front.
    const auto emitRun = [&](const CAbsStitch* p, const CAbsStitch* last) __attribute__((always_inline)) {
        return count >= 2 ? encoder.AddPlainRun(p, last) : p;
    };
    // The origin is passed only when the file opens with a colour change; otherwise the pass gets
    // null and no starting point.
    StitchAlgorithms::ForEachStitchUnderOldColourRules(stitches.data(), stitches.data() + stitches.size(),
                                                       opensWithColour ? &origin : nullptr, emit, emitRun);
    // The design had stitches, but the colour rules may still hand none on, so emptiness is tested
    // again.
    if (count == 0)
        return SaveNothingToSave;
    // With a single stitch no second call came to release front, and without this it would be
    // lost. There is no following stitch, hence false.
    if (count == 1)
        addFront(false);
    // Finish must come before the records, blocks and measures are collected for the store.
    encoder.Finish();
    store.SetEncodedDesign(encoder.TakeRecords(), blocks, static_cast<int>(colours.size()), encoder.Measures());
    const std::wstring notes = design.GetDesignNotes();
    if (!notes.empty())
        store.SetNote(notes);
    store.SizeDesign();
    return Write(store, retriever, options, codec);
}

// Null entries are skipped, and a list with nothing else in it counts as nothing to save. A single
// design goes straight to the other overload, without a merge.
int CStoreFormat::Save(const DesignList& designs, IArchiverRetriever& retriever, const ISaveInformation* options,
                       const IHusVipCodec* codec) const
{
    // The designs are merged as they are and go to the old colour rules once, in the
    // single-design save: a second conversion would add needle points.
    std::vector<std::unique_ptr<IDesign>> clones;
    for (const auto& d : designs)
        if (d)
            clones.push_back(d->Clone());
    if (clones.empty())
        return SaveNothingToSave;
    if (clones.size() == 1)
        return Save(*clones.front(), retriever, options, codec);
    // The merge follows the list order, so that order is also the sewing order in the file.
    CSimpleDesign merged;
    for (const auto& c : clones)
        CSimpleDesign::MergeDesign(merged, *c, true, false);
    return Save(merged, retriever, options, codec);
}

// Returns the format's raw status, unlike the overloads that take bytes or a path and return a
// LoadReturn.
int Load(DesignList& designs, IArchiverStream& stream, int threadChart, Format format,
         const DesignDecodingSupport& support, DesignInfo& info)
{
    return GetMachineFormat(format).Load(designs, stream, threadChart, support, info);
}

int Load(IDesign& design, IArchiverStream& stream, int threadChart, Format format,
         const DesignDecodingSupport& support, DesignInfo& info)
{
    return GetMachineFormat(format).Load(design, stream, threadChart, support, info);
}

namespace Private {

// Builds the store with ConvertFromAbsolute instead of the encoder pass in CStoreFormat::Save. As
// there, the note is set only if there is one, and SizeDesign comes before the store is saved.
int SaveImpl(const IDesign& design, IArchiverRetriever& retriever, Format format, const ISaveInformation* options,
             const IHusVipCodec* codec)
{
    CStitches store(1);
    store.ConvertFromAbsolute(design, false);
    const std::wstring notes = design.GetDesignNotes();
    if (!notes.empty())
        store.SetNote(notes);
    store.SizeDesign();
    return store.Save(retriever, format, options, codec);
}

} // namespace Private

int Save(const IDesign& design, IArchiverRetriever& retriever, Format format, const ISaveInformation* options,
         const IHusVipCodec* codec)
{
    return GetMachineFormat(format).Save(design, retriever, options, codec);
}

int Save(const DesignList& designs, IArchiverRetriever& retriever, Format format, const ISaveInformation* options,
         const IHusVipCodec* codec)
{
    return GetMachineFormat(format).Save(designs, retriever, options, codec);
}

namespace {

// Owns the decoders for one load. Support() hands out bare pointers to them, so this object must
// stay alive until the format's Load has returned.
struct DecodingObjects {
    std::unique_ptr<ICharEncoding> encoding = MakeWin1252Encoding();
    std::unique_ptr<IHusVipCodec> codec = MakeHusVipCodec();
    std::unique_ptr<IZLib> zlib = MakeCustomZLib();
    DesignDecodingSupport Support() const { return DesignDecodingSupport{encoding.get(), codec.get(), zlib.get()}; }
};

// A file that ends early is a warning, not an error: the stitches read so far are kept. The
// warning is set only on a load that succeeded, so a failed one keeps its error, and it takes the
// place of any warning the status gave.
template <class Target>
LoadReturn LoadFromStream(IArchiverStream& stream, Target& target, int threadChart, Format format, DesignInfo& info)
{
    DecodingObjects objects;
    const IMachineFormat& machine = GetMachineFormat(format);
    LoadReturn r = machine.MakeLoadReturn(machine.Load(target, stream, threadChart, objects.Support(), info));
    if (r.Succeeded() && info.endsEarly.has_value()) {
        r.warning = WarnFileEndsEarly;
        r.endsEarly = info.endsEarly;
    }
    return r;
}

// Puts the code in error as it is, without the shift that the status mapping applies.
LoadReturn Error(std::int32_t code)
{
    LoadReturn r;
    r.error = code;
    return r;
}

template <class Target>
LoadReturn LoadBytes(const std::vector<std::uint8_t>& bytes, Format format, Target& target, int threadChart,
                     DesignInfo& info)
{
    Archivers::MemoryStreamRW stream(bytes);
    return LoadFromStream(stream, target, threadChart, format, info);
}

// The bytes are read once and serve both to identify the format and to load it. A failed read
// already carries its finished LoadReturn and is passed on.
template <class Target>
LoadReturn LoadPath(const std::wstring& path, Target& target, int threadChart, DesignInfo& info)
{
    const StitchFileBytes file = ReadStitchFile(path);
    if (file.failure)
        return *file.failure;
    const std::optional<Format> format = Identify(file.bytes, path);
    if (!format)
        return Error(ErrLoadUnrecognizedExtension);
    return LoadBytes(file.bytes, *format, target, threadChart, info);
}

} // namespace

// Either bytes or failure is filled in. A file that was read but belongs to no known format is not
// a failure here; LoadPath finds that out when it identifies the bytes.
StitchFileBytes ReadStitchFile(const std::wstring& path)
{
    StitchFileBytes file;
    QorPlatform::Foundation::FileReadResult read =
        QorPlatform::Foundation::ReadRegularFile(WidePathToUtf8(path), kMaxStitchFileBytes);
    if (read.Succeeded()) {
        file.bytes = std::move(read.bytes);
        return file;
    }
    // Nothing was read, so the name alone says whose status this is.
    const std::optional<Format> format = Identify({}, path);
    if (!format) {
        file.failure = Error(ErrLoadUnrecognizedExtension);
    } else {
        const IMachineFormat& machine = GetMachineFormat(*format);
        // The status must go through the mapping of the format it came from: 1 is error 0 in the
        // general mapping but ErrVp3CannotOpen in the VP3 one.
        file.failure = machine.MakeLoadReturn(machine.CannotOpenStatus());
    }
    return file;
}

// The caller's format is taken as given; the bytes are not identified first.
LoadReturn Load(const std::vector<std::uint8_t>& bytes, Format format, DesignList& designs, int threadChart,
                DesignInfo& info)
{
    return LoadBytes(bytes, format, designs, threadChart, info);
}

LoadReturn Load(const std::wstring& path, DesignList& designs, int threadChart, DesignInfo& info)
{
    return LoadPath(path, designs, threadChart, info);
}

LoadReturn Load(const std::wstring& path, IDesign& design, int threadChart, DesignInfo& info)
{
    return LoadPath(path, design, threadChart, info);
}

// fileName only helps to identify the format; no file of that name is opened.
LoadReturn Load(const std::vector<std::uint8_t>& bytes, const std::wstring& fileName, DesignList& designs,
                int threadChart, DesignInfo& info)
{
    const std::optional<Format> format = Identify(bytes, fileName);
    if (!format)
        return Error(ErrLoadUnrecognizedExtension);
    return LoadBytes(bytes, *format, designs, threadChart, info);
}

CMemoryArchiverRetriever::CMemoryArchiverRetriever() = default;
CMemoryArchiverRetriever::~CMemoryArchiverRetriever() = default;

// The first call makes a stream, later ones return the newest. Each stream is its own heap object,
// so pointers handed out earlier stay valid when more are added.
IArchiverStream* CMemoryArchiverRetriever::GetArchiver()
{
    if (m_streams.empty())
        CreateAnotherArchiver(false);
    return m_streams.back().get();
}

// A new stream is added either way; numbered only raises the count of such calls.
void CMemoryArchiverRetriever::CreateAnotherArchiver(bool numbered)
{
    m_numberedCalls += numbered ? 1 : 0;
    m_streams.push_back(std::make_unique<Archivers::MemoryStreamRW>());
}

// An index without a stream throws std::out_of_range, since at() checks it.
const std::vector<std::uint8_t>& CMemoryArchiverRetriever::Bytes(std::size_t i) const
{
    return m_streams.at(i)->GetBytes();
}

// The retriever's files, held in memory until the save transaction writes them.
struct CFileArchiverRetriever::File {
    std::wstring target;
    Archivers::MemoryStreamRW stream;
};

CFileArchiverRetriever::CFileArchiverRetriever(std::wstring basePath, std::wstring extension,
                                               std::wstring unnumberedPath)
    : m_base(std::move(basePath)), m_extension(std::move(extension)), m_unnumbered(std::move(unnumberedPath))
{
}

// Defined here, below File, because destroying the unique_ptrs in m_files needs the complete type.
CFileArchiverRetriever::~CFileArchiverRetriever() = default;

void CFileArchiverRetriever::CreateAnotherArchiver(bool numbered)
{
    // With base "Rose" and extension ".dst", a first unnumbered file has n = 0 and takes the
    // unnumbered path if one was given, else Rose.dst. If the files are numbered from the start, n
    // is 1, then 2: Rose_1.dst, Rose_2.dst.
    const size_t n = m_files.size() + (numbered ? 1 : 0);
    auto file = std::make_unique<File>();
    file->target = n == 0 && !m_unnumbered.empty() ? m_unnumbered
                                                   : m_base + (n != 0 ? L"_" + std::to_wstring(n) : std::wstring()) + m_extension;
    m_files.push_back(std::move(file));
}

// The stream belongs to the retriever. The pointer survives further files being added but not a
// successful Commit, which destroys them.
IArchiverStream* CFileArchiverRetriever::GetArchiver()
{
    if (m_files.empty())
        CreateAnotherArchiver(false);
    return &m_files.back()->stream;
}

// True as soon as a file has been created, even if nothing was written to it.
bool CFileArchiverRetriever::IsArchiverValid()
{
    return !m_files.empty();
}

// Every file is staged before the one commit, so a file that cannot be staged ends the save before
// any is committed. The files are dropped only on success; after a failure their bytes and paths
// are still here.
bool CFileArchiverRetriever::Commit()
{
    QorPlatform::Foundation::SaveTransaction save;
    for (const auto& f : m_files)
        if (!save.Stage(WidePathToUtf8(f->target), f->stream.GetBytes()))
            return false;
    const bool committed = save.Commit();
    if (committed)
        m_files.clear();
    return committed;
}

// Lists the paths in the order of creation. Ask before Commit, as a successful one empties the
// list.
std::vector<std::wstring> CFileArchiverRetriever::TargetPaths() const
{
    std::vector<std::wstring> paths;
    for (const auto& f : m_files)
        paths.push_back(f->target);
    return paths;
}

namespace {

template <class Designs>
SaveReturn SavePath(const std::wstring& path, const Designs& designs, const ISaveInformation* options)
{
    // FindFormatOfPath fills this and extension; neither is used unless it returns true.
    Format format;
    std::wstring extension;
    SaveReturn unsupported;
    unsupported.error = ErrSaveUnsupportedFormat;
    if (!FindFormatOfPath(path, format, extension))
        return unsupported;
    // The one file is the one asked for, whatever the case of its ending ("Rose.DST").
    CFileArchiverRetriever retriever(path.substr(0, path.size() - extension.size()), extension, path);
    std::unique_ptr<IHusVipCodec> codec = MakeHusVipCodec();
    const IMachineFormat& machine = GetMachineFormat(format);
    // The format writes into memory only, so a status other than SaveOk returns with no target
    // file touched.
    const int status = machine.Save(designs, retriever, options, codec.get());
    if (status != SaveOk)
        return machine.MakeSaveReturn(status);
    // A failure to write is put in the format's own terms, like any other status of its save.
    if (!retriever.Commit())
        return machine.MakeSaveReturn(machine.CannotWriteStatus());
    return SaveReturn{};
}

} // namespace

SaveReturn Save(const std::wstring& path, const DesignList& designs, const ISaveInformation* options)
{
    return SavePath(path, designs, options);
}

SaveReturn Save(const std::wstring& path, const IDesign& design, const ISaveInformation* options)
{
    return SavePath(path, design, options);
}

// Reports errors only; warnings and the ends-early details do not reach the handler. The test is
// for an error being set, so error 0 is reported too.
void HandleLoadErrors(const LoadReturn& result, const std::function<void(int errorId, const std::string& message)>& handler)
{
    if (!result.error || !handler)
        return;
    // The handler's ids are a separate numbering from the error codes: error 3 arrives as id 4,
    // and error 9 shares id 2 with error 1. A code without a case, such as 4, is reported as
    // corrupt.
    switch (*result.error) {
    case 0:
        handler(1, "Not enough memory available to perform function.");
        break;
    case 1:
    case 9:
        handler(2, "Unrecognized file format.");
        break;
    case 2:
        handler(3, "Cannot open embroidery.");
        break;
    case 3:
        handler(4, "Unrecognized file extension.");
        break;
    case 5:
        handler(5, "Embroidery XY coordinates incorrect.");
        break;
    default:
        handler(6, "Embroidery is corrupt.");
        break;
    }
}

} // namespace QorSoftware::StitchFormats
