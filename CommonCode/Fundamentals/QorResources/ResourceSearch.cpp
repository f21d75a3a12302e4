/*
 * Finds resource descriptors below a folder, either as a filtered list or as the one item with a
 * given UUID and kind. A UUID lookup tries a process-wide cache first; on a miss the calling
 * thread walks the folders and queues their files while a worker thread reads the descriptors and
 * looks for the match. The worker also caches the items it reads, so later lookups below the same
 * folder can skip the walk. The cache is reached through a handle that holds its mutex, which must
 * be released before the worker needs it.
 */
#include "Fundamentals/QorResources/ResourceSearch.h"

#include "Fundamentals/ConcurrentQueue.h"
#include "Fundamentals/DirIter.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/TextEncodings.h"
#include "Fundamentals/Uuid.h"
#include "Platform/Foundation/Log.h"

#include <atomic>
#include <filesystem>
#include <thread>

namespace QorSoftware::QorResources {

namespace {

// Guards the cache entries. It is not recursive, so a thread must not ask for a second handle
// while it holds one.
std::mutex mtxFindItemCache;

// The kinds that Any stands for; Any and Unknown themselves are not in it.
const std::set<KnownTypes>& AllKinds()
{
    static const std::set<KnownTypes> kinds{FabricBackground, GarmentBackground,    Bead,  SuperDesign,
                                            QuiltBlockBackground, Font, Frame, Flourish, ProjectInTheHoop};
    return kinds;
}

// ASCII case is ignored, so "Rose.QORRES" qualifies.
bool HasQorresExtension(const std::wstring& path)
{
    static const std::wstring ext = L".qorres";
    if (path.size() < ext.size())
        return false;
    for (size_t i = 0; i < ext.size(); ++i) {
        wchar_t c = path[path.size() - ext.size() + i];
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != ext[i])
            return false;
    }
    return true;
}

// Falls back on the path as given when it cannot be made absolute.
std::string AbsolutePath(const std::string& path)
{
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    return ec ? path : absolute.string();
}

bool KindMatches(KnownTypes wanted, KnownTypes actual)
{
    return wanted == Any ? (actual >= 0 && actual <= 8) : actual == wanted;
}

// Shared by the walking thread and the worker. The flag is 0 while walking, 1 once the worker has
// a match and 2 when the walk is over. The struct lives on the stack of the search, so the worker
// must be joined before that returns.
struct SearchState {
    using Batch = std::pair<std::wstring, std::vector<std::wstring>>;
    concurrent_queue<Batch> queue;
    std::atomic<int32_t> flag{0};
    std::mutex resultMutex;
    std::unique_ptr<IItem> result;
};

void Worker(SearchState& state, const std::wstring& folder, const std::string& uuid, KnownTypes type)
{
    const std::set<KnownTypes> kinds = type == Any ? AllKinds() : std::set<KnownTypes>{type};
    for (;;) {
        SearchState::Batch batch = state.queue.pop();
        // The end mark is a batch with both halves empty, and it counts only once the flag is 2.
        if (state.flag.load() == 2 && batch.first.empty() && batch.second.empty())
            return;
        ItemList items;
        // Items whose associated files are missing are dropped here, so they are neither cached
        // nor found.
        AccumulateQorRes(batch.second, kinds, true, items);
        {
            // The inner scope releases the cache before the match loop, which takes the handle
            // again. Entries are filed under the folder the search started from, not the item's
            // own.
            auto cache = FindItemCache::the();
            for (const auto& item : items) {
                try {
                    const KnownTypes kind = item->GetKnownType();
                    if (type == Any || kind == type)
                        cache->Insert(folder, AbsolutePath(item->GetPath()), item->GetUUID(), kind, item->GetPath());
                } catch (...) {
                }
            }
        }
        for (auto& item : items) {
            bool match = false;
            try {
                match = item->GetUUID() == uuid && KindMatches(type, item->GetKnownType());
            } catch (...) {
            }
            if (!match)
                continue;
            // Set before the result is stored, so the walk can end early; the result itself is
            // read only after the join.
            state.flag.exchange(1);
            std::lock_guard<std::mutex> resultLock(state.resultMutex);
            if (!state.result) {
                auto cache = FindItemCache::the();
                try {
                    cache->Insert(folder, AbsolutePath(item->GetPath()), item->GetUUID(), item->GetKnownType(),
                                  item->GetPath());
                } catch (...) {
                }
                state.result = std::move(item);
            }
            return;
        }
    }
}

} // namespace

// absolutePath is left out of the order on purpose: a lookup does not know it, and keys that
// differ only there are the same entry.
bool FindItemCache::KeyLess::operator()(const Key& a, const Key& b) const
{
    if (a.folderPath != b.folderPath)
        return a.folderPath < b.folderPath;
    if (a.uuid != b.uuid)
        return a.uuid < b.uuid;
    return a.type < b.type;
}

FindItemCache::Handle FindItemCache::the()
{
    static FindItemCache cache;
    return Handle(std::unique_lock<std::mutex>(mtxFindItemCache), cache);
}

