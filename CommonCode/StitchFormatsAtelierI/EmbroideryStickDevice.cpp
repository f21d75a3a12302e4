/*
 * Moves embroidery designs between a USB stick that holds floppy images and ordinary folders in a
 * local working folder. Reading copies the images into one subfolder and unpacks them into
 * another; writing packs the unpacked folders into images and copies those to the stick last. The
 * working folder and the stick path are state shared by these operations, so both must be set
 * before a transfer or a single-disk write. Formatting builds a new set of images in a scratch
 * subfolder, and a single-disk write also updates the selection file inside the root image.
 * Results are StickResult codes, where zero means success.
 */
#include "StitchFormatsAtelierI/EmbroideryStickDevice.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/SaveTransaction.h"
#include "StitchFormatsAtelierI/DMVHelpers.h"
#include "StitchFormatsAtelierI/DMVObject.h"
#include "StitchFormatsAtelierI/FAT12/VFDImage.h"

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <cwctype>
#include <unistd.h>

namespace QorSoftware::AtelierI {

using namespace CDMVHelpers;

namespace {

constexpr std::size_t kIdentificationBytes = 73;
// The sum of the parts that WriteDiskSelectionFile appends: 73 identification bytes, 2 header
// bytes, 12 values, 13 zero bytes, 12 names of 384 bytes and 2 closing bytes, or 73 + 2 + 12 + 13
// + 4608 + 2.
constexpr std::size_t kSelectionFileBytes = 4710;

// One text for the whole process, built on first use and handed out by reference, so a change
// through SetIdentificationText reaches later reads and writes of selection files. It must stay
// exactly kIdentificationBytes long, because the reader compares that many bytes of it.
std::string& Identification()
{
    static std::string text = [] {
        std::string t = "QOR EMBROIDERY STICK DISK SELECTION";
        t.resize(kIdentificationBytes, ' ');
        return t;
    }();
    return text;
}

std::wstring Join(std::wstring folder, const std::wstring& name)
{
    PathAppend(folder, name);
    return folder;
}

// The closing separator matters to WriteFilesToVFD, which cuts this text off the front of each
// entry and would otherwise leave a separator at the start of the rest.
std::wstring Folder(std::wstring folder)
{
    AddBackslash(folder);
    return folder;
}

// The bits of an image's file system status that say its disk or directory is full.
constexpr std::uint32_t kImageFullBits = 0x80080000u;

std::wstring DiskName(int k)
{
    return FormatString(CDMVObject::m_szVirtualDiskNameFormat, k);
}

// A path from an image may only name things below the folder it is unpacked into:
// components of image names only, never "." or "..", never empty.
bool StaysInside(const std::wstring& imagePath)
{
    // Image paths start at the root, so one without a leading backslash is refused. For \A\..\B
    // the loop accepts A and then refuses the path at the two dots.
    if (imagePath.empty() || imagePath.front() != L'\\')
        return false;
    std::size_t start = 1;
    while (start < imagePath.size()) {
        std::size_t end = imagePath.find(L'\\', start);
        if (end == std::wstring::npos)
            end = imagePath.size();
        const std::wstring part = imagePath.substr(start, end - start);
        if (part.empty() || part == L"." || part == L"..")
            return false;
        // The allowed set leaves out the slash on purpose: ReadFilesFromVFD later turns
        // backslashes into slashes, so a slash inside a name would add a path level that was not
        // checked here.
        for (wchar_t c : part)
            if (!((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'.' || c == L'_'))
                return false;
        start = end + 1;
    }
    return true;
}

// Images keep upper-case names, and host file systems may tell case apart: a name is
// found in a folder in any letter case.
std::wstring FindInFolder(const std::wstring& folder, const std::wstring& name)
{
    CFileFind find;
    for (bool more = find.FindFile(Join(folder, L"*")); more; more = find.FindNextFile()) {
        const std::wstring candidate = find.GetFileName();
        // The lengths are compared first because std::equal reads as many characters from name as
        // candidate has.
        if (candidate.size() == name.size() &&
            std::equal(candidate.begin(), candidate.end(), name.begin(), [](wchar_t a, wchar_t b) { return std::towupper(a) == std::towupper(b); }))
            return find.GetFilePath();
    }
    // With no match the plain path comes back, so a missing file shows up when the caller tries to
    // open it.
    return Join(folder, name);
}

} // namespace

const std::string& CEmbroideryStickDevice::IdentificationText()
{
    return Identification();
}

// Cuts the text or pads it with spaces to 73, counted in UTF-8 bytes and not in characters.
// Selection files that start with a different text then fail the comparison in
// ReadDiskSelectionFile.
void CEmbroideryStickDevice::SetIdentificationText(const std::string& utf8)
{
    std::string text = utf8.substr(0, kIdentificationBytes);
    text.resize(kIdentificationBytes, ' ');
    Identification() = text;
}

// If no private folder can be made, m_tempFolder stays empty and the transfers answer
// StickNoWorkingFolder. m_ownedFolder is set only here, so a later SetTempLocalFolder changes
// where the work happens but not what the destructor deletes. Only pointers to the callbacks are
// kept, so the caller's functions must outlive the device.
CEmbroideryStickDevice::CEmbroideryStickDevice(const Callback* step, const Callback* addWork) : m_step(step), m_addWork(addWork)
{
    std::wstring folder;
    if (GetTempPathDirectory(folder) && SetTempLocalFolder(folder) == StickOk)
        m_ownedFolder = folder;
}

CEmbroideryStickDevice::~CEmbroideryStickDevice()
{
    if (!m_ownedFolder.empty())
        DeleteDirectory(m_ownedFolder);
}

void CEmbroideryStickDevice::Step(int amount) const
{
    // A null pointer and an empty std::function both mean that no progress is wanted; calling an
    // empty one would throw.
    if (m_step != nullptr && *m_step)
        (*m_step)(amount);
}

void CEmbroideryStickDevice::AddWork(int amount) const
{
    if (m_addWork != nullptr && *m_addWork)
        (*m_addWork)(amount);
}

bool CEmbroideryStickDevice::GetTempPathDirectory(std::wstring& path)
{
    std::wstring folder = MakeWorkingFolder();
    if (folder.empty() || !IsDirectory(folder))
        return false;
    // Assigned only on success, so after a false answer the caller's path is unchanged.
    path = folder;
    return true;
}

int CEmbroideryStickDevice::SetTempLocalFolder(const std::wstring& path)
{
    // A missing folder is refused before the assignment, so the previous working folder stays in
    // force.
    if (!IsDirectory(path))
        return StickFolderMissing;
    m_tempFolder = Folder(path);
    return StickOk;
}

int CEmbroideryStickDevice::GetUSBDeviceDriversLetter(std::vector<std::wstring>& sticks)
{
    // Lists USB mounts whether or not they hold images; FindEmbroideryStick does the narrower
    // search.
    sticks = GetRemovableMounts(UsbStick);
    return sticks.empty() ? StickNotFound : StickOk;
}

int CEmbroideryStickDevice::CheckForVFDFiles(const std::wstring& volume, bool fullCheck)
{
    // The root image alone marks an embroidery stick. The full check also asks for the design
    // images 0 to 11.
    if (!FileExists(Join(volume, CDMVObject::m_szVirtualDiskNameRoot)))
        return StickImagesMissing;
    if (fullCheck)
        for (int k = 0; k < kStickDesignDisks; ++k)
            if (!FileExists(Join(volume, DiskName(k))))
                return StickImagesMissing;
    return StickOk;
}

// Leaves m_stickPath filled only when exactly one mount qualifies. It is cleared at the start and
// again when a second stick turns up, so a later transfer cannot run on whichever stick happened
// to be listed first.
int CEmbroideryStickDevice::FindEmbroideryStick(bool fullCheck)
{
    m_stickPath.clear();
    bool found = false;
    for (const auto& stick : GetRemovableMounts(UsbStick)) {
        if (CheckForVFDFiles(stick, fullCheck) != StickOk)
            continue;
        if (found) {
            m_stickPath.clear();
            return StickSeveralSticks;
        }
        found = true;
        m_stickPath = stick;
    }
    return found ? StickOk : StickNotFound;
}

void CEmbroideryStickDevice::GetUSBPath(const std::wstring& folder, std::wstring& out)
{
    out = Folder(Join(folder, m_szTempUSBSubfolder));
}

void CEmbroideryStickDevice::GetUSBExtractedPath(const std::wstring& folder, std::wstring& out)
{
    out = Folder(Join(folder, m_szTempUSBFilesSubfolder));
}

int CEmbroideryStickDevice::MakeEmptyFolder(const std::wstring& folder)
{
    CDirList list(folder.c_str());
    // The folder itself is the last entry of the list, so the loop stops one short and only its
    // content goes. Entries that end in a slash are folders. The first failed deletion ends the
    // loop and leaves the remaining entries in place.
    for (std::size_t i = 0; i + 1 < list.m_FileList.size(); ++i) {
        const std::wstring& entry = list.m_FileList[i];
        const int result = (!entry.empty() && entry.back() == L'/') ? DeleteDirectory(entry) : DeleteFile(entry);
        if (result == -1)
            return StickFileAccessFailed;
    }
    return StickOk;
}

// The root image is required, while a missing design image is passed over. With countEntries, each
// listed entry adds one unit of work, which matches the Step(1) that ReadFilesFromVFD makes for an
// entry it unpacks.
int CEmbroideryStickDevice::CopyAllVirtualFiles(const std::wstring& source, const std::wstring& destination, bool countEntries)
{
    MakeDirectory(destination);
    if (!IsDirectory(destination) || !IsDirectory(source))
        return StickFolderMissing;
    const std::wstring root = Join(source, CDMVObject::m_szVirtualDiskNameRoot);
    if (!FileExists(root))
        return StickImagesMissing;
    const std::wstring rootCopy = Join(destination, CDMVObject::m_szVirtualDiskNameRoot);
    if (!CopyFile(root.c_str(), rootCopy.c_str(), false))
        return StickFileAccessFailed;
    // 180 is twelve design disks at 15 steps each.
    AddWork(180);
    if (countEntries) {
        CVFDDir dir;
        if (dir.Dir(rootCopy))
            AddWork(static_cast<int>(dir.m_list.size()));
    }
    for (int k = 0; k < kStickDesignDisks; ++k) {
        const std::wstring from = Join(source, DiskName(k));
        if (FileExists(from)) {
            const std::wstring to = Join(destination, DiskName(k));
            if (!CopyFile(from.c_str(), to.c_str(), false))
                return StickFileAccessFailed;
            if (countEntries) {
                CVFDDir dir;
                if (dir.Dir(to))
                    AddWork(static_cast<int>(dir.m_list.size()));
            }
        }
        // Stepped for a missing image too, or the 180 announced above would not be reached.
        Step(15);
    }
    return StickOk;
}

int CEmbroideryStickDevice::ReadFilesFromVFD(const std::wstring& image, const std::wstring& folder)
{
    MakeDirectory(folder);
    if (!IsDirectory(folder) || !FileExists(image))
        return StickFolderMissing;
    CVFDDir dir;
    const bool listed = dir.Dir(image);
    VFDImage vfd;
    if (!vfd.OpenVFD(image))
        return StickFileAccessFailed;
    // An image whose folders cannot all be walked is damaged: nothing of it is trusted.
    int result = listed ? StickOk : StickImageEntryFailed;
    // The list is walked from its back, and the order matters: a folder must exist before files
    // can be written into it. Failures leave the loop through result or break instead of a return,
    // so that CloseVFD is still reached.
    for (auto it = dir.m_list.rbegin(); result == StickOk && it != dir.m_list.rend(); ++it) {
        std::wstring entry = *it;
        const bool isFolder = !entry.empty() && entry.back() == L'\\';
        if (isFolder)
            entry.pop_back();
        if (!StaysInside(entry)) {
            result = StickImageEntryFailed;
            break;
        }
        std::wstring host = Join(folder, entry);
        // Image paths separate with backslashes and the host with slashes, so \A\B.SHV ends up as
        // A/B.SHV below the folder.
        findAndReplace(host, L"\\", L"/");
        if (isFolder) {
            MakeDirectory(host);
            Step(1);
            if (!IsDirectory(host))
                result = StickFileAccessFailed;
        } else {
            const bool ok = vfd.GetFile(entry, host);
            Step(1);
            if (!ok || !FileExists(host))
                result = StickImageEntryFailed;
        }
    }
    vfd.CloseVFD();
    return result;
}

int CEmbroideryStickDevice::WriteFilesToVFD(const std::wstring& folder, const std::wstring& image)
{
    if (!IsDirectory(folder))
        return StickFolderMissing;
    VFDImage vfd;
    if (!vfd.OpenNewVFD(image))
        return StickFileAccessFailed;
    // The root gets the same slashes as the listed entries because it is compared with them as
    // plain text below.
    std::wstring root = Folder(folder);
    findAndReplace(root, L"\\", L"/");
    CDirList list(root.c_str());
    int result = StickOk;
    // The index is tested and then lowered, so a list of three is visited as 2, 1, 0 and an empty
    // list not at all. Going backwards matters because a folder has to be made in the image before
    // files are put into it.
    for (std::size_t i = list.m_FileList.size(); result == StickOk && i-- > 0;) {
        const std::wstring& entry = list.m_FileList[i];
        if (i + 1 == list.m_FileList.size())
            continue; // the folder itself
        if (entry.compare(0, root.size(), root) != 0) {
            result = StickImageEntryFailed;
            break;
        }
        // With the root /tmp/w/ the entry /tmp/w/A/B.SHV becomes \A/B.SHV here and \A\B.SHV once
        // the slashes are replaced. A closing slash marks a folder and is removed before MakeDir.
        std::wstring inImage = L"\\" + entry.substr(root.size());
        bool ok = true;
        if (!inImage.empty() && inImage.back() == L'/') {
            inImage.pop_back();
            findAndReplace(inImage, L"/", L"\\");
            ok = vfd.MakeDir(inImage);
        } else if (FileExists(entry)) {
            findAndReplace(inImage, L"/", L"\\");
            ok = vfd.PutFile(entry, inImage, true);
        }
        Step(1);
        if (!ok) {
            // Fetched straight after the failed call, while the image is still open. Both full
            // bits must be set: a status of 0x80080005 counts as full, 0x80000005 as a failed
            // entry.
            tERROR details;
            vfd.GetLastError(&details);
            result = (details.status & kImageFullBits) == kImageFullBits ? StickImageFull : StickImageEntryFailed;
        }
    }
    // A failed close turns success into an error but does not hide an error found earlier.
    if (!vfd.CloseVFD() && result == StickOk)
        result = StickFileAccessFailed;
    return result;
}

int CEmbroideryStickDevice::ReadAllFilesFromVFDs(const std::wstring& images, const std::wstring& unpack)
{
    MakeDirectory(unpack);
    if (!IsDirectory(unpack) || !IsDirectory(images))
        return StickFolderMissing;
    if (!FileExists(Join(images, CDMVObject::m_szVirtualDiskNameRoot)))
        return StickImagesMissing;
    int result = ReadFilesFromVFD(Join(images, CDMVObject::m_szVirtualDiskNameRoot), Folder(Join(unpack, CDMVObject::m_szVirtualDiskNameRoot)));
    // Image k is unpacked into the folder named for disk k + 1, so image 0 lands in folder 1 and
    // image 11 in folder 12. WriteAllFilesToVFDs reverses this shift, and the two must change
    // together. The root image keeps its own name as its folder name.
    for (int k = 0; result == StickOk && k < kStickDesignDisks; ++k) {
        const std::wstring image = Join(images, DiskName(k));
        if (FileExists(image))
            result = ReadFilesFromVFD(image, Folder(Join(unpack, DiskName(k + 1))));
    }
    return result;
}

int CEmbroideryStickDevice::WriteAllFilesToVFDs(const std::wstring& unpack, const std::wstring& images)
{
    MakeDirectory(images);
    const std::wstring rootFolder = Folder(Join(unpack, CDMVObject::m_szVirtualDiskNameRoot));
    if (!IsDirectory(images) || !IsDirectory(unpack) || !IsDirectory(rootFolder))
        return StickFolderMissing;
    int result = WriteFilesToVFD(rootFolder, Join(images, CDMVObject::m_szVirtualDiskNameRoot));
    for (int n = 1; result == StickOk && n <= kStickDesignDisks; ++n) {
        const std::wstring folder = Folder(Join(unpack, DiskName(n)));
        // A design folder that does not exist yields no image and no error; only the root folder
        // is required.
        if (!IsDirectory(folder))
            continue;
        result = WriteFilesToVFD(folder, Join(images, DiskName(n - 1)));
        // Adds the zero-based disk number to the code: folder 4 holds image 3, so a full image
        // there answers 17 + 3 = 20. Other codes pass through unchanged.
        if (result == StickImageFull)
            result = StickImageFull + (n - 1);
    }
    return result;
}

int CEmbroideryStickDevice::ReadFromUSBToLocalFolder(const std::wstring* stick)
{
    // A stick given here replaces the remembered one and stays in force for later calls, even if
    // this call fails.
    if (stick != nullptr)
        m_stickPath = *stick;
    if (m_tempFolder.empty())
        return StickNoWorkingFolder;
    if (m_stickPath.empty())
        return StickNoStickPath;
    // Empties the whole working folder, also one set by the caller, so that files from an earlier
    // read do not mix with the new ones.
    int result = MakeEmptyFolder(m_tempFolder);
    std::wstring usb, extracted;
    GetUSBPath(m_tempFolder, usb);
    GetUSBExtractedPath(m_tempFolder, extracted);
    if (result == StickOk)
        result = CopyAllVirtualFiles(m_stickPath, usb, true);
    if (result == StickOk)
        result = ReadAllFilesFromVFDs(usb, extracted);
    return result;
}

int CEmbroideryStickDevice::WriteToUSBFromLocalFolder(const std::wstring* stick)
{
    if (stick != nullptr)
        m_stickPath = *stick;
    if (m_tempFolder.empty())
        return StickNoWorkingFolder;
    if (m_stickPath.empty())
        return StickNoStickPath;
    std::wstring usb, extracted;
    GetUSBPath(m_tempFolder, usb);
    GetUSBExtractedPath(m_tempFolder, extracted);
    // Only the image subfolder is emptied, since the extracted folder is the source here. The
    // images are packed locally before the stick is written to, so a packing failure leaves the
    // stick as it was.
    int result = MakeEmptyFolder(usb);
    if (result == StickOk)
        result = WriteAllFilesToVFDs(extracted, usb);
    if (result == StickOk)
        result = CopyAllVirtualFiles(usb, m_stickPath, false);
    return result;
}

void CEmbroideryStickDevice::ClearDiskSelectionInfo(DiskSelectionInfo& info)
{
    for (auto& disk : info.disks)
        disk = DiskSelectionInfo::Entry();
}

int CEmbroideryStickDevice::WriteDiskSelectionFile(const std::wstring& path, const DiskSelectionInfo& info)
{
    std::string bytes = Identification();
    // Byte 73 is 1, byte 74 is the number of disks, 12, and the values fill bytes 75 to 86. The 13
    // zero bytes then bring the first name to offset 100, where the reader looks for it.
    bytes.push_back('\x01');
    bytes.push_back('\x0C');
    // Only the low byte is kept: the default 255 is stored as FF, while 256 would be stored as 0.
    for (const auto& disk : info.disks)
        bytes.push_back(static_cast<char>(disk.value & 0xFF));
    bytes.append(13, '\0');
    for (const auto& disk : info.disks) {
        // Each name takes 24 bytes and is repeated 16 times, which makes 384 bytes a disk. A name
        // that fills all 24 bytes has no closing zero, which the reader allows for.
        std::string slot = CutUtf8(Utf16ToUtf8(disk.name), 24);
        slot.resize(24, '\0');
        for (int i = 0; i < 16; ++i)
            bytes += slot;
    }
    bytes.push_back('\x07');
    bytes.push_back('\xD3');
    QorPlatform::Foundation::SaveTransaction save;
    if (!save.Stage(WidePathToUtf8(path.c_str()), bytes) || !save.Commit())
        return StickFileAccessFailed;
    return StickOk;
}

int CEmbroideryStickDevice::ReadDiskSelectionFile(const std::wstring& path, DiskSelectionInfo& info)
{
    // Cleared before anything can fail, so after an error the caller holds empty names and the
    // value 255 instead of old entries.
    ClearDiskSelectionInfo(info);
    std::FILE* file = wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return StickFileAccessFailed;
    std::uint8_t bytes[kSelectionFileBytes] = {};
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
    std::fclose(file);
    const std::string& id = Identification();
    if (got < kIdentificationBytes || std::memcmp(bytes, id.data(), kIdentificationBytes) != 0)
        return StickBadSelectionFile;
    // A file cut short keeps the entries it holds; the rest stay cleared.
    const std::size_t count = std::min<std::size_t>(got > 74 ? bytes[74] : 0, std::size_t(kStickDesignDisks));
    // The count from the file is capped at twelve, which keeps k inside info.disks. Values are
    // read as signed bytes, so a stored FF comes back as -1, not as the default 255; writing -1
    // stores FF again.
    for (std::size_t k = 0; k < count && 75 + k < got; ++k)
        info.disks[k].value = static_cast<std::int8_t>(bytes[75 + k]);
    for (std::size_t k = 0; k < count; ++k) {
        // Only the first of a name's 16 copies is read. For k = 2 it starts at 100 + 768 = 868, so
        // the file must hold at least 892 bytes.
        const std::size_t at = 100 + 384 * k;
        if (at + 24 > got)
            break;
        std::string name(reinterpret_cast<const char*>(bytes + at), 24);
        // Cuts the name at its first zero byte. The string's own terminator stops strlen when all
        // 24 bytes are used.
        name.resize(std::strlen(name.c_str()));
        // Names are written as UTF-8 and so read as UTF-8.
        info.disks[k].name = makeWString(name);
    }
    return StickOk;
}

void CEmbroideryStickDevice::DataToString(std::wstring& out, const std::uint8_t* bytes, std::size_t count)
{
    // Widens byte by byte without decoding: E9 becomes U+00E9, and zero bytes are kept.
    out.assign(count, L'\0');
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<wchar_t>(bytes[i]);
}

// Replaces one design image, counted from 0, and its entry in the selection file; the other eleven
// entries are carried over. The stick path must come from FindEmbroideryStick or an earlier
// transfer.
int CEmbroideryStickDevice::WriteDisk(const std::wstring& source, unsigned index, const std::wstring& name, int value, bool overwrite)
{
    if (index >= unsigned(kStickDesignDisks))
        return StickBadTarget;
    if (m_tempFolder.empty())
        return StickNoWorkingFolder;
    if (m_stickPath.empty())
        return StickNoStickPath;
    const std::wstring scratch = Folder(Join(m_tempFolder, m_szTempUSBFormatFilesSubfolder));
    MakeDirectory(scratch);
    // StickOk is zero, so this form returns on every other code.
    if (int r = MakeEmptyFolder(scratch))
        return r;
    const std::wstring rootImage = Join(scratch, CDMVObject::m_szVirtualDiskNameRoot);
    if (!CopyFile(Join(m_stickPath, CDMVObject::m_szVirtualDiskNameRoot).c_str(), rootImage.c_str(), false))
        return StickFileAccessFailed;
    const std::wstring rootFolder = Folder(rootImage + L"DIR");
    MakeDirectory(rootFolder);
    if (int r = ReadFilesFromVFD(rootImage, rootFolder))
        return r;
    const std::wstring disk = DiskName(static_cast<int>(index));
    const std::wstring onStick = Join(m_stickPath, disk);
    const std::wstring local = Join(scratch, disk);
    // Without overwrite, the disk is refused only if its image lists a file with the extension shv
    // in any letter case. An existing image that lists none is replaced without asking. The
    // listing is taken from a local copy.
    if (!overwrite && PathAccess(onStick, 0) == 0) {
        if (!CopyFile(onStick.c_str(), local.c_str(), false))
            return StickFileAccessFailed;
        CVFDDir dir;
        dir.Dir(local);
        for (const auto& entry : dir.m_list) {
            std::wstring ext = FindExtension(entry);
            for (auto& c : ext)
                c = static_cast<wchar_t>(std::towlower(c));
            if (ext == L"shv")
                return StickRefused;
        }
        DeleteFile(local);
    }
    DeleteFile(local);
    if (int r = WriteFilesToVFD(Folder(source), local))
        return r;
    const std::wstring selection = FindInFolder(rootFolder, CDMVObject::m_szVirtualSelectionFileName);
    DiskSelectionInfo info;
    if (int r = ReadDiskSelectionFile(selection, info))
        return r;
    info.disks[index].name = name;
    info.disks[index].value = value;
    if (int r = WriteDiskSelectionFile(selection, info))
        return r;
    if (int r = WriteFilesToVFD(rootFolder, rootImage))
        return r;
    // Both images are finished in the scratch folder by now, so a failure before this point leaves
    // the stick unchanged.
    if (!CopyFile(rootImage.c_str(), Join(m_stickPath, CDMVObject::m_szVirtualDiskNameRoot).c_str(), false))
        return StickFileAccessFailed;
    if (!CopyFile(local.c_str(), onStick.c_str(), false))
        return StickFileAccessFailed;
    return StickOk;
}

int CEmbroideryStickDevice::DeleteAllVFDFiles(const std::wstring& stick)
{
    std::vector<std::wstring> names{CDMVObject::m_szVirtualDiskNameRoot};
    for (int k = 0; k < kStickDesignDisks; ++k)
        names.push_back(DiskName(k));
    for (const auto& name : names) {
        const std::string path = HostPath(Join(stick, name));
        // A missing image is no error here, because the aim is that it is gone. EACCES is the one
        // failure that is reported.
        if (::unlink(path.c_str()) != 0 && errno == EACCES)
            return StickFileAccessFailed;
    }
    return StickOk;
}

int CEmbroideryStickDevice::FormatUSBStick(const std::wstring& stick, bool force)
{
    if (stick.empty())
        return StickBadTarget;
    if (m_tempFolder.empty())
        return StickNoWorkingFolder;
    if (PathAccess(m_tempFolder, 0) != 0)
        return StickFileAccessFailed;
    std::vector<std::wstring> sticks;
    // The list itself is not used further; it tells a machine with no USB stick at all from a path
    // that is not one.
    if (GetUSBDeviceDriversLetter(sticks) != StickOk)
        return StickNotFound;
    if (!IsUSBDrive(stick))
        return StickBadTarget;
    // The root image alone is enough for a refusal, even when the design images are missing.
    if (!force && CheckForVFDFiles(stick, false) == StickOk)
        return StickRefused;
    // The old images go before the space check, so the space they took counts as free. From here
    // on a failure leaves the stick without them.
    if (int r = DeleteAllVFDFiles(stick))
        return r;
    if (!CheckForDiskSpace(stick.c_str()))
        return StickNoSpace;
    const std::wstring scratch = Folder(Join(m_tempFolder, m_szTempUSBFormatFilesSubfolder));
    MakeDirectory(scratch);
    if (int r = MakeEmptyFolder(scratch))
        return r;
    // This folder lies inside the scratch folder but does not reach the stick, since
    // CopyAllVirtualFiles takes only files with the names of the images.
    const std::wstring rootContent = Folder(Join(scratch, L"TempVdFRDRI"));
    MakeDirectory(rootContent);
    if (int r = MakeEmptyFolder(rootContent))
        return r;
    DiskSelectionInfo info;
    ClearDiskSelectionInfo(info);
    if (int r = WriteDiskSelectionFile(Join(rootContent, CDMVObject::m_szVirtualSelectionFileName), info))
        return r;
    if (int r = WriteFilesToVFD(rootContent, Join(scratch, CDMVObject::m_szVirtualDiskNameRoot)))
        return r;
    for (int k = 0; k < kStickDesignDisks; ++k) {
        VFDImage vfd;
        // Opened and closed with nothing put in, which leaves an empty image for each design disk.
        if (!vfd.OpenNewVFD(Join(scratch, DiskName(k))) || !vfd.CloseVFD())
            return StickFileAccessFailed;
    }
    return CopyAllVirtualFiles(scratch, stick, true);
}

} // namespace QorSoftware::AtelierI
