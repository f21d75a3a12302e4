/*
 * Reads and writes VP3 by way of a tree of pattern records under m_pRoot. Each read turns its
 * source into a ByteReader, parses the tree, extracts one design or a list as the holder asks, and
 * then applies the offset and the first-stitch adjustment. Each write loads its designs into the
 * tree and serialises it to memory, and the destination is touched only after that has succeeded.
 * m_version and m_hoopSides are set by a read or by the caller and steer a later write by the same
 * object. The format class at the end puts these calls behind the general load and save interface.
 */
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/Vp3/Vp3Adjustments.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace QorSoftware::Vp3Lib {

// No owner, or an owner without a version set, counts as not version 1.
bool OwnerWritesVersion1(const CVP3ReadWrite* owner)
{
    return owner != nullptr && owner->m_version.has_value() && *owner->m_version == Vp3Version::V1;
}

namespace {

// Searches the whole tree depth first, and one version 1 stitch record at any level is enough.
// Class ID 5 has to be tested before the cast, since only those records are CPatternStitch.
bool AnyVersion1(const CPatternBase& record)
{
    for (const auto& c : record.m_subclasses) {
        if (c->GetClassID() == 5 && static_cast<const CPatternStitch&>(*c).m_readVersion == 1)
            return true;
        if (AnyVersion1(*c))
            return true;
    }
    return false;
}

// Misuse of a holder is thrown, not returned as a status: reading needs a target that is not
// read-only, while writing accepts a read-only one.
void CheckReadable(const CDesignHolder& holder)
{
    if (holder.m_readOnly || (holder.m_design == nullptr && holder.m_designs == nullptr))
        throw CDesignHolder::BadAccess{};
}

void CheckWritable(const CDesignHolder& holder)
{
    if (holder.m_design == nullptr && holder.m_designs == nullptr)
        throw CDesignHolder::BadAccess{};
}

} // namespace

CVP3ReadWrite::CVP3ReadWrite() : m_pRoot(std::make_unique<CPatternCompositeRoot>(this)) {}

CVP3ReadWrite::~CVP3ReadWrite() = default;

// Takes the mark, a zero byte, the producer text and the root's class header in that order, then
// the record tree. An unknown class or version is held back as provisional, because it is reported
// only when some records were read; with an empty tree the result is Vp3StructureError. A wrong
// root class therefore ends as Vp3StructureError, the tree having just been cleaned.
unsigned CVP3ReadWrite::SerializeRead(CVp3Input& in)
{
    try {
        // Any producer's mark between the percent signs: the structure behind it decides.
        if (in.Remaining() < std::size_t(m_nQOR))
            return Vp3NotVp3;
        const std::uint8_t* mark = in.Take(m_nQOR);
        if (mark[0] != '%' || mark[m_nQOR - 1] != '%')
            return Vp3NotVp3;
        m_nReserved = in.Get<std::uint8_t>();
        if (m_nReserved != 0)
            return Vp3StructureError;
        m_strProducer = in.GetWide();
        CPatternClassHeader h;
        CPatternBase::ReadClassInfo(in, h);
        unsigned provisional;
        m_pRoot->CleanSubclasses();
        if (h.classId != 2) {
            provisional = Vp3UnknownClass;
        } else if (!CPatternCompositeRoot::IsValidVersion(h, this)) {
            provisional = Vp3UnknownVersion;
        } else {
            // Limits the input to the end the root header declares before its records are read.
            in.SetEnd(static_cast<std::size_t>(h.end));
            const unsigned r = m_pRoot->SerializeRead(in, h.version);
            if (r != Vp3UnknownClass && r != Vp3UnknownVersion)
                return r;
            provisional = r;
        }
        return m_pRoot->m_subclasses.empty() ? Vp3StructureError : provisional;
    } catch (const Vp3Corrupt&) {
        // Corrupt data can throw halfway through the tree, so the records read so far are
        // discarded.
        m_pRoot->CleanSubclasses();
        return Vp3StructureError;
    }
}

// Must keep the order SerializeRead expects: mark, zero byte, producer text, root record.
void CVP3ReadWrite::SerializeWrite(ByteWriter& out) const
{
    out.Put(m_strQOR, m_nQOR);
    out.Put8(0);
    PutWide(out, m_strProducer);
    m_pRoot->SerializeWrite(out);
}

// Remembers the layout found in the tree, so that writing with the same object uses it again.
void CVP3ReadWrite::NoteReadLayout()
{
    m_version = AnyVersion1(*m_pRoot) ? Vp3Version::V1 : Vp3Version::V0;
}

// Critical errors return before the design is touched. Lesser statuses carry on, and r still
// reports them at the end.
unsigned CVP3ReadWrite::ReadFromStreamImpl(IDesign& design, ByteReader& bytes, const PointI* offset, bool adjust)
{
    CVp3Input in(bytes);
    unsigned r = SerializeRead(in);
    if (Private::IsCriticalError(r))
        return r;
    NoteReadLayout();
    CSimpleDesign temporary;
    const bool extracted = m_pRoot->ExtractStitchData(temporary);
    OffsetDesign(temporary, *offset);
    // A failed extraction changes only the status; whatever reached the temporary design is still
    // handed over.
    if (!extracted)
        r = Vp3ExtractionFailed;
    if (adjust)
        Cleanup00SubDesignFromRead(temporary, design, *offset);
    else
        CSimpleDesign::Copy(temporary, design, true);
    // A single design has one side, taken from the first class 3 or 4 record. Without such a
    // record the list stays empty and a later write uses 0.
    m_hoopSides.clear();
    for (const auto& c : m_pRoot->m_subclasses)
        if (c->GetClassID() == 3 || c->GetClassID() == 4) {
            m_hoopSides.push_back(HoopSideOf(*c));
            break;
        }
    return r;
}

// The list counterpart of the single read. The caller's list is replaced only once parsing gave no
// critical error, and each design gets its own offset and adjustment.
unsigned CVP3ReadWrite::ReadFromStreamImpl(DesignList& designs, ByteReader& bytes, const PointI* offset, bool adjust)
{
    CVp3Input in(bytes);
    unsigned r = SerializeRead(in);
    if (Private::IsCriticalError(r))
        return r;
    NoteReadLayout();
    DesignList extracted;
    std::vector<HoopSide> sides;
    if (!m_pRoot->ExtractStitchDataMulti(extracted, &sides))
        r = Vp3ExtractionFailed;
    designs.clear();
    designs.reserve(extracted.size());
    for (const auto& d : extracted) {
        auto target = std::make_shared<CSimpleDesign>();
        OffsetDesign(*d, *offset);
        if (adjust)
            Cleanup00SubDesignFromRead(*d, *target, *offset);
        else
            CSimpleDesign::Copy(*d, *target, true);
        designs.push_back(target);
    }
    // Keeps one side for each design at the same index, since the list writer pairs them by
    // position; missing sides become 0.
    sides.resize(designs.size(), 0);
    m_hoopSides = std::move(sides);
    return r;
}

unsigned CVP3ReadWrite::ReadImpl(const CDesignHolder& holder, ByteReader& bytes, const PointI& offset, bool adjust)
{
    if (holder.m_design)
        return ReadFromStreamImpl(*holder.m_design, bytes, &offset, adjust);
    return ReadFromStreamImpl(*holder.m_designs, bytes, &offset, adjust);
}

// Does not close the file: the overload that takes a path closes it after this call.
unsigned CVP3ReadWrite::ReadFromFile(const CDesignHolder& holder, std::FILE* file, const PointI& offset, bool adjust)
{
    CheckReadable(holder);
    if (file == nullptr)
        return Vp3NoFile;
    Archivers::FileStreamRW stream(file, false);
    ByteReader bytes = ByteReader::FromStream(stream);
    return ReadImpl(holder, bytes, offset, adjust);
}

unsigned CVP3ReadWrite::ReadFromFile(const CDesignHolder& holder, const wchar_t* path, const PointI& offset,
                                     bool adjust)
{
    // Checked before the file is opened, so a refused holder throws with nothing to close.
    CheckReadable(holder);
    std::FILE* file = wfopen(path, L"rb");
    // A failed open passes a null file on, which comes back as Vp3NoFile.
    const unsigned r = ReadFromFile(holder, file, offset, adjust);
    if (file)
        std::fclose(file);
    return r;
}

unsigned CVP3ReadWrite::ReadFromMemory(const CDesignHolder& holder, const void* data, unsigned long size,
                                       const PointI& offset, bool adjust)
{
    CheckReadable(holder);
    // Null data reads as an empty buffer whatever size says, and so ends as Vp3NotVp3.
    ByteReader bytes(std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(data), data ? size : 0));
    return ReadImpl(holder, bytes, offset, adjust);
}

