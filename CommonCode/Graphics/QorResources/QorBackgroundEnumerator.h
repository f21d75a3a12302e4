#pragma once
// Background pictures (fabrics, garments, quilt blocks) kept as resource items in a
// folder tree that exists under the system root and again under the user root; the
// two trees are presented as one.
#include "Fundamentals/QorResources/QorResourceItem.h"

#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Graphics {
class CColourMap32bit;
}

namespace QorSoftware {

class CQorBackgroundEnumerator {
public:
    enum KnownFolders : int32_t {
        Backgrounds = 0,
        Fabrics = 1,
        Garments = 2,
        QuiltBlocks = 3,
    };

    struct BkgndFolder {
        // Relative to a root, starting with the separator; empty for the root.
        std::wstring relativePath;
        std::wstring name;
        bool inSystem = false;
        bool inUser = false;

        // The full path of the system or user copy, empty when that copy does not exist.
        std::wstring GetFullPath(bool system) const;
    };
    using FolderPtr = std::shared_ptr<BkgndFolder>;

    // Runs MakeEssentialFolders.
    CQorBackgroundEnumerator();

    // Creates the user root and the user's own folder of each kind.
    static bool MakeEssentialFolders();
    static FolderPtr GetRootFolder(KnownFolders kind);
    // System and user sub-folders merged by relative path, in natural order of names.
    static std::vector<FolderPtr> GetSubFolders(const FolderPtr& folder);
    static std::wstring GetMyFolderForType(KnownFolders kind);
    // The user copy is searched first, then the system copy.
    static std::unique_ptr<QorResources::IItem> FindItemByUUIDAndType(const std::wstring& uuid, KnownFolders kind);
    // Writes the picture (JPEG, made opaque), its alpha mask (PNG, when any pixel is
    // not opaque) and the descriptor into the folder, named after the id (a new UUID
    // when empty). On failure nothing written stays behind.
    static bool SaveBackground(const Graphics::CColourMap32bit& picture, float resolution, const std::wstring& folder,
                               const std::wstring& displayName, KnownFolders kind, std::string& id,
                               std::string& descriptorPath);
};

} // namespace QorSoftware
