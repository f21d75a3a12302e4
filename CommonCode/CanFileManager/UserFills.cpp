/*
 * Keeps the user's fill patterns in memory as compressed rows and unpacks one into a bitmap on
 * request. A caller takes the lock, may call BumpForPossibleFillDbChange to compare the database
 * file's stamp with the remembered one, and gets the copy through Lock::get, which rereads the
 * table first if it is marked. A mark set on a copy already handed out therefore takes effect at
 * the next get. The lock does not guard single calls, so it must be held for as long as the
 * pointer is used.
 */
#include "CanFileManager/UserFills.h"

#include "Databases/SqliteIterators/UserFillsIterator.h"
#include "Fundamentals/CriticalSection.h"
#include "Fundamentals/FileSystem.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Graphics/BWMapStorage.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <sys/stat.h>

namespace ShapeListObjects {

using QorSoftware::Graphics::BWMap;

namespace {

class CUserFills : public IUserFills {
public:
    struct Entry {
        int64_t id = 0;
        int64_t width = 0;
        int64_t height = 0;
        std::vector<uint8_t> bytes;
        int sequence = 0;
    };
    struct Impl {
        int64_t modTime = 0;
        std::map<int64_t, Entry> entries;
        // Starts true so that the first Lock::get reads the table without a bump before it.
        bool reload = true;

        // The file's modification time to the nanosecond and SQLite's change counter
        // (header bytes 24 to 27, big-endian): a change made within the timestamp's
        // granularity, as an import followed at once by a look at the list, still shows.
        static int64_t GetUserFillsDbModTime()
        {
            std::string path;
            {
                // The path is converted to a string of its own while the settings lock is held, so
                // the provider's pointer is not used after the release.
                QorSoftware::SettingsProvider::Singleton::Lock lock;
                auto* provider = lock.get_no_init();
                const wchar_t* wide = provider ? provider->GetSystemFilePathW("UserFillsDb") : nullptr;
                if (wide != nullptr)
                    path = QorSoftware::WidePathToUtf8(wide);
            }
            struct stat info {};
            // A missing file gives the stamp 0, so its later appearance counts as a change.
            if (path.empty() || ::stat(path.c_str(), &info) != 0)
                return 0;
            uint32_t counter = 0;
            if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
                unsigned char header[28] = {};
                // A file shorter than 28 bytes leaves the counter at 0. Header bytes 0, 0, 1, 2
                // give 258.
                if (std::fread(header, 1, sizeof header, f) == sizeof header)
                    counter = uint32_t(header[24]) << 24 | uint32_t(header[25]) << 16 | uint32_t(header[26]) << 8 |
                              uint32_t(header[27]);
                std::fclose(f);
            }
            const int64_t nanoseconds = int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
            return nanoseconds ^ (int64_t(counter) << 40);
        }
    };

    int GetNumberFillPatterns() override { return int(m_impl.entries.size()); }

    void BumpForPossibleFillDbChange() override
    {
        const int64_t time = Impl::GetUserFillsDbModTime();
        if (time != m_impl.modTime) {
            m_impl.modTime = time;
            m_impl.reload = true;
        }
    }

    std::vector<int> GetUserFillNumbers(bool sequential, int offset) const override
    {
        std::vector<int> numbers;
        // With ids 3, 7 and 9, where 7 is emptied, and offset 500, the sequential list is 501, 503
        // and the id list is 503, 509.
        int n = 0;
        // A row emptied by a delete keeps its place in the sequence but names no pattern.
        for (const auto& [id, entry] : m_impl.entries)
            if (++n, !entry.bytes.empty())
                numbers.push_back(int((sequential ? n : id) + offset));
        return numbers;
    }

    std::unique_ptr<BWMap> GetBitmap(int number, bool bySequence) override
    {
        for (const auto& [id, entry] : m_impl.entries) {
            // The number is compared without any offset, so a caller holding 501 must take off the
            // 500 first.
            if ((bySequence ? entry.sequence : id) != number)
                continue;
            // A damaged or foreign database may hold any size.
            if (entry.width <= 0 || entry.height <= 0 || entry.width > kMaxPatternSide ||
                entry.height > kMaxPatternSide)
                return nullptr;
            auto map = std::make_unique<BWMap>();
            QorSoftware::Graphics::DecompressRLE(*map, unsigned(entry.width), unsigned(entry.height), entry.bytes);
            return map;
        }
        return nullptr;
    }

    void ReloadIfMarked()
    {
        if (!m_impl.reload)
            return;
        // The stamp is taken before the rows are read, so a change made during the reading still
        // differs at the next bump.
        m_impl.modTime = Impl::GetUserFillsDbModTime();
        m_impl.entries.clear();
        auto it = QorSoftware::Data::UserFills::MakeIteratorSqlite(nullptr);
        int n = 0;
        if (it) {
            try {
                for (it->First(); !it->IsDone(); it->Next()) {
                    auto [id, width, height, bytes] = it->CurrentItem();
                    // The sequence follows the iterator's order while GetUserFillNumbers counts in
                    // id order; the two agree as long as the ids arrive ascending and unique.
                    m_impl.entries[id] = Entry{id, width, height, std::move(bytes), ++n};
                }
            } catch (const std::exception&) {
                // A database that fails part-way keeps the patterns read so far.
            }
        }
        // Cleared after a failed read too, so the next attempt waits for a changed stamp.
        m_impl.reload = false;
    }

private:
    Impl m_impl;
};

QorSoftware::CriticalSection& UserFillsSection()
{
    // Built on first use, so a lock taken during another file's static initialisation finds it
    // ready.
    static QorSoftware::CriticalSection section(nullptr);
    return section;
}

[[maybe_unused]] QorSoftware::CriticalSection& g_userFillsSection = UserFillsSection();

} // namespace

IUserFills::Lock::Lock() { UserFillsSection().enter(); }

IUserFills::Lock::~Lock() { UserFillsSection().leave(); }

IUserFills* IUserFills::Lock::get()
{
    static std::unique_ptr<CUserFills> fills = std::make_unique<CUserFills>();
    fills->ReloadIfMarked();
    return fills.get();
}

bool IUserFills::Lock::CanEnterNow()
{
    // The section is left again at once, so the answer describes that moment and reserves nothing.
    if (!UserFillsSection().try_enter())
        return false;
    UserFillsSection().leave();
    return true;
}

} // namespace ShapeListObjects
