/*
 * Finds, lists and saves background pictures kept in two folder trees, one of the system and one
 * of the user, whose roots come from the settings. GetSubFolders overlays the trees into one
 * listing and marks a folder with the sides it was found on; GetRootFolder and
 * FindItemByUUIDAndType build on that listing. SaveBackground writes a picture, an optional mask
 * and a descriptor under a common id, and gives the descriptor the type that the search filters
 * by. The settings lock is taken wherever a root is read.
 */
#include "Graphics/QorResources/QorBackgroundEnumerator.h"

#include "Fundamentals/QorResources/EnumeratorSupport.h"
#include "Fundamentals/QorResources/QorResourceWriter.h"
#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/Uuid.h"
#include "Graphics/ColourMap32bit.h"
#include "Graphics/OSX/ImageIO.h"

#include <algorithm>
#include <map>

namespace QorSoftware {

namespace bfs = boost::filesystem;
using QorResources::SettingsRoot;
using QorResources::ToFsPath;

namespace {

const char* const kSystemRootKey = "SysBackgroundRootFolder";
const char* const kUserRootKey = "UsrBackgroundRootFolder";
// What a transparent pixel of a saved background shows in its picture.
constexpr uint32_t kTransparentGrey = 0xFF606060u;

// What sets a kind apart: its folder below either root, the personal folder inside it on the user
// side, the type used for descriptors and searches, and the extension of the saved picture.
struct KindInfo {
    const wchar_t* folder;
    const wchar_t* myFolder;
    QorResources::KnownTypes type;
    const char* extension;
};

const KindInfo* Info(CQorBackgroundEnumerator::KnownFolders kind)
{
    static const KindInfo kinds[] = {
        {L"Fabrics", L"My Fabrics", QorResources::FabricBackground, ".ebkf"},
        {L"Garments", L"My Garments", QorResources::GarmentBackground, ".ebkg"},
        {L"QuiltBlocks", L"My Quilt Blocks", QorResources::QuiltBlockBackground, ".ebkg"},
    };
    // Row order is tied to the enumeration's numbers: kind 1 is the first row. Values outside 1 to
    // 3 give null, which callers have to check.
    if (kind < 1 || kind > 3)
        return nullptr;
    return &kinds[kind - 1];
}

std::wstring FromFsPath(const bfs::path& p)
{
    return Utf8ToUtf16(p.string());
}

// Adds the half before truncating: 2.5 gives 3, and -2.5 gives -3 because the sign is taken off
// first. Zero takes the second branch and gives 0.
int32_t RoundHalfAwayFromZero(float v)
{
    return v > 0.0f ? static_cast<int32_t>(v + 0.5f) : -static_cast<int32_t>(0.5f - v);
}

void RemoveQuietly(const bfs::path& p)
{
    boost::system::error_code ec;
    bfs::remove(p, ec);
}

} // namespace

std::wstring CQorBackgroundEnumerator::BkgndFolder::GetFullPath(bool system) const
{
    SettingsProvider::Singleton::Lock lock;
    // Empty for a side the folder was not found on. Otherwise root and relative path are joined
    // without adding a separator, which works because GetSubFolders cuts the relative path off
    // right behind the root.
    if (system ? !inSystem : !inUser)
        return {};
    return SettingsRoot(lock, system ? kSystemRootKey : kUserRootKey) + relativePath;
}

CQorBackgroundEnumerator::CQorBackgroundEnumerator()
{
    MakeEssentialFolders();
}

bool CQorBackgroundEnumerator::MakeEssentialFolders()
{
    // GetMyFolderForType takes this lock again while it is held here, so the lock has to allow
    // nesting on one thread.
    SettingsProvider::Singleton::Lock lock;
    if (QorResources::MakeUserRoot(SettingsRoot(lock, kUserRootKey)).empty())
        return false;
    bool ok = true;
    for (KnownFolders kind : {Fabrics, Garments, QuiltBlocks}) {
        const bfs::path mine = ToFsPath(GetMyFolderForType(kind));
        if (!bfs::is_directory(mine) && !bfs::create_directories(mine))
            ok = false;
    }
    return ok;
}

CQorBackgroundEnumerator::FolderPtr CQorBackgroundEnumerator::GetRootFolder(KnownFolders kind)
{
    // The empty relative path makes both full paths equal the roots. This folder is made up
    // without looking at the disk, whereas the kinds below are found by a scan, so a kind whose
    // folder exists on neither side gives null.
    auto root = std::make_shared<BkgndFolder>(BkgndFolder{L"", L"Backgrounds", true, true});
    if (kind == Backgrounds)
        return root;
    const KindInfo* info = Info(kind);
    if (!info)
        return nullptr;
    for (auto& folder : GetSubFolders(root))
        if (folder->name == info->folder)
            return folder;
    return nullptr;
}

// Lists the direct subfolders from both trees. The relative path is the merge key: with roots /s
// and /u, the folders /s/Fabrics and /u/Fabrics both become /Fabrics and share one entry carrying
// both flags.
std::vector<CQorBackgroundEnumerator::FolderPtr> CQorBackgroundEnumerator::GetSubFolders(const FolderPtr& folder)
{
    if (!folder)
        return {};
    SettingsProvider::Singleton::Lock lock;
    const std::wstring systemRoot = SettingsRoot(lock, kSystemRootKey);
    const std::wstring userRoot = SettingsRoot(lock, kUserRootKey);
    const bfs::path systemDir = ToFsPath(systemRoot + folder->relativePath);
    const bfs::path userDir = ToFsPath(userRoot + folder->relativePath);

    std::map<std::wstring, FolderPtr> merged;
    auto scan = [&](const bfs::path& dir, const std::wstring& root, bool system) {
        if (dir.empty() || !bfs::is_directory(dir))
            return;
        // Cut in UTF-8: the root may hold code points where the listing holds surrogate pairs.
        const size_t rootBytes = Utf16ToUtf8(root.c_str()).size();
        for (const auto& entry : bfs::directory_iterator(dir)) {
            if (!bfs::is_directory(entry.path()))
                continue;
            const std::string& full = entry.path().native();
            const std::wstring relative =
                full.size() > rootBytes ? Utf8ToUtf16(full.substr(rootBytes)) : std::wstring();
            // The lookup inserts a null pointer for a path not met before; the second tree finds
            // the entry of the first and just adds its flag.
            FolderPtr& f = merged[relative];
            if (!f)
                f = std::make_shared<BkgndFolder>(
                    BkgndFolder{relative, FromFsPath(entry.path().filename()), false, false});
            (system ? f->inSystem : f->inUser) = true;
        }
    };
    scan(systemDir, systemRoot, true);
    // When one directory serves as both, it is scanned once and its folders are marked as system
    // folders alone.
    if (userDir != systemDir)
        scan(userDir, userRoot, false);

    std::vector<std::pair<std::wstring, FolderPtr>> keyed;
    for (auto& [relative, f] : merged)
        keyed.emplace_back(AdjustedStringForNaturalSorting(f->name, 12), f);
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<FolderPtr> folders;
    for (auto& [key, f] : keyed)
        folders.push_back(std::move(f));
    return folders;
}

// Composes the path without checking that it exists; MakeEssentialFolders creates it. Empty for a
// kind without a row.
std::wstring CQorBackgroundEnumerator::GetMyFolderForType(KnownFolders kind)
{
    const KindInfo* info = Info(kind);
    if (!info)
        return {};
    SettingsProvider::Singleton::Lock lock;
    return FromFsPath(ToFsPath(SettingsRoot(lock, kUserRootKey)) / ToFsPath(info->folder) / ToFsPath(info->myFolder));
}

std::unique_ptr<QorResources::IItem> CQorBackgroundEnumerator::FindItemByUUIDAndType(const std::wstring& uuid,
                                                                                    KnownFolders kind)
{
    if (uuid.empty())
        return nullptr;
    const FolderPtr folder = GetRootFolder(kind);
    if (!folder)
        return nullptr;
    const KindInfo* info = Info(kind);
    const QorResources::KnownTypes type = info ? info->type : QorResources::Any;
    const std::string id = Utf16ToUtf8(uuid);
    const std::wstring userPath = folder->GetFullPath(false);
    const std::wstring systemPath = folder->GetFullPath(true);
    // The user's tree goes first, so a user item hides a system item with the same id and type.
    // Comparing the paths avoids searching one folder twice when both roots are the same.
    if (!userPath.empty() && userPath != systemPath)
        if (auto item = QorResources::FindItemWithUUIDAndType(userPath, id, type))
            return item;
    if (!systemPath.empty())
        return QorResources::FindItemWithUUIDAndType(systemPath, id, type);
    return nullptr;
}

// Writes the picture, then the mask if one is needed, then the descriptor that names them. When
// the mask or descriptor fails, the files written before it are removed, and id and descriptorPath
// change only on success. An empty id gets a new one; a given id is kept, so saving the same kind
// again with it uses the same file names.
bool CQorBackgroundEnumerator::SaveBackground(const Graphics::CColourMap32bit& picture, float resolution,
                                              const std::wstring& folder, const std::wstring& displayName,
                                              KnownFolders kind, std::string& id, std::string& descriptorPath)
{
    if (kind == Backgrounds)
        return false;
    const std::string useId = id.empty() ? UuidAsHexString(static_cast<EUUIDMethod>(0)) : id;

    const KindInfo* info = Info(kind);
    if (!info)
        return false;
    const auto size = picture.GetSize();
    const auto width = static_cast<uint32_t>(size.width);
    const auto height = static_cast<uint32_t>(size.height);
    const size_t count = size_t{width} * height;
    const uint32_t* source = picture.GetData();
    if (!source || size.width <= 0 || size.height <= 0)
        return false;

    // Transparent pixels are grey in the picture and their alpha is kept in a grey mask;
    // an opaque picture is written as it is, without a mask.
    bool anyTransparent = false;
    for (size_t i = 0; i < count && !anyTransparent; ++i)
        anyTransparent = (source[i] >> 24) < 255;
    Graphics::CColourMap32bit opaque;
    std::vector<uint8_t> mask;
    if (anyTransparent) {
        auto store = opaque.ImplData();
        store.width = width;
        store.height = height;
        store.pixels.resize(count);
        mask.resize(count);
        uint32_t* out = store.pixels.data();
        for (size_t i = 0; i < count; ++i) {
            const uint32_t p = source[i];
            const uint32_t alpha = p >> 24;
            // Partly transparent pixels go grey as well: 0x80112233 is written as 0xFF606060 with
            // 128 in the mask, while 0xFF112233 keeps its colour and gets 255.
            out[i] = alpha < 255 ? kTransparentGrey : p;
            mask[i] = static_cast<uint8_t>(alpha);
        }
    }

    Graphics::ImageIOParameters parameters;
    parameters.resolution = static_cast<float>(RoundHalfAwayFromZero(resolution));
    const bfs::path dir = ToFsPath(folder);
    const bfs::path pictureName = bfs::path(useId).replace_extension(info->extension);
    const bfs::path picturePath = dir / pictureName;
    // The file holds JPEG data whatever its extension, and JPEG carries no alpha, hence the
    // separate mask.
    if (!Graphics::SaveAsJpg(anyTransparent ? opaque : picture, picturePath.string(), parameters))
        return false;
    std::map<std::string, std::string> files{{"image", pictureName.string()}};

    bfs::path maskPath;
    if (anyTransparent) {
        const bfs::path maskName = bfs::path(useId).replace_extension(".ebkm");
        maskPath = dir / maskName;
        if (!Graphics::SaveGreyAsPng(mask.data(), width, height, maskPath.string(), parameters)) {
            RemoveQuietly(picturePath);
            return false;
        }
        files["mask"] = maskName.string();
    }

    const bfs::path descriptor = dir / bfs::path(useId).replace_extension(".qorres");
    if (!QorResources::MakeQorResourceFile(ExpandUtf8(descriptor.string()), Utf16ToUtf8(displayName), useId, info->type,
                                           files, {})) {
        if (!maskPath.empty())
            RemoveQuietly(maskPath);
        RemoveQuietly(picturePath);
        return false;
    }
    id = useId;
    descriptorPath = descriptor.string();
    return true;
}

} // namespace QorSoftware