void FindItemCache::Insert(const std::wstring& folder, const std::string& absolutePath, const std::string& uuid,
                           KnownTypes type, const std::string& itemPath)
{
    const auto [it, inserted] = m_entries.try_emplace(Key{folder, absolutePath, uuid, type}, itemPath);
    if (!inserted)
        it->second = itemPath;
}

// The caller must hold the handle the cache came from. The type must be a real kind, as entries
// are filed under the kind the item reported.
std::unique_ptr<IItem> FindItemCached(FindItemCache& cache, const std::wstring& folder, const std::string& uuid,
                                      KnownTypes type)
{
    auto& entries = cache.entries();
    // The empty path is fine because KeyLess does not compare it.
    const auto it = entries.find(FindItemCache::Key{folder, {}, uuid, type});
    if (it == entries.end())
        return {};
    std::error_code ec;
    const bool exists = std::filesystem::exists(std::filesystem::path(it->first.absolutePath), ec);
    if (exists && !ec) {
        auto item = MakeItemFromPath(ExpandUtf8(it->second));
        // The descriptor may have been edited since it was cached.
        bool current = false;
        try {
            // GetUUID throws when the member is gone, which counts as out of date like a changed
            // value.
            current = item->GetUUID() == uuid && item->GetKnownType() == type && item->AssociatedFilesPresent();
        } catch (...) {
        }
        if (current)
            return item;
    }
    // The entry is stale: dropping it makes the next lookup miss at once, and the caller goes on
    // to a full search.
    entries.erase(it);
    return {};
}

void ClearCacheForFindItem()
{
    FindItemCache::the()->entries().clear();
}

void AccumulateQorRes(const std::vector<std::wstring>& files, const std::set<KnownTypes>& types,
                      bool requireAssociatedFiles, ItemList& out)
{
    for (const auto& path : files) {
        if (!HasQorresExtension(path))
            continue;
        try {
            auto item = MakeItemFromPath(path);
            // Listed only as of unknown kind, which no picker asks for.
            if (item->GetJsonNode().empty())
                QorPlatform::Foundation::Log("resources: the descriptor %s cannot be read\n",
                                             Utf16ToUtf8(path.c_str()).c_str());
            if (!types.count(item->GetKnownType()))
                continue;
            if (requireAssociatedFiles && !item->AssociatedFilesPresent())
                continue;
            out.push_back(std::move(item));
        } catch (...) {
            // One unreadable descriptor never stops a listing.
            QorPlatform::Foundation::Log("resources: the descriptor %s cannot be read and is left out\n",
                                         Utf16ToUtf8(path.c_str()).c_str());
        }
    }
}

ItemList EnumerateItemsByKnownTypes(const std::string& folder, const std::set<KnownTypes>& types,
                                    bool requireAssociatedFiles, bool recursive)
{
    // Recurses once at most, since the full set does not contain Any.
    if (types.count(Any))
        return EnumerateItemsByKnownTypes(folder, AllKinds(), requireAssociatedFiles, recursive);
    ItemList items;
    FindFilesInFolder(
        ExpandUtf8(folder),
        [&](std::wstring, std::vector<std::wstring> files) {
            AccumulateQorRes(files, types, requireAssociatedFiles, items);
            return true;
        },
        recursive);
    return items;
}

std::unique_ptr<IItem> FindItemWithUUIDAndType(const std::wstring& folder, const std::string& uuid, KnownTypes type)
{
    {
        auto cache = FindItemCache::the();
        // Entries carry real kinds, so Any is looked up as each of the nine in turn.
        if (type == Any) {
            for (KnownTypes kind : AllKinds())
                if (auto hit = FindItemCached(*cache, folder, uuid, kind))
                    return hit;
        } else if (auto hit = FindItemCached(*cache, folder, uuid, type)) {
            return hit;
        }
    }

    SearchState state;
    std::thread worker([&] { Worker(state, folder, uuid, type); });
    try {
        FindFilesInFolder(
            folder,
            [&](std::wstring path, std::vector<std::wstring> files) {
                state.queue.push({std::move(path), std::move(files)});
                // False once the worker has reported a match, as further folders are of no use.
                return state.flag.load() != 1;
            },
            true);
    } catch (...) {
        // A joinable std::thread that is destroyed ends the program, and the worker still refers
        // to state, so it is told to finish and joined before the exception goes on.
        state.flag.exchange(2);
        state.queue.push({});
        worker.join();
        throw;
    }
    // The flag must change before the end mark is queued. Otherwise the worker could take the mark
    // as an ordinary empty batch and wait for another that never comes. If it has already left
    // with a match, both steps are harmless.
    state.flag.exchange(2);
    state.queue.push({});
    worker.join();
    return std::move(state.result);
}

// UUIDs are compared as exact text, so the spelling given is tried first. Each spelling that
// misses costs another walk, and the item returned may carry a spelling other than the one asked
// for.
std::unique_ptr<IItem> FindItemWithUUIDInAnySpelling(const std::wstring& folder, const std::string& uuid,
                                                      KnownTypes type)
{
    if (auto item = FindItemWithUUIDAndType(folder, uuid, type))
        return item;
    for (const std::string& spelling : OtherUuidSpellings(uuid))
        if (auto item = FindItemWithUUIDAndType(folder, spelling, type))
            return item;
    return {};
}

} // namespace QorSoftware::QorResources
