/*
 * Lists or searches the super designs below a root folder taken from the settings. Both ways
 * gather resource items of the one kind, extract their properties in the chosen language and copy
 * them into a single record that is passed to the callback. A caller must therefore copy what it
 * wants to keep before the callback returns. The search splits the typed text into words and tests
 * each style and design pair of an item against them, yielding a set of flat design indices.
 */
#include "Fundamentals/QorResources/QorSuperDesignEnumerator.h"

#include "Fundamentals/QorResources/ResourceSearch.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/Tokenize.h"

#include <algorithm>

namespace QorSoftware {

namespace bfs = boost::filesystem;
using QorResources::IItem;
using QorResources::SuperDesignProperties;

namespace {

const char* const kRootKey = "SysSuperDesignsRootFolder";
const char* const kWordDelimiters = ",; ";

// Overwrites the fields it covers but leaves category and restrictedItems to the caller. It throws
// when the item has no usable "superDesignFile"; the record is then partly updated, which does no
// harm because the next successful call sets these fields again.
void Fill(const IItem& item, const SuperDesignProperties& properties,
          CQorSuperDesignEnumerator::EnumSuperDesignInfo& record)
{
    record.nameOfSet = Utf8ToUtf16(properties.setName);
    record.name = record.nameOfSet;
    record.uuid = Utf8ToUtf16(item.GetUUID());
    record.path = item.GetAssociatedFilePath("superDesignFile");
    record.heights = properties.heights;
    record.designNames = properties.designNames;
    record.variations.clear();
    for (const auto& [style, name] : properties.styleNames)
        record.variations.push_back(Utf8ToUtf16(name));
}

// Takes over the items, since the search passes them to its callback as shared pointers.
std::vector<std::shared_ptr<IItem>> Shared(QorResources::ItemList items)
{
    std::vector<std::shared_ptr<IItem>> shared;
    for (auto& item : items)
        shared.emplace_back(std::move(item));
    return shared;
}

} // namespace

// The "EN" default goes through the same folding loop and ends up as "en".
CQorSuperDesignEnumerator::CQorSuperDesignEnumerator(const std::string& language)
    : m_language(language.empty() ? "EN" : language)
{
    for (char& c : m_language)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

void CQorSuperDesignEnumerator::EnumerateFolders(const FolderCallback& callback)
{
    SettingsProvider::Singleton::Lock lock;
    EnumInfo info;
    // The settings lock is held for the whole walk, callbacks included.
    QorResources::ForEachCategoryFolder(QorResources::SettingsRoot(lock, kRootKey),
                                        [&](const std::wstring& path, const std::wstring& name, bool isEmpty) {
                                            info.path = path;
                                            info.name = name;
                                            info.isEmpty = isEmpty;
                                            return callback(info);
                                        });
}

void CQorSuperDesignEnumerator::EnumerateSuperDesigns(const SuperDesignCallback& callback,
                                                      const QorSoftware::optional<std::wstring>& collection) const
{
    // Still held when EnumerateFolders constructs its own lock, so the two nest on one thread.
    SettingsProvider::Singleton::Lock lock;
    EnumSuperDesignInfo record;
    EnumerateFolders([&](const EnumInfo& folder) {
        record.category = folder.name;
        // The folder name must match exactly, case included. Returning true moves on to the next
        // folder.
        if (collection && *collection != folder.name)
            return true;
        const auto items = QorResources::EnumerateItemsByKnownTypes(Utf16ToUtf8(folder.path),
                                                                    {QorResources::SuperDesign}, true, true);
        for (const auto& item : items) {
            try {
                SuperDesignProperties properties;
                QorResources::ExtractSuperDesignProperties(*item, m_language, properties);
                Fill(*item, properties, record);
                // A false from the caller leaves this folder's loop and is handed on as the result
                // of the folder callback.
                if (!callback(record))
                    return false;
            } catch (...) {
                // One malformed descriptor is skipped; the listing goes on.
            }
        }
        return true;
    });
}

void CQorSuperDesignEnumerator::SearchSuperDesigns(const SuperDesignCallback& callback,
                                                   const std::wstring& text) const
{
    if (text.empty())
        return;
    SettingsProvider::Singleton::Lock lock;
    EnumSuperDesignInfo record;
    const std::wstring root = QorResources::SettingsRoot(lock, kRootKey);
    // Checked up front, so an unset or vanished root gives no results instead of a failing walk.
    if (root.empty() || !bfs::is_directory(QorResources::ToFsPath(root)))
        return;
    // The whole tree below the root is read in one go, so there is no folder at hand and category
    // stays empty in search results.
    const auto items = Shared(
        QorResources::EnumerateItemsByKnownTypes(Utf16ToUtf8(root), {QorResources::SuperDesign}, true, true));
    QorResources::SuperDesignSearch(
        Utf16ToUtf8(text), m_language, items,
        [&](const std::shared_ptr<IItem>& item, const SuperDesignProperties& properties,
            const std::set<uint32_t>& designs, const std::vector<uint32_t>&) {
            try {
                Fill(*item, properties, record);
            } catch (...) {
                return; // a descriptor without its design file is no result
            }
            record.restrictedItems = designs;
            callback(record);
        });
}

namespace QorResources {

// A search word counts when it is a prefix of a word in the text: "gar" is found in "Rose Garden",
// "den" is not. With allWords the scan runs to the end to collect each index found; otherwise the
// first match ends it and matched gains one index. Indices are added to what matched already
// holds, so a caller can gather them over several texts.
bool StringMatch(const std::string& text, const std::vector<std::wstring>& lowerWords,
                 const std::vector<std::wstring>& typedWords, bool allWords, std::set<uint32_t>& matched)
{
    const auto words = Tokenize(text, kWordDelimiters, false);
    if (words.empty())
        return false;
    bool any = false;
    for (const auto& word : words) {
        std::wstring typed = Utf8ToUtf16(word);
        const size_t zero = typed.find(L'\0');
        // Cuts the word at an embedded zero character, so only the part before it is compared.
        if (zero != std::wstring::npos)
            typed.resize(zero);
        const std::wstring lower = Lowercased(typed);
        for (const auto* list : {&lowerWords, &typedWords}) {
            // Lower-cased search words meet the lower-cased text word, typed ones the word as
            // written. Both lists use the same index for a search word, so finding it both ways
            // still counts once.
            const std::wstring& subject = list == &lowerWords ? lower : typed;
            for (size_t i = 0; i < list->size(); ++i) {
                const std::wstring& search = (*list)[i];
                if (subject.size() >= search.size() && subject.compare(0, search.size(), search) == 0) {
                    matched.insert(static_cast<uint32_t>(i));
                    any = true;
                    if (!allWords)
                        return true;
                }
            }
        }
    }
    return any;
}

// Numbers the designs of an item across its styles, nine to a style, and reports an item only when
// at least one number was hit.
void SuperDesignSearch(const std::string& text, const std::string& language,
                       const std::vector<std::shared_ptr<IItem>>& items, const SuperDesignHitCallback& callback)
{
    bool allWords = false;
    std::vector<std::wstring> typedWords;
    std::vector<std::wstring> lowerWords;
    for (const auto& piece : Tokenize(text, kWordDelimiters, false)) {
        // The "&" may stand anywhere: "rose & blue" and "& rose blue" both ask for the two words
        // and leave n at 2.
        if (piece == "&") {
            allWords = true;
            continue;
        }
        typedWords.push_back(Utf8ToUtf16(piece));
        lowerWords.push_back(Lowercased(typedWords.back()));
    }
    const size_t n = typedWords.size();

    for (const auto& item : items) {
        SuperDesignProperties properties;
        try {
            ExtractSuperDesignProperties(*item, language, properties);
        } catch (...) {
            continue; // one malformed descriptor does not end the search
        }
        // A missing or zero style count is treated as one style, so the item is still searched;
        // the upper cap bounds the loop.
        const int32_t styles = std::min(properties.styleCount >= 1 ? properties.styleCount : 1, kMaxSuperDesignStyles);
        std::set<uint32_t> hits;
        for (int32_t s = 1; s <= styles; ++s) {
            for (uint32_t k = 1; k <= 9; ++k) {
                // The set name and set tags belong to each combination, so a hit there marks all
                // designs: with two styles, indices 0 to 17.
                std::vector<const std::string*> texts{&properties.setName};
                if (const auto it = properties.designNames.find(k); it != properties.designNames.end())
                    texts.push_back(&it->second);
                if (const auto it = properties.styleNames.find(static_cast<uint32_t>(s));
                    it != properties.styleNames.end())
                    texts.push_back(&it->second);
                for (const auto& tag : properties.setTags)
                    texts.push_back(&tag);
                if (const auto it = properties.designTags.find(k); it != properties.designTags.end())
                    for (const auto& tag : it->second)
                        texts.push_back(&tag);

                // Starts empty for each combination: with "&" the words must be met by one design
                // in one style, though they may be spread over its texts.
                std::set<uint32_t> matched;
                bool hit = false;
                for (const std::string* t : texts) {
                    const bool found = StringMatch(*t, lowerWords, typedWords, allWords, matched);
                    if (!allWords && found) {
                        hit = true;
                        break;
                    }
                }
                // Indices are counted, not texts, so a word typed twice takes two places in n and
                // also matches as two indices.
                if (allWords)
                    hit = matched.size() >= n;
                // Style 2, design 3 gives 1 * 9 + 2 = 11; dividing by 9 below gives back style
                // index 1.
                if (hit)
                    hits.insert(static_cast<uint32_t>(s - 1) * 9 + (k - 1));
            }
        }
        if (hits.empty())
            continue;
        std::vector<uint32_t> styleIndices;
        // The set is in ascending order, so designs of one style are adjacent and comparing with
        // the last entry is enough to avoid repeats.
        for (uint32_t d : hits)
            if (styleIndices.empty() || styleIndices.back() != d / 9)
                styleIndices.push_back(d / 9);
        callback(item, properties, hits, styleIndices);
    }
}

} // namespace QorResources

} // namespace QorSoftware
