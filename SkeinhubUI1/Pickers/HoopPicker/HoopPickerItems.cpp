/*
 * Makes the names shown for brands, machines and hoops, finds the hoop to open on, and keeps the
 * recent hoops in the user's defaults. The opening hoop comes from a series of searches, from the
 * most exact match to a mere substitute, and the first success ends it. Saving a recent hoop reads
 * the stored list back, changes it and writes it out whole.
 */
#include "SkeinhubUI1/Pickers/HoopPicker/HoopPickerItems.h"

#include "Localization/ProgramStrings.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <algorithm>
#include <mutex>

using QorPlatform::Foundation::Value;
using QorPlatform::Foundation::ValueArray;
using QorSoftware::Localization::ProgramLocalizedString;

// Serves as brand id, machine id and hint alike, so FindBestHoopForUI can return it in both id
// fields and recognise it when it comes back as the hint.
const char* const k_myFavoriteHoops = "myFavoriteHoops";

const std::string& MyHoopsDisplayName()
{
    // Looked up on the first call and then kept for the life of the process.
    static const std::string name = ProgramLocalizedString("My Hoops");
    return name;
}

std::shared_ptr<QORHoopManufacturer> QORHoopManufacturer::myFavouriteHoops()
{
    auto brand = std::make_shared<QORHoopManufacturer>(QorSoftware::Hoops::Manufacturer{k_myFavoriteHoops, {}});
    brand->isMyFavouriteHoops = true;
    return brand;
}

std::string QORHoopManufacturer::description() const
{
    // The flag decides, not the id: a brand built directly with the favourites' id would show its
    // record's own name.
    return isMyFavouriteHoops ? MyHoopsDisplayName() : m_record.displayName;
}

namespace {
// Guards g_displayVerbose; read and write the flag through the two functions below, which take the
// lock.
std::mutex g_verboseLock;
bool g_displayVerbose = false;

std::string NumberOrNil(const QorSoftware::optional<std::uint16_t>& n)
{
    return n ? std::to_string(*n) : std::string("(null)");
}
} // namespace

bool QORHoopMachine::displayVerbose()
{
    std::lock_guard lock(g_verboseLock);
    return g_displayVerbose;
}

void QORHoopMachine::setDisplayVerbose(bool on)
{
    std::lock_guard lock(g_verboseLock);
    g_displayVerbose = on;
}

std::string QORHoopMachine::description() const
{
    if (!displayVerbose())
        return m_record.displayName;
    std::string type;
    // Only one type is shown, and janomeMachineType wins if a record has both.
    if (m_record.janomeMachineType)
        type = "(" + *m_record.janomeMachineType + ")";
    else if (m_record.brotherMachineType)
        type = "(" + *m_record.brotherMachineType + ")";
    return m_record.displayName + " " + type;
}

std::string QORHoopItem::description() const
{
    const std::string& name = _isMetric ? m_hoop.nameMm : m_hoop.nameInch;
    // One number is enough for the brackets, and the absent one is spelled out: id 12 without a
    // version gives "name (12,(null))".
    if (QORHoopMachine::displayVerbose() && (m_hoop.hoopIdPesJef || m_hoop.fileVerPesJef))
        return name + " (" + NumberOrNil(m_hoop.hoopIdPesJef) + "," + NumberOrNil(m_hoop.fileVerPesJef) + ")";
    return name;
}