unsigned CVP3ReadWrite::ReadFromStream(const CDesignHolder& holder, IArchiverStream& stream, const PointI& offset,
                                       bool adjust)
{
    CheckReadable(holder);
    ByteReader bytes = ByteReader::FromStream(stream);
    return ReadImpl(holder, bytes, offset, adjust);
}

// With adjust set, the nudged copy is written and the caller's design stays unchanged. A design
// without stitches is reported as Vp3UnknownVersion, and one the tree does not accept as
// Vp3UnknownClass.
unsigned CVP3ReadWrite::WriteToStreamImpl(const IDesign& source, ByteWriter& out, const PointI* offset, bool adjust)
{
    CSimpleDesign nudged;
    const IDesign* design = &source;
    if (adjust) {
        Nudge00SubDesignForWrite(source, nudged);
        design = &nudged;
    }
    if (design->GetStitchCount() == 0)
        return Vp3UnknownVersion;
    m_strProducer = GetProducerString();
    // For a single design the remembered side is used only when writing version 1; otherwise it is
    // 0.
    const HoopSide side = OwnerWritesVersion1(this) && !m_hoopSides.empty() ? m_hoopSides[0] : 0;
    if (!m_pRoot->Load(*design, offset, true, side))
        return Vp3UnknownClass;
    SerializeWrite(out);
    return Vp3Ok;
}

