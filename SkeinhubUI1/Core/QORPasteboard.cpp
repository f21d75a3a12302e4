/*
 * Puts embroidery designs on the general pasteboard, reads them back and watches whether a paste
 * is possible. Sending saves the design to bytes, wraps them with a title and extra keys in a
 * dictionary and archives that under one clipboard type; reading undoes these steps and checks
 * each one. The instance part is separate: a repeating timer calls checkPasteboard, which compares
 * change counts and updates the observable availability. The state of an instance is guarded by
 * m_lock, which methods take again while already holding it.
 */
#include "SkeinhubUI1/Core/QORPasteboard.h"

#include "Platform/AppKit/Pasteboard.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/RunLoop.h"
#include "Qh4/Emb/EmbIO.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"

#include <exception>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using QorSoftware::Qh4::Qh4DesignData;
namespace EmbIO = QorSoftware::Qh4::EmbIO;

namespace {

std::shared_ptr<AppKit::Pasteboard> GeneralPasteboard()
{
    return AppKit::Pasteboard::WithName(AppKit::kGeneralPasteboardName);
}

} // namespace

void QORPasteboard::Describe(Foundation::ClassBuilder<QORPasteboard>& c)
{
    // The names of the first and third properties are the ones setIsAvailable and setChangeCount
    // report their changes under, so they have to stay in step.
    c.Property("isAvailable", &QORPasteboard::isAvailable, &QORPasteboard::setIsAvailable)
        .Property("timerLength", &QORPasteboard::timerLength, &QORPasteboard::setTimerLength)
        .Property("changeCount", &QORPasteboard::changeCount, &QORPasteboard::setChangeCount)
        .Method("checkPasteboard", [](QORPasteboard& p, const Value&) { p.checkPasteboard(); })
        .Method("startObserving", [](QORPasteboard& p, const Value&) { p.startObserving(); })
        .Method("stopObserving", [](QORPasteboard& p, const Value&) { p.stopObserving(); });
}

// The classes the unarchiver is allowed to create from clipboard data. An object of another class
// put among the additional keys would need its name added here to be read back.
Foundation::AllowedClasses QORPasteboard::ClipboardClasses()
{
    auto classes = Foundation::PropertyListClasses();
    classes.push_back(Foundation::kValueClassName);
    classes.push_back(Foundation::kColourClassName);
    classes.push_back(NSQorEmbThread::StaticClass().Name());
    return classes;
}

// Builds a whole design around the given sub-designs, saves it to bytes and leaves the pasteboard
// work to the bytes variant. An empty list, a failed save or an exception returns false before the
// pasteboard is touched. Hoop and background are optional.
bool QORPasteboard::sendQorEmbroideryToPasteboardWithDesigns(const SubDesigns& designs, const QORHoopIdentifier* hoopId,
                                                             const std::shared_ptr<Background>& background,
                                                             const std::shared_ptr<Foundation::Object>& owner,
                                                             const std::optional<std::string>& title,
                                                             const Dictionary& additionalKeys)
{
    if (designs.empty())
        return false;
    Qh4DesignData design;
    design.subDesigns = designs;
    if (hoopId) {
        const auto ref = hoopId->getHoopRef();
        auto hoop = std::make_shared<QorSoftware::libQh4::Hoop>();
        hoop->ID = ref.id;
        hoop->UIHint = ref.uiHint;
        // The design stores orientation as a number: 0 for natural and 1 for anything else. The
        // reading side tests for 0.
        hoop->Orientation = ref.orientation != QorSoftware::Hoops::HoopOrientation::Natural ? 1 : 0;
        hoop->Width = static_cast<uint16_t>(ref.width);
        hoop->Height = static_cast<uint16_t>(ref.height);
        design.hoop = std::move(hoop);
    }
    if (background)
        design.background = background;
    std::vector<uint8_t> bytes;
    try {
        // The notation is worked out before saving, so that the saved bytes include it. Both calls
        // sit in the try block, so an exception from either becomes a log line and false.
        design.CalculateNotation();
        if (!EmbIO::Save(bytes, design, EmbIO::OverwriteCountsAndBounds))
            return false;
    } catch (const std::exception& e) {
        Foundation::Log("QORPasteboard: the design could not be saved for the clipboard (%s)\n", e.what());
        return false;
    }
    return sendQorEmbroideryToPasteboardWithBytes(std::move(bytes), owner, title, additionalKeys);
}