namespace QorSoftware::Hoops {

optional<BestHoopForUI> FindBestHoopForUI(const IDatabase& db, const std::string& hoopId, const std::string& hint,
                                          const std::vector<std::string>& favourites)
{
    auto contains = [](const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    };
    // A favourite wins at once only without a hint or with the favourites' own hint. If the hint
    // names a real machine, that machine is tried first.
    if ((hint.empty() || hint == k_myFavoriteHoops) && contains(favourites, hoopId))
        return BestHoopForUI{hoopId, k_myFavoriteHoops, k_myFavoriteHoops};

    optional<std::vector<Machine>> fetched;
    // Fetched on first use, so a hit among the favourites costs no query, and later searches share
    // the one list. The pointers returned by first point into it, so it must not be refilled.
    auto machines = [&]() -> const std::vector<Machine>& {
        if (!fetched)
            fetched = db.GetMachines(optional<std::string>{});
        return *fetched;
    };
    auto first = [&](auto&& matches) -> const Machine* {
        for (const auto& m : machines())
            if (matches(m))
                return &m;
        return nullptr;
    };
    auto withHoop = [&](const Machine* m) -> optional<BestHoopForUI> {
        if (!m)
            return {};
        return BestHoopForUI{hoopId, m->identifier, m->manufacturer};
    };
    auto firstHoopOf = [](const Machine* m) -> optional<BestHoopForUI> {
        if (!m)
            return {};
        // Calling front on an empty list is undefined, so every search passed to this helper must
        // demand a non-empty hoopList, as those below do.
        return BestHoopForUI{m->hoopList.front(), m->identifier, m->manufacturer};
    };

    if (!hint.empty()) {
        // Identifiers get a full pass before display names, so a machine whose identifier is the
        // hint beats an earlier one that merely shows that name.
        if (auto r = withHoop(first([&](const Machine& m) { return m.identifier == hint && contains(m.hoopList, hoopId); })))
            return r;
        if (auto r = withHoop(first([&](const Machine& m) { return m.displayName == hint && contains(m.hoopList, hoopId); })))
            return r;
    }
    // The hinted machine lacks the hoop, so the hoop is kept and the machine changes.
    if (auto r = withHoop(first([&](const Machine& m) { return contains(m.hoopList, hoopId); })))
        return r;
    auto named = [](const std::string& name) {
        // Captured by value, so the predicate does not depend on the temporary string made from a
        // literal such as kHoopPickerFallbackMachine.
        return [name](const Machine& m) {
            return (m.identifier == name || m.displayName == name) && !m.hoopList.empty();
        };
    };
    if (!hint.empty())
        if (auto r = firstHoopOf(first(named(hint))))
            return r;
    if (favourites.empty()) {
        if (auto r = firstHoopOf(first(named(kHoopPickerFallbackMachine))))
            return r;
        return firstHoopOf(first([](const Machine& m) { return !m.hoopList.empty(); }));
    }
    // With favourites "a" and "b" and no match so far, "a" is opened and the fallback machine is
    // not tried.
    return BestHoopForUI{favourites.front(), k_myFavoriteHoops, k_myFavoriteHoops};
}

} // namespace QorSoftware::Hoops

// Keeps the stored order, newest first, because SaveRecentHoop inserts at the front.
std::vector<std::shared_ptr<QORHoopIdentifier>> ReadRecentHoops(const QorPlatform::Foundation::UserDefaults& defaults,
                                                                 const QorSoftware::Hoops::IDatabase* database)
{
    std::vector<std::shared_ptr<QORHoopIdentifier>> list;
    for (const Value& block : defaults.ArrayForKey(kHoopPickerListKey)) {
        const auto* bytes = block.Bytes();
        std::shared_ptr<QORHoopIdentifier> hoop;
        if (bytes)
            hoop = QORHoopIdentifier::hoopIdentifierWithData(*bytes, database);
        // One unreadable block costs only itself, not the rest of the list.
        if (!hoop || !hoop->IsUsable()) {
            QorPlatform::Foundation::Log("hoop picker: dropped an unreadable recent hoop\n");
            continue;
        }
        list.push_back(std::move(hoop));
    }
    return list;
}

void SaveRecentHoop(QorPlatform::Foundation::UserDefaults& defaults, const QORHoopIdentifier& hoop,
                    const QorSoftware::Hoops::IDatabase* database)
{
    // Blocks that cannot be read are already left out here, so the write at the end removes them
    // from the defaults too.
    auto list = ReadRecentHoops(defaults, database);
    list.insert(list.begin(), hoop.copy());
    while (list.size() > kHoopPickerMaxRecent)
        list.pop_back();
    // Starts at the second entry because the first is the hoop just inserted, which would match
    // itself. The insertion also guarantees that begin() + 1 is valid.
    list.erase(std::remove_if(list.begin() + 1, list.end(),
                              [&](const std::shared_ptr<QORHoopIdentifier>& h) { return h->isEqualToHoop(hoop); }),
               list.end());
    ValueArray blocks;
    for (const auto& h : list)
        blocks.emplace_back(h->data());
    defaults.SetObject(kHoopPickerListKey, Value(std::move(blocks)));
}