// Prepares working copies, removes empty colour blocks, and loads what is left into one tree
// before writing it.
unsigned CVP3ReadWrite::WriteToStreamImpl(const DesignList& designs, ByteWriter& out, const PointI* offset,
                                          bool adjust)
{
    std::vector<std::pair<std::shared_ptr<IDesign>, HoopSide>> working;
    for (std::size_t i = 0; i < designs.size(); ++i) {
        if (!designs[i])
            continue;
        std::shared_ptr<IDesign> d;
        if (adjust) {
            d = std::make_shared<CSimpleDesign>();
            Nudge00SubDesignForWrite(*designs[i], *d);
        } else {
            // Cloned because Sanitize edits in place and the caller's designs must not change.
            d = designs[i]->Clone();
        }
        // The side is looked up by the index in the caller's list, so skipped null entries do not
        // shift it: with sides 1, 2, 3 and a null second design, the third design still gets 3.
        working.emplace_back(std::move(d), i < m_hoopSides.size() ? m_hoopSides[i] : 0);
    }
    // Sanitised one by one, so that a design that disappears takes its side with it.
    std::vector<std::pair<std::shared_ptr<IDesign>, HoopSide>> kept;
    for (auto& [d, side] : working) {
        StitchAlgorithms::Sanitize(d);
        if (d)
            kept.emplace_back(std::move(d), side);
    }
    m_strProducer = GetProducerString();
    // Stays true until a design has been loaded. Load receives it to tell the first design from
    // those added after it, and if it is still true after the loop there was nothing to write.
    bool first = true;
    for (const auto& [d, side] : kept) {
        if (d->GetStitchCount() == 0)
            continue;
        if (!m_pRoot->Load(*d, offset, first, side))
            return Vp3UnknownClass;
        first = false;
    }
    if (first)
        return Vp3UnknownVersion;
    SerializeWrite(out);
    return Vp3Ok;
}

unsigned CVP3ReadWrite::WriteImpl(const CDesignHolder& holder, ByteWriter& out, const PointI& offset, bool adjust)
{
    CheckWritable(holder);
    if (holder.m_design)
        return WriteToStreamImpl(*holder.m_design, out, &offset, adjust);
    return WriteToStreamImpl(*holder.m_designs, out, &offset, adjust);
}

