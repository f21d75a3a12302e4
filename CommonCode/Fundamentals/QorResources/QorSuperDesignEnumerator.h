#pragma once
// The super designs the suite ships: "superDesign" resource items in collection
// folders below the system super-design root, listed or searched by words.
#include "Fundamentals/Optional.h"
#include "Fundamentals/QorResources/EnumeratorSupport.h"
#include "Fundamentals/QorResources/SuperDesignProperties.h"

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QorSoftware {

class CQorSuperDesignEnumerator {
public:
    struct EnumInfo {
        std::wstring path;
        std::wstring name;
        bool isEmpty = true;
    };

    // One record is reused for all calls of an enumeration or search.
    struct EnumSuperDesignInfo {
        std::wstring category;
        std::wstring nameOfSet;
        std::wstring name;
        std::wstring uuid;
        std::wstring path;
        // Design indices (design number - 1) that matched a search.
        std::set<uint32_t> restrictedItems;
        std::map<uint32_t, std::string> designNames;
        std::map<uint32_t, uint32_t> heights;
        std::vector<std::wstring> variations;
    };

    using FolderCallback = std::function<bool(const EnumInfo&)>;
    using SuperDesignCallback = std::function<bool(const EnumSuperDesignInfo&)>;

    // The language is lower-cased; empty means "en".
    explicit CQorSuperDesignEnumerator(const std::string& language);

    static void EnumerateFolders(const FolderCallback& callback);
    // All collections, or only the one of that folder name. A descriptor that cannot
    // be read is skipped.
    void EnumerateSuperDesigns(const SuperDesignCallback& callback,
                               const QorSoftware::optional<std::wstring>& collection = {}) const;
    // Every super design with a match is reported; the callback's result is not used.
    void SearchSuperDesigns(const SuperDesignCallback& callback, const std::wstring& text) const;

private:
    std::string m_language;
};

namespace QorResources {

using SuperDesignHitCallback =
    std::function<void(const std::shared_ptr<IItem>& item, const SuperDesignProperties& properties,
                       const std::set<uint32_t>& designIndices, const std::vector<uint32_t>& styleIndices)>;

// Words split at commas, semicolons and blanks; a lone "&" asks for all words (else
// any word) to begin a word of a design's texts.
void SuperDesignSearch(const std::string& text, const std::string& language,
                       const std::vector<std::shared_ptr<IItem>>& items, const SuperDesignHitCallback& callback);

// Whether some search word begins a word of the text (case ignored, or as typed);
// the indices of the words found are added to matched.
bool StringMatch(const std::string& text, const std::vector<std::wstring>& lowerWords,
                 const std::vector<std::wstring>& typedWords, bool allWords, std::set<uint32_t>& matched);

} // namespace QorResources

} // namespace QorSoftware
