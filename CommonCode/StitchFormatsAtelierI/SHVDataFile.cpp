/*
 * Keeps one embroidery design in a slot and moves it between SHV files, other designs, archives
 * and other slots. OpenFile, LoadFromDesign and Load pass the new design through TakeIn, which
 * cleans it up and fits it to the hoop, while ReadFrom keeps a design as decoded. Copying a slot
 * is a Store into memory followed by a Load, so the copy meets the same fit test. These methods
 * share m_design, m_Name and the status bits, and the loaders set HasData only once the design is
 * accepted. Their result is 1 for success, 0 for nothing usable, 2 for too large and 4 for a full
 * floppy.
 */
#include "StitchFormatsAtelierI/SHVDataFile.h"

#include "Fundamentals/ArchiverStream.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/RegularFile.h"
#include "Qh4/IO/BaseArchiver.h"
#include "StitchAlgorithms/JumpStitchRemover.h"
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/DMVMenu.h"
#include "StitchFormats/LoadSave.h"
#include "StitchFormats/ReadWriteContracts.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/Vp3/Vp3ReadWrite.h"

#include <algorithm>
#include <cstdio>

namespace QorSoftware::AtelierI {

namespace {

constexpr std::size_t kDisplayNameLength = 12;

// Whether the file can be opened for reading: a file that cannot is "nothing done",
// not a design that failed to decode.
bool CanOpen(const std::wstring& path)
{
    std::FILE* file = wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return false;
    std::fclose(file);
    return true;
}

// No SHV file of a floppy comes near this; a bigger one is not a design of the medium.
constexpr long kMaxShvBytes = 4L << 20;

// The decoder's result 0 means success, so it is turned into true here.
bool LoadShv(const std::wstring& path, IDesign& design, int manufacturer, StitchFormats::DesignInfo& info)
{
    QorPlatform::Foundation::FileReadResult read =
        QorPlatform::Foundation::ReadRegularFile(WidePathToUtf8(path.c_str()), kMaxShvBytes);
    if (!read.Succeeded())
        return false;
    Archivers::MemoryStreamRW stream(std::move(read.bytes));
    const StitchFormats::DesignDecodingSupport support;
    return StitchFormats::Load(design, stream, manufacturer, StitchFormats::Shv, support, info) == 0;
}

} // namespace

CDMVSHVDataFile::CDMVSHVDataFile(CDMVObject* parent) : CDMVObject(parent)
{
    m_ObjectType = 12;
}

void CDMVSHVDataFile::BoundingSize(std::int32_t& width, std::int32_t& height) const
{
    const RectI box = m_design.GetDesignRectangle();
    width = box.right - box.left;
    height = box.bottom - box.top;
}

void CDMVSHVDataFile::RotateDesign()
{
    if (m_design.GetStitchCount() == 0)
        return;
    // About the design's centre, which stays where the machine puts the hoop's centre.
    const RectI box = m_design.GetDesignRectangle();
    // The angle is a quarter turn in radians, which swaps width and height.
    CSimpleDesign::RotateDesign(m_design, PointI{(box.left + box.right) / 2, (box.top + box.bottom) / 2}, 1.570796);
}

// Tries the design as it lies before turning it, so DesignRotated is set only when the turn was
// needed. In a hoop 1000 wide and 800 high, a design of 700 by 900 fails as it is but fits turned.
// If neither way fits, the slot is emptied and 2 returned, so callers must not use m_design after
// that. m_HoopSize must be set beforehand.
int CDMVSHVDataFile::FitToSewingField()
{
    std::int32_t width = 0, height = 0;
    BoundingSize(width, height);
    if (width <= m_HoopSize.width && height <= m_HoopSize.height)
        return 1;
    if (width <= m_HoopSize.height && height <= m_HoopSize.width) {
        AddErrorFlag(DesignRotated);
        RotateDesign();
        return 1;
    }
    AddErrorFlag(DesignTooLarge);
    DeleteData();
    return 2;
}

// The clean-up comes before the measuring, so the fit is judged on the design as it will be kept.
int CDMVSHVDataFile::TakeIn()
{
    StitchAlgorithms::HideIrrelevantLongStitches(m_design);
    return FitToSewingField();
}

// The file name is appended directly to the object's path, with no separator added. A file that
// cannot be opened returns 0 without a flag, while one that fails to decode also sets
// DesignDecodeFailed. The name from the file is kept at full length.
int CDMVSHVDataFile::ReadFrom(const std::wstring& fileName, int threadManufacturer)
{
    std::wstring path;
    GetObjectFullPath(path);
    path += fileName;
    if (CDMVHelpers::PathAccess(path, 0) != 0 || !CanOpen(path))
        return 0;
    StitchFormats::DesignInfo info;
    if (!LoadShv(path, m_design, threadManufacturer, info)) {
        AddErrorFlag(DesignDecodeFailed);
        return 0;
    }
    m_Name = info.designName.value_or(std::wstring());
    m_Path = m_Name + L".hus";
    SetStatus(HasData);
    return 1;
}

int CDMVSHVDataFile::Save(const std::wstring& path, const std::wstring& designName)
{
    if (!CheckStatus(HasData) || path.empty())
        return 0;
    auto options = StitchFormats::MakeSaveInformation(false);
    options->SetS(StitchFormats::SaveKeys::kFilename, Utf16ToUtf8(designName));
    // Written to memory first, then put at exactly this path in one save transaction.
    StitchFormats::CMemoryArchiverRetriever retriever;
    // Save returns 0 on success. Exactly one output is required because there is only one path to
    // put it at.
    if (StitchFormats::Save(m_design, retriever, StitchFormats::Shv, options.get(), nullptr) != 0 || retriever.Count() != 1)
        return 0;
    return CDMVHelpers::SaveMediumFile(path, retriever.Bytes()) ? 1 : 0;
}

int CDMVSHVDataFile::WriteTo(const std::wstring& path)
{
    // The SHV file stores a design name; a slot filled without one uses its file's.
    return Save(path, m_Name.empty() ? CDMVHelpers::FindFileName(path) : m_Name);
}

// Passes the file's name even when m_Name is set, unlike WriteTo.
int CDMVSHVDataFile::SaveFile(const std::wstring& path)
{
    // The SHV writer needs a design name; without one of its own the file's name serves.
    return Save(path, CDMVHelpers::FindFileName(path));
}

// The old stitches go first, so a failed open does not bring them back. The status is set after
// TakeIn, because a design that is too large makes it call DeleteData, which zeroes the status.
int CDMVSHVDataFile::OpenFile(const std::wstring& path, unsigned&, int threadManufacturer)
{
    m_design.ClearStitchesAndColours();
    m_design.SetDesignNotes(std::wstring());
    if (!CanOpen(path))
        return 0;
    StitchFormats::DesignInfo info;
    if (!LoadShv(path, m_design, threadManufacturer, info))
        return 0;
    if (TakeIn() != 1)
        return 2;
    std::wstring name = CDMVHelpers::FindFileName(path);
    CDMVHelpers::RemoveExtension(name);
    m_Name = GetShortFilename(name, kDisplayNameLength);
    SetStatus(ObjectState(HasData | AddedDesign));
    return 1;
}

// The slot is emptied before the copy, so the design passed in must not be this slot's own
// m_design. Returns 2 when it does not fit.
int CDMVSHVDataFile::LoadFromDesign(const IDesign& design, const std::wstring& name)
{
    DeleteData();
    CSimpleDesign::Copy(design, m_design, true);
    if (TakeIn() != 1)
        return 2;
    m_Name = GetShortFilename(name, kDisplayNameLength);
    SetStatus(HasData);
    return 1;
}

// Writes the length of the UTF-8 name in four bytes, the name, then the design as VP3 data; Load
// reads the same order, so the two must change together. Success is judged by how far the archive
// moved: a name of 4 bytes and a design of 1000 must advance it by 1008.
int CDMVSHVDataFile::Store(CBaseArchiver& archiver) const
{
    std::vector<std::uint8_t> design;
    Vp3Lib::CVP3ReadWrite writer;
    if (writer.WriteToBytes(Vp3Lib::CDesignHolder(static_cast<const IDesign&>(m_design)), design, PointI{0, 0}, true) !=
        Vp3Lib::Vp3Ok)
        return 0;
    const std::string name = Utf16ToUtf8(m_Name);
    const std::uint64_t start = archiver.GetPos();
    archiver << static_cast<std::uint32_t>(name.size());
    archiver.Write(name.size(), name.data());
    archiver.Write(design.size(), design.data());
    // A short write is not a stored slot.
    return archiver.GetPos() - start == 4 + name.size() + design.size() ? 1 : 0;
}

int CDMVSHVDataFile::Load(CBaseArchiver& archiver)
{
    DeleteData();
    IArchiverStream* stream = archiver.GetUnderlyingStream();
    std::uint32_t length = 0;
    if (stream == nullptr || archiver.BytesRemaining() < sizeof length)
        return 0;
    archiver >> length;
    // Checked before the string is made, so a damaged length cannot ask for more memory than the
    // archive has bytes left.
    if (length > archiver.BytesRemaining())
        return 0;
    std::string name(length, '\0');
    if (archiver.Read(length, name.data()) != length)
        return 0;
    Vp3Lib::CVP3ReadWrite reader;
    const unsigned read =
        reader.ReadFromStream(Vp3Lib::CDesignHolder(static_cast<IDesign&>(m_design)), *stream, PointI{0, 0}, true);
    // Only a design read whole is a slot's design (warnings of skipped records aside).
    if (Vp3Lib::Private::IsCriticalError(read)) {
        DeleteData();
        return 0;
    }
    // The fit is tested again on loading, because this slot's hoop may differ from that of the
    // slot that stored the design.
    if (TakeIn() != 1)
        return 2;
    m_Name = GetShortFilename(Utf8ToUtf16(name), kDisplayNameLength);
    SetStatus(HasData);
    return 1;
}

int CDMVSHVDataFile::SerializeObj(CBaseArchiver& archiver)
{
    return archiver.IsStoring() ? Store(archiver) : Load(archiver);
}

// Returns early for a copy onto itself, since DeleteData would otherwise erase the source. A copy
// may end up rotated or refused according to this slot's own hoop.
int CDMVSHVDataFile::InitFrom(const CDMVSHVDataFile& source)
{
    if (&source == this)
        return CheckStatus(HasData) ? 1 : 0;
    DeleteData();
    if (!source.CheckStatus(HasData))
        return 0;
    Archivers::MemoryStreamRW bytes;
    CBaseArchiver out(&bytes, true);
    if (source.Store(out) != 1)
        return 0;
    // Storing left the position at the end, so it goes back to the start for reading.
    bytes.SetPos(0);
    CBaseArchiver in(&bytes, false);
    if (const int loaded = Load(in); loaded != 1) {
        DeleteData();
        return loaded;
    }
    const auto* menu = dynamic_cast<const CDMVMenu*>(m_pParent);
    // Space is asked for with the design already in the slot, and the slot is emptied again if
    // there is too little. A parent that is not a menu skips the check.
    if (menu != nullptr && !menu->CheckFreeSpace()) {
        AddErrorFlag(FloppyFull);
        DeleteData();
        return 4;
    }
    SetStatus(AddedDesign);
    CDMVObject::InitFrom(static_cast<const CDMVObject&>(source));
    return 1;
}

int CDMVSHVDataFile::InitFrom(const CDMVObject& source)
{
    const auto* slot = dynamic_cast<const CDMVSHVDataFile*>(&source);
    if (slot == nullptr)
        return 0;
    CDMVObject::InitFrom(source);
    return InitFrom(*slot);
}

bool CDMVSHVDataFile::CanInitFrom(const std::vector<CDMVObject*>& sources) const
{
    // The size test also protects front(), which needs a list that is not empty.
    if (!CheckStatus(AcceptsDesigns) || CheckStatus(ReadOnly) || sources.size() != 1)
        return false;
    const auto* slot = dynamic_cast<const CDMVSHVDataFile*>(sources.front());
    return slot != nullptr && slot->CheckStatus(HasData);
}

int CDMVSHVDataFile::InitFrom(const std::vector<CDMVObject*>& sources)
{
    return InitFromEach(sources);
}

void CDMVSHVDataFile::DeleteData()
{
    m_Status = 0;
    m_design.ClearStitchesAndColours();
    m_design.SetDesignNotes(std::wstring());
    CDMVObject::DeleteData();
}

// Calculates the size instead of writing the file: a fixed part, 14 bytes a colour, 2 a stitch and
// a small picture with two pixels a byte. A design of 500 by 305 with 3 colours and 1000 stitches
// has 50 columns and 16 rows, so 550 + 42 + 2000 + 800 = 3392.
unsigned CDMVSHVDataFile::GetUsedSpace() const
{
    const unsigned stitches = m_design.GetStitchCount();
    if (stitches == 0)
        return 0;
    std::int32_t width = 0, height = 0;
    BoundingSize(width, height);
    const unsigned columns = static_cast<unsigned>((width + 9) / 10);
    const unsigned c = static_cast<unsigned>((height + 9) / 10);
    const unsigned rows = c / 2 + c % 2;
    return 550u + 14u * m_design.GetColourCount() + 2u * stitches + columns * rows;
}

// Only ever raises the two values, so calling it for several slots with the same variables leaves
// the largest width and height. The caller must set them first.
void CDMVSHVDataFile::RWHelpCalculateFontScale(double& width, double& height) const
{
    std::int32_t w = 0, h = 0;
    BoundingSize(w, h);
    width = std::max(width, static_cast<double>(w));
    height = std::max(height, static_cast<double>(h));
}

// Cuts by characters: with length 12, "sunflower field" becomes "sunflower fi". A negative length
// leaves the name whole.
std::wstring CDMVSHVDataFile::GetShortFilename(const std::wstring& name, int length)
{
    if (length >= 0 && name.size() > static_cast<std::size_t>(length))
        return name.substr(0, static_cast<std::size_t>(length));
    return name;
}

} // namespace QorSoftware::AtelierI