// The bytes are complete in memory before the file is written to, so a failed conversion leaves
// the file as it was.
unsigned CVP3ReadWrite::WriteToFile(const CDesignHolder& holder, std::FILE* file, const PointI& offset, bool adjust)
{
    CheckWritable(holder);
    if (file == nullptr)
        return Vp3NoFile;
    ByteWriter out;
    const unsigned r = WriteImpl(holder, out, offset, adjust);
    if (r != Vp3Ok)
        return r;
    Archivers::FileStreamRW stream(file, false);
    // A short write is not a written file.
    if (!out.WriteTo(stream) || !stream.Flush())
        return Vp3NoFile;
    return Vp3Ok;
}

unsigned CVP3ReadWrite::WriteToFile(const CDesignHolder& holder, const wchar_t* path, const PointI& offset,
                                    bool adjust)
{
    CheckWritable(holder);
    if (path == nullptr)
        return Vp3NoFile;
    ByteWriter out;
    const unsigned r = WriteImpl(holder, out, offset, adjust);
    if (r != Vp3Ok)
        return r;
    QorPlatform::Foundation::SaveTransaction save;
    // Both steps must succeed; a failure in either is reported as Vp3NoFile.
    if (!save.Stage(WidePathToUtf8(path), out.Bytes()) || !save.Commit())
        return Vp3NoFile;
    return Vp3Ok;
}

// On success the caller owns the block and must release it with std::free, as it comes from
// malloc. On any other status data and size keep their old values.
unsigned CVP3ReadWrite::WriteToMemory(const CDesignHolder& holder, void*& data, unsigned long& size,
                                      const PointI& offset, bool adjust)
{
    ByteWriter out;
    const unsigned r = WriteImpl(holder, out, offset, adjust);
    if (r != Vp3Ok)
        return r;
    // malloc(0) may return null, which would look like a lack of memory, so at least one byte is
    // requested.
    void* block = std::malloc(out.Size() ? out.Size() : 1);
    if (block == nullptr)
        throw std::bad_alloc();
    std::memcpy(block, out.Bytes().data(), out.Size());
    data = block;
    size = static_cast<unsigned long>(out.Size());
    return Vp3Ok;
}

// Replaces bytes only on success; otherwise the vector keeps its old content.
unsigned CVP3ReadWrite::WriteToBytes(const CDesignHolder& holder, std::vector<std::uint8_t>& bytes,
                                     const PointI& offset, bool adjust)
{
    ByteWriter out;
    const unsigned r = WriteImpl(holder, out, offset, adjust);
    if (r == Vp3Ok)
        bytes = std::move(out.Bytes());
    return r;
}

unsigned CVP3ReadWrite::WriteToStream(const CDesignHolder& holder, IArchiverStream& stream, const PointI& offset,
                                      bool adjust)
{
    ByteWriter out;
    const unsigned r = WriteImpl(holder, out, offset, adjust);
    if (r != Vp3Ok)
        return r;
    return out.WriteTo(stream) ? Vp3Ok : Vp3NoFile;
}

// Returns a design the caller must delete, or null. Only Vp3Ok counts, so a design from a partly
// understood file is dropped too. A null path or a failed open gives a null file, which the reader
// reports as Vp3NoFile.
CSimpleDesign* Load(const char* path)
{
    CVP3ReadWrite reader;
    auto design = std::make_unique<CSimpleDesign>();
    std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
    const unsigned r = reader.ReadFromFile(CDesignHolder(static_cast<IDesign&>(*design)), file, PointI{0, 0}, true);
    if (file)
        std::fclose(file);
    return r == Vp3Ok ? design.release() : nullptr;
}

// The path is UTF-8 and is widened for the overload that saves through a transaction. The version
// is set before writing because the record tree depends on it.
bool Save(const char* path, const IDesign& design, Vp3Version version)
{
    if (path == nullptr)
        return false;
    CVP3ReadWrite writer;
    writer.m_version = version;
    const std::wstring wide = Utf8ToUtf16(std::string(path));
    return writer.WriteToFile(CDesignHolder(design), wide.c_str(), PointI{0, 0}, true) == Vp3Ok;
}

} // namespace QorSoftware::Vp3Lib

