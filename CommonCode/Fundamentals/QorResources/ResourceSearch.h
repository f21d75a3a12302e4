#pragma once
// Finding resource items below a folder: every item of some kinds (listings), or one
// item by UUID through a process-wide cache (documents that refer to an item).
#include "Fundamentals/QorResources/QorResourceItem.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace QorSoftware::QorResources {

using ItemList = std::vector<std::unique_ptr<IItem>>;

// Items of the kinds (Any stands for 0 to 8) below the UTF-8 folder, in walk order.
ItemList EnumerateItemsByKnownTypes(const std::string& folder, const std::set<KnownTypes>& types,
                                    bool requireAssociatedFiles, bool recursive);

// The per-folder step: reads the ".qorres" files (any letter case) and appends those
// that match. An item that fails its tests is dropped.
void AccumulateQorRes(const std::vector<std::wstring>& files, const std::set<KnownTypes>& types,
                      bool requireAssociatedFiles, ItemList& out);

// The first item with that UUID (bytes) and kind (Any: every kind 0 to 8) below the
// folder, its associated files present; empty when there is none.
std::unique_ptr<IItem> FindItemWithUUIDAndType(const std::wstring& folder, const std::string& uuid, KnownTypes type);

// As above, then under the id's other spellings: an id kept as 16 bytes reads back as
// 32 lower-case digits whatever form the descriptor gives it.
std::unique_ptr<IItem> FindItemWithUUIDInAnySpelling(const std::wstring& folder, const std::string& uuid,
                                                      KnownTypes type);

void ClearCacheForFindItem();

class FindItemCache {
public:
    struct Key {
        std::wstring folderPath;
        // Carried for the existence check; not part of the order.
        std::string absolutePath;
        std::string uuid;
        KnownTypes type = Unknown;
    };
    struct KeyLess {
        bool operator()(const Key& a, const Key& b) const;
    };
    using Map = std::map<Key, std::string, KeyLess>;

    // The cache with its mutex held for the handle's lifetime.
    class Handle {
    public:
        Handle(std::unique_lock<std::mutex> lock, FindItemCache& cache) : m_lock(std::move(lock)), m_cache(cache) {}
        FindItemCache* operator->() { return &m_cache; }
        FindItemCache& operator*() { return m_cache; }

    private:
        std::unique_lock<std::mutex> m_lock;
        FindItemCache& m_cache;
    };

    static Handle the();

    // Adds an entry unless one with the same folder, UUID and kind exists; the stored
    // item path is replaced in every case.
    void Insert(const std::wstring& folder, const std::string& absolutePath, const std::string& uuid,
                KnownTypes type, const std::string& itemPath);
    Map& entries() { return m_entries; }

private:
    Map m_entries;
};

// With the cache locked: the cached item, read again from its file. An entry whose
// file has gone, or whose descriptor no longer has that UUID and kind, is erased.
std::unique_ptr<IItem> FindItemCached(FindItemCache& cache, const std::wstring& folder, const std::string& uuid,
                                      KnownTypes type);

} // namespace QorSoftware::QorResources