bool QORPasteboard::sendQorEmbroideryToPasteboardWithBytes(std::vector<uint8_t> bytes,
                                                           const std::shared_ptr<Foundation::Object>& owner,
                                                           const std::optional<std::string>& title,
                                                           const Dictionary& additionalKeys)
{
    Dictionary dictionary;
    dictionary[kQorEmbroideryQh4Key] = Value(std::move(bytes));
    if (title)
        dictionary[kQorEmbroideryTitleKey] = Value(*title);
    // Runs last, so an additional key replaces an entry of the same name: with title "A" and an
    // additional title "B", "B" is archived. The same holds for the design bytes.
    for (const auto& [key, value] : additionalKeys)
        dictionary[key] = value;
    std::string error;
    // Archiving comes before ClearContents, so a dictionary that cannot be archived leaves the
    // user's earlier clipboard contents in place.
    auto archive = Foundation::KeyedArchiver::ArchivedData(Value(std::move(dictionary)), &error);
    if (!archive) {
        Foundation::Log("QORPasteboard: the clipboard dictionary could not be archived (%s)\n", error.c_str());
        return false;
    }
    const auto general = GeneralPasteboard();
    if (!general)
        return false;
    general->ClearContents();
    // The type is declared after clearing and before its data is set. From the clearing on, the
    // old contents are gone even if SetData then returns false.
    general->DeclareTypes({AppKit::kEmbroideryClipboardType}, owner);
    return general->SetData(std::move(*archive), AppKit::kEmbroideryClipboardType);
}

// Gives a dictionary only when the type is present, the archive reads, its root is a dictionary
// and the design entry holds bytes. Callers rely on that last check and use the bytes without
// testing again. Only an unreadable archive is logged; the other cases just mean there is nothing
// to paste.
std::optional<QORPasteboard::Dictionary> QORPasteboard::readQorEmbroideryDictionaryFromPasteboard()
{
    const auto general = GeneralPasteboard();
    if (!general || general->AvailableTypeFromArray({AppKit::kEmbroideryClipboardType}).empty())
        return std::nullopt;
    const auto data = general->DataForType(AppKit::kEmbroideryClipboardType);
    if (!data)
        return std::nullopt;
    std::string error;
    const auto root = Foundation::UnarchivedObjectOfClasses(ClipboardClasses(), *data, &error);
    if (!root) {
        Foundation::Log("QORPasteboard: the clipboard data is no readable archive (%s)\n", error.c_str());
        return std::nullopt;
    }
    const Dictionary* dictionary = root->Dictionary();
    if (!dictionary)
        return std::nullopt;
    const auto qh4 = dictionary->find(kQorEmbroideryQh4Key);
    if (qh4 == dictionary->end() || !qh4->second.Bytes())
        return std::nullopt;
    // Returned as a copy, because the pointer refers into root, which ends with this function.
    return *dictionary;
}

// Nothing is written to the outputs until the design has loaded, so after false they hold what the
// caller put there. Every output but the designs may be null. After success the background is
// assigned even when the design has none, while hoop and title change only when the clipboard
// supplies them.
bool QORPasteboard::readQorEmbroideryFromPasteboardToDesigns(SubDesigns& designs, std::shared_ptr<QORHoopIdentifier>* hoopId,
                                                             std::shared_ptr<Background>* backgroundOut,
                                                             const QorSoftware::Hoops::IDatabase* hoopDatabase,
                                                             std::string* title)
{
    const auto dictionary = readQorEmbroideryDictionaryFromPasteboard();
    if (!dictionary)
        return false;
    // Bytes of any program of the user: a load that fails in any way pastes nothing.
    Qh4DesignData design;
    try {
        // The lookup and the dereference cannot fail here, since the dictionary reader has checked
        // that this entry exists and holds bytes.
        const auto status = EmbIO::Load(*dictionary->at(kQorEmbroideryQh4Key).Bytes(), design);
        if (!status) {
            Foundation::Log("QORPasteboard: the clipboard's design does not load (status %d)\n", int(status.Code()));
            return false;
        }
    } catch (const std::exception& e) {
        Foundation::Log("QORPasteboard: the clipboard's design does not load (%s)\n", e.what());
        return false;
    }
    designs = design.subDesigns;
    if (backgroundOut)
        *backgroundOut = design.background;
    if (hoopId && design.hoop) {
        const auto& hoop = *design.hoop;
        // For a natural hoop the stored sides are swapped: Width 100 and Height 150 go on as width
        // 150 and height 100. With any other orientation they go on as 100 and 150.
        const bool natural = hoop.Orientation == 0;
        const unsigned width = natural ? hoop.Height : hoop.Width;
        const unsigned height = natural ? hoop.Width : hoop.Height;
        // An empty hint is passed as an empty Value rather than as empty text.
        const Value hint = hoop.UIHint.empty() ? Value() : Value(hoop.UIHint);
        *hoopId = QORHoopIdentifier::hoopWithIdentifier(hoop.ID.c_str(), natural, Value(width), Value(height), hint,
                                                        hoopDatabase);
    }
    if (title) {
        const auto it = dictionary->find(kQorEmbroideryTitleKey);
        if (it != dictionary->end() && it->second.String())
            *title = *it->second.String();
    }
    return true;
}

// Looks only at the declared types and does not unarchive anything, which keeps it cheap. A true
// answer therefore does not promise that the read will succeed.
bool QORPasteboard::isQorEmbroideryPasteAvailable()
{
    const auto general = GeneralPasteboard();
    if (!general)
        return false;
    const auto types = general->Types();
    return std::find(types.begin(), types.end(), AppKit::kEmbroideryClipboardType) != types.end();
}

