#pragma once
// The embroidery clipboard between the programs of the suite: a keyed-archived
// dictionary on the general pasteboard whose "qh4" holds a whole container (sub-designs,
// hoop, background), with a title and whatever further keys the copying program adds.
// Instances watch a pasteboard for types so that paste commands can enable themselves.
#include "Databases/HoopCatalogue.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/Object.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/IO/chunks/InfoRecords.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Pasteboard;
}
namespace QorPlatform::Foundation {
class Timer;
}
class QORHoopIdentifier;

inline constexpr const char* kQorEmbroideryQh4Key = "qh4";
inline constexpr const char* kQorEmbroideryTitleKey = "title";
// What the state objects start from: matches no real change count.
inline constexpr int64_t kPasteboardChangeCountUnknown = 0xBADCF00D;
inline constexpr double kPasteboardCheckPeriod = 1.0; // seconds

// isAvailable
enum : int32_t { kPasteNotAvailable = 0, kPasteAvailable = 1, kPasteAvailabilityUnknown = 2 };

class __attribute__((visibility("default"))) QORPasteboard : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QORPasteboard, QorPlatform::Foundation::Object)
public:
    using Value = QorPlatform::Foundation::Value;
    using Dictionary = QorPlatform::Foundation::ValueDictionary;
    using SubDesigns = std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>;
    using Background = QorSoftware::libQh4::Background;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QORPasteboard>& c);

    // False, the pasteboard untouched, for no designs or a container that cannot be saved.
    static bool sendQorEmbroideryToPasteboardWithDesigns(const SubDesigns& designs, const QORHoopIdentifier* hoopId,
                                                         const std::shared_ptr<Background>& background,
                                                         const std::shared_ptr<QorPlatform::Foundation::Object>& owner,
                                                         const std::optional<std::string>& title,
                                                         const Dictionary& additionalKeys);
    static bool sendQorEmbroideryToPasteboardWithBytes(std::vector<uint8_t> bytes,
                                                       const std::shared_ptr<QorPlatform::Foundation::Object>& owner,
                                                       const std::optional<std::string>& title,
                                                       const Dictionary& additionalKeys);
    // The clipboard's dictionary when its root is one holding "qh4" bytes; nothing otherwise.
    static std::optional<Dictionary> readQorEmbroideryDictionaryFromPasteboard();
    // False, and no output touched, when there is no clipboard dictionary or its container
    // does not load. Null outputs are not filled; hoop and title outputs are left as they
    // were when the clipboard has none.
    static bool readQorEmbroideryFromPasteboardToDesigns(SubDesigns& designs,
                                                         std::shared_ptr<QORHoopIdentifier>* hoopId,
                                                         std::shared_ptr<Background>* backgroundOut,
                                                         const QorSoftware::Hoops::IDatabase* hoopDatabase,
                                                         std::string* title);
    static bool isQorEmbroideryPasteAvailable();
    // Watching the general pasteboard for the clipboard type, not yet observing.
    static std::shared_ptr<QORPasteboard> pasteboardStateQorEmbroidery();

    // The classes a clipboard dictionary's further keys may hold.
    static QorPlatform::Foundation::AllowedClasses ClipboardClasses();

    QORPasteboard() = default;
    ~QORPasteboard() override;

    void startObserving();
    void stopObserving();
    void checkPasteboard();
    int32_t calculateIsAvailable() const;

    std::shared_ptr<QorPlatform::AppKit::Pasteboard> pasteboard() const;
    void setPasteboard(std::shared_ptr<QorPlatform::AppKit::Pasteboard> pasteboard);
    std::optional<std::vector<std::string>> pasteboardTypes() const;
    void setPasteboardTypes(std::optional<std::vector<std::string>> types);
    std::shared_ptr<QorPlatform::Foundation::Timer> checkingTimer() const;
    int32_t isAvailable() const;
    void setIsAvailable(int32_t available);
    double timerLength() const;
    void setTimerLength(double seconds);
    int64_t changeCount() const;
    void setChangeCount(int64_t count);

private:
    mutable std::recursive_mutex m_lock; // the object's monitor; properties are read under it
    std::shared_ptr<QorPlatform::AppKit::Pasteboard> m_pasteboard;
    std::optional<std::vector<std::string>> m_pasteboardTypes;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_checkingTimer;
    int32_t m_isAvailable = kPasteAvailabilityUnknown;
    double m_timerLength = kPasteboardCheckPeriod;
    int64_t m_changeCount = kPasteboardChangeCountUnknown;
};
