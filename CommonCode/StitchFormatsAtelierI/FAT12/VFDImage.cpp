/*
 * Offers path-based work on a floppy image by turning each path into a current folder plus a leaf
 * name for a FAT12 layer, m_fat. Path operations check that the image is open, split and check the
 * path, walk to its folder from the root, and then act on the bare name. File data moves through
 * one shared 512-byte buffer. Failures leave bits in m_error until they are fetched or an image is
 * opened. The directory lister opens an image of its own and walks its folders recursively into a
 * flat list of paths.
 */
#include "StitchFormatsAtelierI/FAT12/VFDImage.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "StitchFormatsAtelierI/DMVHelpers.h"

#include <cstring>
#include <vector>

namespace QorSoftware::AtelierI {

namespace {
// Where a replaced file is written before the old one goes.
constexpr const char* kStagingName = "~QORNEW.TMP";
constexpr std::uint32_t kMaxFileBytes = Fat12Layout::kClusterCount * 512;
} // namespace

VFDImage::~VFDImage()
{
    if (m_open)
        CloseVFD();
}

bool VFDImage::OpenNewVFD(const std::wstring& hostPath)
{
    if (m_open) {
        m_error |= kAlreadyOpen;
        return false;
    }
    // Details of an earlier failure are stale once a new image is opened.
    std::uint32_t s = 0, e = 0, f = 0;
    m_fat.GetAndResetStatus(s, e, f);
    if (m_fat.FormatNewDisk(hostPath) & HL_FAT12::kError) {
        m_error |= kLayer;
        // m_open is still false here, so CloseVFD would refuse; the layer's image has to be closed
        // directly.
        if (m_fat.IsImageOpen())
            m_fat.CloseDisk();
        return false;
    }
    m_open = true;
    m_error = 0;
    return true;
}

bool VFDImage::OpenVFD(const std::wstring& hostPath)
{
    if (m_open) {
        m_error |= kAlreadyOpen;
        return false;
    }
    // Details of an earlier failure are stale once a new image is opened.
    std::uint32_t s = 0, e = 0, f = 0;
    m_fat.GetAndResetStatus(s, e, f);
    if (m_fat.OpenDisk(hostPath) & HL_FAT12::kError) {
        m_error |= kLayer;
        return false;
    }
    m_open = true;
    m_error = 0;
    return true;
}

bool VFDImage::CloseVFD()
{
    if (!m_open) {
        m_error |= kNotOpen;
        return false;
    }
    const std::uint32_t status = m_fat.CloseDisk();
    // While the layer still holds the image, m_open stays true so that the close can be tried
    // again.
    if (status & HL_FAT12::kImageOpen || m_fat.IsImageOpen()) {
        m_error |= kLayer;
        return false;
    }
    m_open = false;
    // A close that could not flush or sync the image is a failure even though it is closed.
    std::uint32_t s = 0, e = 0, f = 0;
    m_fat.GetAndResetStatus(s, e, f);
    if (e & cLL_Image::kCloseFailed) {
        m_error |= kLayer;
        return false;
    }
    return true;
}

// Upper-cases in place, so a refused name may be partly changed: "ab*c" becomes "AB*c". Looking at
// 13 characters is enough for the callers here, which limit names to 12 first.
bool VFDImage::CheckName(std::wstring& name)
{
    if (!m_open) {
        m_error |= kNotOpen;
        return false;
    }
    for (std::size_t i = 0; i < name.size() && i < 13; ++i) {
        wchar_t& c = name[i];
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
        else if (!((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.' || c == L'_')) {
            m_error |= kBadCharacter;
            return false;
        }
    }
    return true;
}

// Cuts at the last backslash: "\ROSES\A.DST" gives folder "\ROSES" and name "A.DST", while
// "\A.DST" gives the root as folder. The limit of 12 is 8 + dot + 3. Just the name is checked and
// upper-cased here; SetCurrentDir does the same for each folder part.
bool VFDImage::SplitNameAndPath(const std::wstring& full, std::wstring& name, std::wstring& folder)
{
    if (full.size() >= 100 || full.empty() || full.front() != L'\\' || full.back() == L'\\') {
        m_error |= kBadPath;
        return false;
    }
    const auto last = full.rfind(L'\\');
    folder = last == 0 ? std::wstring(L"\\") : full.substr(0, last);
    name = full.substr(last + 1);
    if (name.size() > 12) {
        m_error |= kBadPath;
        return false;
    }
    return CheckName(name);
}

// Starts from the root on each call, so paths are absolute. A failure on the way leaves the
// current folder wherever the walk stopped; later path calls are unaffected because they return to
// the root first.
bool VFDImage::SetCurrentDir(const std::wstring& folder)
{
    if (!m_open) {
        m_error |= kNotOpen;
        return false;
    }
    if (!m_fat.OpenDirectory(nullptr)) {
        m_error |= kLayer;
        return false;
    }
    if (folder.empty() || folder.front() != L'\\') {
        m_error |= kBadPath;
        return false;
    }
    if (folder == L"\\")
        return true;
    if (folder.back() == L'\\') {
        m_error |= kBadPath;
        return false;
    }
    std::size_t start = 1;
    // For "\A\BC" the first pass takes "A" and sets start to 3, the second takes "BC" and sets it
    // to 6, past the size of 5. Two backslashes in a row give an empty part, which is refused.
    while (start <= folder.size()) {
        std::size_t end = folder.find(L'\\', start);
        if (end == std::wstring::npos)
            end = folder.size();
        std::wstring part = folder.substr(start, end - start);
        if (part.size() > 12 || part.empty()) {
            m_error |= kBadPath;
            return false;
        }
        if (!CheckName(part))
            return false;
        if (!m_fat.OpenDirectory(Utf16ToUtf8(part).c_str())) {
            m_error |= kLayer;
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool VFDImage::Enter(const std::wstring& imagePath, std::string& name)
{
    std::wstring wideName, folder;
    if (!SplitNameAndPath(imagePath, wideName, folder) || !SetCurrentDir(folder))
        return false;
    name = Utf16ToUtf8(wideName);
    return true;
}

// Expects host to stand at its start with size bytes to read, and tells the layer the size before
// sending data. A file of 1300 bytes goes out as 512, 512 and 276 bytes, the last followed by 236
// zeros. A short read counts as a host error, and the image file is closed on each way out once it
// was opened.
bool VFDImage::WriteInto(std::FILE* host, const std::string& name, std::uint32_t size)
{
    if (!m_fat.OpenFileWrite(name.c_str(), size)) {
        m_error |= kLayer;
        return false;
    }
    std::uint32_t left = size;
    while (left > 0) {
        // Zero first: the tail of the last sector must not carry earlier bytes.
        std::memset(m_buffer, 0, sizeof m_buffer);
        const std::size_t want = std::min<std::uint32_t>(left, 512);
        const std::size_t got = std::fread(m_buffer, 1, want, host);
        if (got != want) {
            m_fat.CloseFile();
            m_error |= kHostFile;
            return false;
        }
        if (!m_fat.WriteFileSector(m_buffer)) {
            m_fat.CloseFile();
            m_error |= kLayer;
            return false;
        }
        left -= static_cast<std::uint32_t>(got);
    }
    m_fat.CloseFile();
    return true;
}

bool VFDImage::PutFile(const std::wstring& hostPath, const std::wstring& imagePath, bool replace)
{
    if (!m_open) {
        m_error |= kNotOpen;
        return false;
    }
    if (hostPath.empty() || imagePath.empty()) {
        m_error |= kMissingArgument;
        return false;
    }
    std::string name;
    if (!Enter(imagePath, name))
        return false;
    // Read-only access is all a copy needs; a source that cannot be opened is reported.
    std::FILE* host = wfopen(hostPath.c_str(), L"rb");
    if (host == nullptr) {
        m_error |= kHostFile;
        return false;
    }
    long length = -1;
    if (std::fseek(host, 0, SEEK_END) == 0)
        length = std::ftell(host);
    if (length < 0 || std::fseek(host, 0, SEEK_SET) != 0 || static_cast<unsigned long>(length) > kMaxFileBytes) {
        std::fclose(host);
        m_error |= length < 0 ? kHostFile : kNoSpace;
        return false;
    }
    const auto size = static_cast<std::uint32_t>(length);

    std::uint32_t existingSize = 0;
    // Without replace no lookup is made, and an existing name is left for the layer to judge. The
    // lookup can leave a file open for reading, so it is closed before writing starts.
    const bool exists = replace && m_fat.OpenFileRead(name.c_str(), existingSize);
    m_fat.CloseFile();
    bool ok = false;
    if (!exists) {
        ok = WriteInto(host, name, size);
    } else {
        // The new file is written whole under a staging name; only then does the old go.
        m_fat.DeleteFile(kStagingName);
        // The old file still occupies its clusters at this point, so a replace needs free space
        // for the whole new file even when the old one is larger.
        ok = WriteInto(host, kStagingName, size);
        if (ok && !(m_fat.DeleteFile(name.c_str()) && m_fat.RenameFile(kStagingName, name.c_str()))) {
            m_error |= kLayer;
            ok = false;
        }
        if (!ok)
            m_fat.DeleteFile(kStagingName);
    }
    if (std::fclose(host) != 0) {
        m_error |= kHostFile;
        ok = false;
    }
    return ok;
}

// Collects the file in memory and touches the host file only after the last sector was read. Error
// bits can combine: a malformed path gives kBadPath with kLayer, a folder that cannot be entered
// adds kNotFound. The unnamed flag has no effect.
bool VFDImage::GetFile(const std::wstring& imagePath, const std::wstring& hostPath, bool)
{
    if (!m_open) {
        m_error |= kNotOpen;
        return false;
    }
    if (hostPath.empty() || imagePath.empty()) {
        m_error |= kMissingArgument;
        return false;
    }
    std::wstring wideName, folder;
    if (!SplitNameAndPath(imagePath, wideName, folder)) {
        m_error |= kLayer;
        return false;
    }
    if (!SetCurrentDir(folder)) {
        m_error |= kNotFound;
        return false;
    }
    const std::string name = Utf16ToUtf8(wideName);
    std::uint32_t size = 0;
    if (!m_fat.OpenFileRead(name.c_str(), size)) {
        m_error |= kNotFound;
        return false;
    }
    if (size > kMaxFileBytes) {
        m_fat.CloseFile();
        m_error |= kLayer;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(size);
    for (std::uint32_t done = 0; done < size; done += 512) {
        if (!m_fat.ReadFileSector(m_buffer)) {
            m_fat.CloseFile();
            m_error |= kLayer;
            return false;
        }
        // Sectors are read whole but the last is cut to size: for 1300 bytes the third pass has
        // done = 1024 and takes 276.
        const std::uint32_t take = std::min<std::uint32_t>(512, size - done);
        bytes.insert(bytes.end(), m_buffer, m_buffer + take);
    }
    m_fat.CloseFile();
    QorPlatform::Foundation::SaveTransaction save;
    if (!save.Stage(WidePathToUtf8(hostPath.c_str()), bytes) || !save.Commit()) {
        m_error |= kHostFile;
        return false;
    }
    return true;
}

// Enter makes the parent folder current before op runs, so op needs only the checked leaf name. A
// false result from op becomes kLayer.
template <class Op>
bool VFDImage::OnPath(const std::wstring& imagePath, Op op)
{
    if (!m_open) {
        m_error |= kNotOpen;
        return false;
    }
    if (imagePath.empty()) {
        m_error |= kMissingArgument;
        return false;
    }
    std::string name;
    if (!Enter(imagePath, name))
        return false;
    if (!op(name.c_str())) {
        m_error |= kLayer;
        return false;
    }
    return true;
}

bool VFDImage::DelFile(const std::wstring& imagePath)
{
    return OnPath(imagePath, [this](const char* name) { return m_fat.DeleteFile(name); });
}

bool VFDImage::MakeDir(const std::wstring& imagePath)
{
    return OnPath(imagePath, [this](const char* name) { return m_fat.MakeDirectory(name); });
}

bool VFDImage::DelDir(const std::wstring& imagePath)
{
    return OnPath(imagePath, [this](const char* name) { return m_fat.DeleteDirectory(name); });
}

// Turns 11 space-padded bytes into two terminated strings: "ROSES   DST" gives "ROSES" and "DST".
// A name of 11 spaces ends a listing: the result is false, with no error bit set.
bool VFDImage::Fill(const tDIRENTRY& raw, tFILEENTRY& entry)
{
    bool allSpaces = true;
    for (int i = 0; i < 11; ++i)
        allSpaces = allSpaces && raw.bytes[i] == ' ';
    if (allSpaces)
        return false;
    entry = tFILEENTRY();
    // Names are single bytes in the image; each byte is one character.
    for (int i = 0; i < 8 && raw.bytes[i] != ' '; ++i)
        entry.base[i] = static_cast<wchar_t>(raw.bytes[i]);
    for (int i = 0; i < 3 && raw.bytes[8 + i] != ' '; ++i)
        entry.extension[i] = static_cast<wchar_t>(raw.bytes[8 + i]);
    entry.attributes = raw.Attributes();
    entry.size = raw.Size();
    return true;
}

// False means either the end of the listing or a failure; callers tell them apart with
// GetLastError. The position is kept in m_fat, not here, so an image runs one listing at a time.
bool VFDImage::FindFirstDirEntry(const std::wstring& folder, tFILEENTRY& entry)
{
    if (!m_open) {
        m_error |= kNotOpen;
        return false;
    }
    if (!SetCurrentDir(folder))
        return false;
    tDIRENTRY raw;
    if (!m_fat.FindFirstDirEntry(raw)) {
        m_error |= kLayer;
        return false;
    }
    return Fill(raw, entry);
}

bool VFDImage::FindNextDirEntry(tFILEENTRY& entry)
{
    if (!m_open) {
        m_error |= kNotOpen;
        return false;
    }
    tDIRENTRY raw;
    if (!m_fat.FindNextDirEntry(raw)) {
        m_error |= kLayer;
        return false;
    }
    return Fill(raw, entry);
}

std::uint32_t VFDImage::DrvSpace()
{
    if (!m_open) {
        m_error |= kNotOpen;
        return 0;
    }
    bool ok = false;
    const std::uint32_t free = m_fat.FreeSpace(&ok);
    if (!ok) {
        m_error |= kLayer;
        return 0;
    }
    // A full image also returns 0, but with kNoSpace, which sets it apart from kLayer and
    // kNotOpen.
    if (free == 0)
        m_error |= kNoSpace;
    return free;
}

std::uint32_t VFDImage::GetLastError(tERROR* details)
{
    const std::uint32_t value = m_error;
    m_error = 0;
    if (details != nullptr)
        m_fat.GetAndResetStatus(details->status, details->imageError, details->failedFunctions);
    return value;
}

// The list is cleared only here; DoSearch called on its own appends to what is already there.
bool CVFDDir::Dir(const std::wstring& hostPath)
{
    if (!CDMVHelpers::FileExists(hostPath))
        return false;
    m_path = hostPath;
    m_list.clear();
    return DoSearch();
}

bool CVFDDir::DoSearch()
{
    VFDImage image;
    if (!image.OpenVFD(m_path))
        return false;
    m_depth = 0;
    m_folders = 0;
    const bool ok = DoSearchInternal(image, L"\\");
    image.CloseVFD();
    return ok;
}

// Takes folder without a trailing backslash, since SetCurrentDir refuses one except for the root.
// The extra 1 in the folder limit is for the root, which is counted too.
bool CVFDDir::DoSearchInternal(VFDImage& image, const std::wstring& folder)
{
    // Every folder takes a cluster, so a walk that meets more folders than clusters or
    // goes deeper than a path can be long is following a cycle in a damaged image.
    if (++m_folders > Fat12Layout::kClusterCount + 1 || m_depth > 50)
        return false;
    std::vector<std::wstring> folders, files;
    tFILEENTRY entry;
    // The listing is read to its end before a subfolder is entered, because the recursion lists
    // through the same image and would move its position.
    for (bool more = image.FindFirstDirEntry(folder, entry); more; more = image.FindNextDirEntry(entry)) {
        std::wstring path = folder;
        if (path.back() != L'\\')
            path.push_back(L'\\');
        path += entry.base;
        if (entry.extension[0] != 0) {
            path.push_back(L'.');
            path += entry.extension;
        }
        // Names starting with a dot include the "." and ".." links, which would lead the walk back
        // into itself. Attribute bit 0x10 marks a folder.
        if (entry.base[0] == L'.' || entry.base[0] == 0)
            continue;
        ((entry.attributes & 0x10) ? folders : files).push_back(path);
    }
    // The loop stops on false for both the end and a failure; these bits reveal a failure, and
    // fetching them clears them for the next folder.
    if (image.GetLastError(nullptr) & (VFDImage::kLayer | VFDImage::kBadPath | VFDImage::kBadCharacter))
        return false;
    for (auto& sub : folders) {
        ++m_depth;
        const bool ok = DoSearchInternal(image, sub);
        --m_depth;
        if (!ok)
            return false;
        // Added after the recursion, which needs the path without it; in the list it tells folders
        // from files.
        sub.push_back(L'\\');
    }
    // Subfolders have already added their entries, so a root with A.DST and a folder F holding
    // B.DST lists "\F\B.DST", "\A.DST" and then "\F\" itself.
    m_list.insert(m_list.end(), files.begin(), files.end());
    m_list.insert(m_list.end(), folders.begin(), folders.end());
    return true;
}

} // namespace QorSoftware::AtelierI
