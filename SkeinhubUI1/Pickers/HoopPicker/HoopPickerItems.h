#pragma once
// What the hoop picker lists: brands, machine groups and hoop rows over copies of the
// catalogue's records, the preselection for an opened hoop, and the recent-hoops list
// kept in the user's defaults.
#include "Databases/HoopCatalogue.h"
#include "Fundamentals/Optional.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {
class UserDefaults;
}
class QORHoopIdentifier;

// The pseudo-brand and pseudo-machine of the user's favourites.
extern const char* const k_myFavoriteHoops;
inline constexpr const char* kHoopPickerFallbackMachine = "zovudezar";
inline constexpr const char* kHoopPickerListKey = "QorHoopPickerList";
inline constexpr std::size_t kHoopPickerMaxRecent = 9;

// The shown name of the favourites, localized once.
const std::string& MyHoopsDisplayName();

class QORHoopManufacturer {
public:
    explicit QORHoopManufacturer(QorSoftware::Hoops::Manufacturer record = {}) : m_record(std::move(record)) {}
    static std::shared_ptr<QORHoopManufacturer> myFavouriteHoops();
    QorSoftware::Hoops::Manufacturer& manufacturerAsRef() { return m_record; }
    const std::string& identifier() const { return m_record.id; }
    bool isMyFavouriteHoops = false;
    std::string description() const;

private:
    QorSoftware::Hoops::Manufacturer m_record;
};

class QORHoopMachine {
public:
    explicit QORHoopMachine(QorSoftware::Hoops::Machine record = {}) : m_record(std::move(record)) {}
    QorSoftware::Hoops::Machine& machineAsRef() { return m_record; }
    const QorSoftware::Hoops::Machine& machine() const { return m_record; }
    const std::string& identifier() const { return m_record.identifier; }
    std::string description() const;
    // One switch for the whole process: machine types and PES/JEF numbers in the lists.
    static bool displayVerbose();
    static void setDisplayVerbose(bool on);

private:
    QorSoftware::Hoops::Machine m_record;
};

class QORHoopItem {
public:
    QORHoopItem(QorSoftware::Hoops::Hoop hoop, bool isMetric) : m_hoop(std::move(hoop)), _isMetric(isMetric) {}
    QorSoftware::Hoops::Hoop& hoopAsRef() { return m_hoop; }
    const QorSoftware::Hoops::Hoop& hoop() const { return m_hoop; }
    const std::string& hoopId() const { return m_hoop.id; }
    std::string description() const;

private:
    QorSoftware::Hoops::Hoop m_hoop;
    bool _isMetric;
};

namespace QorSoftware::Hoops {

struct BestHoopForUI {
    std::string hoopId;
    std::string machineId;
    std::string manufacturerId;
    friend bool operator==(const BestHoopForUI&, const BestHoopForUI&) = default;
};

// Which hoop, machine group and brand the picker opens on for a hoop id, the machine
// it was chosen under (hint) and the user's favourites; nothing when no machine has a
// hoop and there are no favourites.
optional<BestHoopForUI> FindBestHoopForUI(const IDatabase& db, const std::string& hoopId, const std::string& hint,
                                          const std::vector<std::string>& favourites);

} // namespace QorSoftware::Hoops

// The recent hoops stored under kHoopPickerListKey, read against the catalogue; blocks
// that name no hoop are dropped (with a log line).
std::vector<std::shared_ptr<QORHoopIdentifier>> ReadRecentHoops(const QorPlatform::Foundation::UserDefaults& defaults,
                                                                 const QorSoftware::Hoops::IDatabase* database);
// Puts the hoop at the front of the recent list: at most kHoopPickerMaxRecent, no
// duplicates of it.
void SaveRecentHoop(QorPlatform::Foundation::UserDefaults& defaults, const QORHoopIdentifier& hoop,
                    const QorSoftware::Hoops::IDatabase* database);
