/*
 * Keeps one process-wide table from layout name to its limits, with the keys missing from them
 * worked out once, when the layout is added. Readers get copies taken under the same lock that
 * guards adding, so nothing they hold points into the table. The dictionary maker works from such
 * a copy, so the lock is free again before it sets a value.
 */
#include "SkeinhubUI1/Core/LayoutLimits.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

struct Record {
    // Each limit holds just a pointer to its key text, which must therefore outlive the table, as
    // a string literal does.
    std::vector<QorLayoutLimit> limits;
    std::vector<std::string> missing;
};

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

std::map<std::string, Record>& Records()
{
    static std::map<std::string, Record> records;
    return records;
}

} // namespace

void AddQorUIFrameworkLayoutLimits(const std::string& layoutName, std::vector<QorLayoutLimit> limits,
                                   const std::vector<std::string>& keysRead)
{
    std::lock_guard<std::mutex> hold(Lock());
    if (Records().count(layoutName) != 0)
        return;
    Record record;
    for (const std::string& key : keysRead) {
        const bool present = std::any_of(limits.begin(), limits.end(), [&](const QorLayoutLimit& l) { return key == l.key; });
        if (!present)
            record.missing.push_back(layoutName + ": " + key);
    }
    record.limits = std::move(limits);
    Records().emplace(layoutName, std::move(record));
}

std::vector<std::string> QorUIFrameworkMissingLimitKeys()
{
    std::lock_guard<std::mutex> hold(Lock());
    std::vector<std::string> out;
    // The map walks layouts in name order; within one, the keys come in the order its owner listed
    // them, repeats included.
    for (const auto& [name, record] : Records())
        out.insert(out.end(), record.missing.begin(), record.missing.end());
    return out;
}

std::vector<QorLayoutLimit> QorUIFrameworkLayoutLimits(const std::string& layoutName)
{
    std::lock_guard<std::mutex> hold(Lock());
    auto it = Records().find(layoutName);
    return it == Records().end() ? std::vector<QorLayoutLimit>{} : it->second.limits;
}

std::shared_ptr<QorPlatform::Foundation::DictionaryObject>
MakeQorLayoutLimitsDictionary(QorPlatform::AppKit::LayoutContext& ctx, const std::string& layoutName)
{
    auto dictionary = ctx.Make<QorPlatform::Foundation::DictionaryObject>();
    for (const QorLayoutLimit& limit : QorUIFrameworkLayoutLimits(layoutName))
        dictionary->SetValueForKey(QorPlatform::Foundation::Value(double(limit.mm)), limit.key);
    return dictionary;
}