// Sets up what to watch but starts no timer. The caller must call startObserving, or
// checkPasteboard itself, before the availability reflects the pasteboard.
std::shared_ptr<QORPasteboard> QORPasteboard::pasteboardStateQorEmbroidery()
{
    auto state = Foundation::Make<QORPasteboard>();
    state->setPasteboard(GeneralPasteboard());
    state->setPasteboardTypes(std::vector<std::string>{AppKit::kEmbroideryClipboardType});
    return state;
}

QORPasteboard::~QORPasteboard()
{
    // The timer holds only a weak reference, so the object can go while the timer is still
    // scheduled; it is stopped here rather than at its next firing.
    if (m_checkingTimer)
        m_checkingTimer->Invalidate();
}

// Does nothing when a timer already exists, so repeated calls never stack timers. The object must
// be owned by a shared_ptr, as shared_from_this requires.
void QORPasteboard::startObserving()
{
    std::lock_guard lock(m_lock);
    if (m_checkingTimer)
        return;
    // A strong reference in the callback would form a cycle, object to timer to object, and the
    // destructor would never run.
    std::weak_ptr<QORPasteboard> weak = std::static_pointer_cast<QORPasteboard>(shared_from_this());
    m_checkingTimer = Foundation::Timer::Scheduled(m_timerLength, true, [weak](Foundation::Timer& timer) {
        if (const auto self = weak.lock())
            self->checkPasteboard();
        else
            timer.Invalidate();
    });
}

void QORPasteboard::stopObserving()
{
    std::lock_guard lock(m_lock);
    if (m_checkingTimer)
        m_checkingTimer->Invalidate();
    // Clearing the pointer is what lets a later startObserving schedule a new timer.
    m_checkingTimer.reset();
}

void QORPasteboard::checkPasteboard()
{
    // The setters and calculateIsAvailable called below lock m_lock again on this thread, so it
    // has to be a recursive mutex.
    std::lock_guard lock(m_lock);
    if (!m_pasteboard)
        return;
    const int64_t count = m_pasteboard->ChangeCount();
    // An unchanged count ends the check without listing the types. With 7 stored, a count of 7
    // returns here, while 8 is stored and the availability worked out again.
    if (count == m_changeCount)
        return;
    setChangeCount(count);
    setIsAvailable(calculateIsAvailable());
}

// Unknown means that the pasteboard or the list of wanted types is not set. With both set, one
// type in common is enough for available; an empty wanted list gives not available.
int32_t QORPasteboard::calculateIsAvailable() const
{
    std::lock_guard lock(m_lock);
    if (!m_pasteboard || !m_pasteboardTypes)
        return kPasteAvailabilityUnknown;
    const auto types = m_pasteboard->Types();
    for (const auto& type : types)
        if (std::find(m_pasteboardTypes->begin(), m_pasteboardTypes->end(), type) != m_pasteboardTypes->end())
            return kPasteAvailable;
    return kPasteNotAvailable;
}

std::shared_ptr<AppKit::Pasteboard> QORPasteboard::pasteboard() const
{
    std::lock_guard lock(m_lock);
    return m_pasteboard;
}

void QORPasteboard::setPasteboard(std::shared_ptr<AppKit::Pasteboard> pasteboard)
{
    std::lock_guard lock(m_lock);
    // The stored count and availability stay as they are; the next check compares the new
    // pasteboard's count with the stored one.
    m_pasteboard = std::move(pasteboard);
}

std::optional<std::vector<std::string>> QORPasteboard::pasteboardTypes() const
{
    std::lock_guard lock(m_lock);
    return m_pasteboardTypes;
}

void QORPasteboard::setPasteboardTypes(std::optional<std::vector<std::string>> types)
{
    std::lock_guard lock(m_lock);
    // Changing the types does not work out the availability again by itself.
    m_pasteboardTypes = std::move(types);
}

std::shared_ptr<Foundation::Timer> QORPasteboard::checkingTimer() const
{
    std::lock_guard lock(m_lock);
    return m_checkingTimer;
}

int32_t QORPasteboard::isAvailable() const
{
    std::lock_guard lock(m_lock);
    return m_isAvailable;
}

void QORPasteboard::setIsAvailable(int32_t available)
{
    std::lock_guard lock(m_lock);
    // The change is made through SetObserved, under the property's registered name, and with the
    // lock held. Assigning the member directly would bypass observers.
    Foundation::SetObserved(*this, "isAvailable", m_isAvailable, available);
}

double QORPasteboard::timerLength() const
{
    std::lock_guard lock(m_lock);
    return m_timerLength;
}

void QORPasteboard::setTimerLength(double seconds)
{
    std::lock_guard lock(m_lock);
    // A running timer keeps the interval it was scheduled with; the new length counts from the
    // next stopObserving and startObserving.
    m_timerLength = seconds;
}

int64_t QORPasteboard::changeCount() const
{
    std::lock_guard lock(m_lock);
    return m_changeCount;
}

void QORPasteboard::setChangeCount(int64_t count)
{
    std::lock_guard lock(m_lock);
    Foundation::SetObserved(*this, "changeCount", m_changeCount, count);
}
