#pragma once
// Fonts opened for reading in one way everywhere, and the process-wide record of the
// fonts that lettering elements keep open, each with a mark telling whether it must be
// reopened before it is used again.
#include "FontDataManager/FontDatabase.h"
#include "Fundamentals/NotificationCentre.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace QorSoftware {

namespace FontDataManager {
// The font opened read-only, or null when it cannot be opened or read; never throws.
// The long-lived form is for handles kept open between edits.
std::unique_ptr<CFontDatabase> TryOpenUnencryptedFontDatabase(const std::wstring& path, bool longLived);
} // namespace FontDataManager

enum class EFontValidity : int32_t { Valid = 0, Invalid = 1 };

class CFontDatabaseTracker {
public:
    using Centre = CNotificationCentre<void()>;

    // With a centre, every notification marks every entry invalid; the centre must
    // outlive the tracker.
    explicit CFontDatabaseTracker(Centre* centre);
    ~CFontDatabaseTracker();
    CFontDatabaseTracker(const CFontDatabaseTracker&) = delete;
    CFontDatabaseTracker& operator=(const CFontDatabaseTracker&) = delete;

    // Enters the database as valid unless it is there already (it then keeps its
    // mark); entries whose database has gone are dropped meanwhile.
    void Add(const std::shared_ptr<CFontDatabase>& database);

    // Read and changed only while holding mutex.
    std::map<std::weak_ptr<CFontDatabase>, EFontValidity, std::owner_less<std::weak_ptr<CFontDatabase>>> entries;
    std::mutex mutex;

private:
    bool m_observing = false;
    Centre::Token m_observerId = 0;
    Centre* m_centre = nullptr;
};

// The tracker while anyone holds it, else a new one made with this centre (which is
// ignored while the current tracker lives). Safe from any thread.
std::shared_ptr<CFontDatabaseTracker> theFontDbTracker(CFontDatabaseTracker::Centre* centre);

} // namespace QorSoftware
