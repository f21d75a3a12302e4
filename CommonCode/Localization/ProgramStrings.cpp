/*
 * Keeps the program's string tables by table name and key in one locked store. A lookup in the
 * default table first tries the translation hook, then every lookup tries the store, then the
 * default value, then the key.
 */
#include "Localization/ProgramStrings.h"

#include "Localization/ILocalization.h"

#include <mutex>

namespace QorSoftware::Localization {

namespace {
struct Tables {
    std::mutex lock;
    std::map<std::string, std::map<std::string, std::string>, std::less<>> tables;
};

Tables& AllTables()
{
    // Allocated once and never deleted, so lookups made while static objects are being destroyed
    // still find the tables.
    static auto* tables = new Tables;
    return *tables;
}
} // namespace

void SetProgramStringsTable(const std::string& table, std::map<std::string, std::string> texts)
{
    Tables& all = AllTables();
    const std::lock_guard<std::mutex> guard(all.lock);
    if (texts.empty())
        all.tables.erase(table);
    else
        all.tables[table] = std::move(texts);
}

std::string ProgramLocalizedString(const std::string& key, const std::string& defaultValue, const std::string& table)
{
    // The default table is keyed by the English texts: the program's translations answer.
    if (table == kDefaultStringsTable)
        if (auto translated = TranslateEnglishText(key))
            return *translated;
    {
        // The lock covers only the search; the hook above runs without it, and the text is copied
        // out before it is released.
        Tables& all = AllTables();
        const std::lock_guard<std::mutex> guard(all.lock);
        if (const auto t = all.tables.find(table); t != all.tables.end())
            if (const auto it = t->second.find(key); it != t->second.end())
                return it->second;
    }
    return defaultValue.empty() ? key : defaultValue;
}

} // namespace QorSoftware::Localization