namespace QorSoftware::StitchFormats {

namespace {

void WithWindowsLineBreaks(IDesign& design)
{
    design.SetDesignNotes(ConvertNewLines(design.GetDesignNotes().c_str(), L"\r\n"));
}

void WithWindowsLineBreaks(DesignList& designs)
{
    for (const auto& d : designs)
        if (d)
            WithWindowsLineBreaks(*d);
}

// VP3 read and written by the entry points: offset (0, 0) with the first-stitch
// adjustments, and the VP3 statuses reported as VP3 results.
class CVp3FileFormat final : public IMachineFormat {
public:
    int Load(DesignList& designs, IArchiverStream& stream, int, const DesignDecodingSupport&,
             DesignInfo&) const override
    {
        return Read(designs, stream);
    }
    int Load(IDesign& design, IArchiverStream& stream, int, const DesignDecodingSupport&, DesignInfo&) const override
    {
        return Read(design, stream);
    }
    int Save(const DesignList& designs, IArchiverRetriever& retriever, const ISaveInformation* options,
             const IHusVipCodec*) const override
    {
        return Write(designs, retriever, options);
    }
    int Save(const IDesign& design, IArchiverRetriever& retriever, const ISaveInformation* options,
             const IHusVipCodec*) const override
    {
        return Write(design, retriever, options);
    }
    LoadReturn MakeLoadReturn(int status) const override { return LoadReturn::MakeFromVp3LoadValue(status); }
    SaveReturn MakeSaveReturn(int status) const override { return SaveReturn::MakeFromVp3SaveValue(status); }
    int CannotOpenStatus() const override { return Vp3Lib::Vp3NoFile; }
    int CannotWriteStatus() const override { return Vp3Lib::Vp3NoFile; }

private:
    template <class Target>
    static int Read(Target& target, IArchiverStream& stream)
    {
        // A new reader for each call, so no version or hoop side carries over from an earlier
        // file.
        Vp3Lib::CVP3ReadWrite reader;
        const unsigned r = reader.ReadFromStream(Vp3Lib::CDesignHolder(target), stream, PointI{0, 0}, true);
        // Notes leave the entry points with "\r\n" line breaks; the writer stores "\n".
        if (!Vp3Lib::Private::IsCriticalError(r) || r == Vp3Lib::Vp3ExtractionFailed)
            WithWindowsLineBreaks(target);
        return int(r);
    }
    template <class Source>
    static int Write(const Source& source, IArchiverRetriever& retriever, const ISaveInformation* options)
    {
        IArchiverStream* out = retriever.GetArchiver();
        if (out == nullptr || !retriever.IsArchiverValid())
            return Vp3Lib::Vp3NoFile;
        Vp3Lib::CVP3ReadWrite writer;
        ApplyOptions(writer, options);
        return int(writer.WriteToStream(Vp3Lib::CDesignHolder(source), *out, PointI{0, 0}, true));
    }
    // Without options m_version stays unset, which OwnerWritesVersion1 treats as not version 1.
    // When the version is given, any value but 1 means V0.
    static void ApplyOptions(Vp3Lib::CVP3ReadWrite& writer, const ISaveInformation* options)
    {
        int version = 0;
        if (options != nullptr && options->GetIntParameter(SaveKeys::kVp3Version, version))
            writer.m_version = version == 1 ? Vp3Lib::Vp3Version::V1 : Vp3Lib::Vp3Version::V0;
        std::string sides;
        if (options == nullptr || !options->GetStringParameter(SaveKeys::kVp3HoopSides, sides))
            return;
        writer.m_hoopSides.clear();
        unsigned side = 0;
        bool digits = false;
        // The added comma closes the last number: "12,3" gives 12 and 3. Empty entries are
        // skipped, so "1,,2" gives 1 and 2, and the sides then match the designs by position in
        // this shorter list. Other characters are passed over without ending a number.
        for (const char c : sides + ",") {
            // The limit is tested before the digit is added, so side can reach 2559 at most and
            // never overflows.
            if (c >= '0' && c <= '9' && side < 256) {
                side = 10 * side + unsigned(c - '0');
                digits = true;
            } else if (c == ',' && digits) {
                writer.m_hoopSides.push_back(static_cast<Vp3Lib::HoopSide>(side));
                side = 0;
                digits = false;
            }
        }
    }
};

} // namespace

// One instance serves all callers. It has no fields, and each read or write works on its own
// CVP3ReadWrite.
const IMachineFormat& Vp3FileFormat()
{
    static const CVp3FileFormat format;
    return format;
}

} // namespace QorSoftware::StitchFormats
