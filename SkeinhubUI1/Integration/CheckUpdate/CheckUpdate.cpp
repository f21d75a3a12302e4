/*
 * Carries an update check from the due-time test to the user's answer.
 * checkForUpdateUsingAutomatic sends the request from a worker thread and hands the reduced status
 * back to the main thread, where finishCheckForUpdate either ends quietly or goes through doAlert
 * to alertResponse. The date stored in the program's defaults links one check to the next: it
 * decides whether an automatic check is due and is moved on by the answer or by the chosen
 * reminder. The object must be owned by a shared_ptr, since callbacks are made through
 * shared_from_this. A cancelled object stays silent, because its flag is never set back.
 */
#include "SkeinhubUI1/Integration/CheckUpdate/CheckUpdate.h"

#include "Hoops/UrlRequest.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/ProgramInformation.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Foundation/Url.h"

#include <cctype>
#include <chrono>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace {

// The reminder's items and their delays, in the pop-up's order.
struct UpdateReminder {
    // Used as the key for ProgramLocalizedString, so the pop-up shows the translated text.
    const char* title;
    double seconds;
};
// alertResponse uses the pop-up's selected index directly in this table, so the order here is also
// the meaning of a choice: index 2 is "1 day", 86400 seconds.
constexpr UpdateReminder kUpdateReminders[] = {
    {"1 hour", 3600}, {"6 hours", 21600}, {"1 day", 86400}, {"3 days", 259200}, {"1 week", 604800},
};

// The result can be null, and callers test it before use.
Foundation::UserDefaults* UpdateDefaults() { return AppKit::Application::Shared()->Defaults(); }

// Gives an empty string when there are no defaults, no stored address or a stored value that is
// not a string; the caller takes all of these as having no server.
std::string UpdateServerAddress()
{
    auto* defaults = UpdateDefaults();
    if (!defaults)
        return {};
    // The text pointer below points into this value, so the value has to stay in scope until the
    // string is copied.
    const Foundation::Value stored = defaults->ObjectForKey(kUpdateServerAddressKey);
    const std::string* text = stored.String();
    return text ? *text : std::string();
}

// Builds the row with the label and the pop-up. The pop-up is also handed out through the
// reference, because its selection is read later, when the alert is answered.
std::shared_ptr<AppKit::View> MakeReminderChoice(std::shared_ptr<AppKit::PopUpButton>& popup)
{
    auto view = Foundation::Make<AppKit::View>(Foundation::Rect{0, 0, 300, 40});
    auto label = AppKit::TextField::Label(ProgramLocalizedString(kRemindMeAgainLabel), Foundation::Rect{4, 0, 150, 24});
    label->SetAlignment(AppKit::TextAlignment::Right);
    label->SetEditable(false);
    label->SetBezeled(false);
    label->SetDrawsBackground(false);
    view->AddSubview(label);
    popup = Foundation::Make<AppKit::PopUpButton>(Foundation::Rect{154, 0, 100, 30});
    // Items are added in table order, which keeps the selected index and the table in step.
    for (const auto& r : kUpdateReminders)
        popup->AddItemWithTitle(ProgramLocalizedString(r.title));
    view->AddSubview(popup);
    return view;
}

} // namespace

CheckUpdate::CheckUpdate() = default;

// A retry that is still waiting is stopped with the object. Its callback holds only a weak
// pointer, so it would find nothing to call in any case.
CheckUpdate::~CheckUpdate()
{
    if (m_noSheetTimer)
        m_noSheetTimer->Invalidate();
}

// Seconds since 1970, from the environment's clock when one is set. The stored due date uses the
// same scale, so the two compare directly.
double CheckUpdate::Now() const
{
    if (m_environment.now)
        return m_environment.now();
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string CheckUpdate::RequestAddress(const std::string& server, const std::string& shortVersion,
                                        const std::string& build)
{
    // Only these characters stay as they are in the version parts, so a "+" or "&" in a version
    // cannot change the query. The unsigned char parameter matters: isalnum is undefined for
    // negative values.
    const auto keep = [](unsigned char ch) { return std::isalnum(ch) != 0 || ch == '-' || ch == '.' || ch == '_' || ch == '~'; };
    std::string base = server;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + kUpdateCheckPath + "/?version=" + Foundation::PercentEncoded(shortVersion, keep) + "." +
           Foundation::PercentEncoded(build, keep) + "&os=mac";
}

// Reduces an answer to one number, so that a failure, a missing status and an oversized body all
// take the error path as 0. A body of exactly 65536 bytes still passes; one byte more does not.
int32_t CheckUpdate::AnswerCode(std::optional<int32_t> httpStatus, bool failed, std::size_t bodyBytes)
{
    if (failed || !httpStatus || bodyBytes > kMaxUpdateAnswerBytes)
        return 0;
    // A 204 has no body: one that comes with it is not the server's answer.
    if (*httpStatus == 204 && bodyBytes > 0)
        return 0;
    return *httpStatus;
}

bool CheckUpdate::isRequestRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requestRunning;
}

// Due once the clock is strictly past the stored date. Without defaults or without a date the
// check is due, so a first run asks at once.
bool CheckUpdate::isItTimeToCheck() const
{
    auto* defaults = UpdateDefaults();
    if (!defaults)
        return true;
    // Anything but a date counts as due.
    const Foundation::Value stored = defaults->ObjectForKey(kNextUpgradeCheckKey);
    const auto* date = stored.Get<Foundation::Date>();
    return !date || Now() > date->secondsSince1970;
}

// Overwrites the stored date whatever it was, so it can also bring the next check nearer. Zero
// seconds makes the check due again as soon as the clock moves on.
void CheckUpdate::delayNextCheckFor(double seconds)
{
    if (auto* defaults = UpdateDefaults())
        defaults->SetObject(kNextUpgradeCheckKey, Foundation::Value(Foundation::Date{Now() + seconds}));
}

void CheckUpdate::delayNextCheckForADay()
{
    auto* defaults = UpdateDefaults();
    if (!defaults)
        return;
    const Foundation::Value stored = defaults->ObjectForKey(kNextUpgradeCheckKey);
    const auto* date = stored.Get<Foundation::Date>();
    // A date from an hour ago becomes a day from now, while one three days ahead stays, so a
    // longer reminder chosen by the user survives. With no date stored, automatic checks remain
    // due.
    if (date && date->secondsSince1970 < Now() + kUpdateCheckADay)
        delayNextCheckFor(kUpdateCheckADay);
}

// The request itself is not stopped. Its answer finds the flag set when it arrives, clears the
// running state and goes no further; the delegate is not told.
void CheckUpdate::cancelCheck()
{
    m_parentWindow.reset();
    m_cancelled = true;
    if (m_noSheetTimer) {
        m_noSheetTimer->Invalidate();
        m_noSheetTimer.reset();
    }
}

bool CheckUpdate::checkForUpdateUsingAutomatic(bool automatic, const std::shared_ptr<AppKit::Window>& window)
{
    // The due time holds back automatic checks only; a running request holds back both kinds.
    if (isRequestRunning() || (automatic && !isItTimeToCheck()))
        return false;
    m_parentWindow = window;
    const std::string server = UpdateServerAddress();
    if (server.empty()) {
        // Nothing to ask: silence when automatic, the error alert on demand.
        if (!automatic)
            finishCheckForUpdate(0, false);
        else
            TellDelegate();
        return false;
    }
    // Missing version values become empty strings, so the request is still made.
    const std::string address =
        RequestAddress(server, Foundation::ProgramInformation(Foundation::kProgramShortVersionKey).value_or(""),
                       Foundation::ProgramInformation(Foundation::kProgramBuildKey).value_or(""));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requestRunning = true;
    }
    // The request does not keep the object alive: if the last owner lets go while it runs, the
    // answer is dropped.
    std::weak_ptr<CheckUpdate> weak = std::static_pointer_cast<CheckUpdate>(shared_from_this());
    Foundation::DispatchAsyncGlobal([weak, address, automatic] {
        // The worker touches no member of the object. It works on captured copies and a static
        // method, and the state changes wait for the main thread.
        const auto answer = QorSoftware::Skeinhub::MakeUrlRequest()->Get(address, {},
                                                                          QorSoftware::Skeinhub::ERequestLogging::None);
        const int32_t code = AnswerCode(answer.httpStatus, answer.error != nullptr, answer.value.size());
        Foundation::DispatchAsyncMain([weak, code, automatic] {
            auto self = weak.lock();
            if (!self || self->m_cancelled) {
                // finishCheckForUpdate will not run on this path, so the running state is cleared
                // here; otherwise isRequestRunning would stay true.
                if (self) {
                    std::lock_guard<std::mutex> lock(self->m_mutex);
                    self->m_requestRunning = false;
                }
                return;
            }
            Foundation::Timer::Scheduled(kUpdateAnswerHopSeconds, false, [weak, code, automatic](Foundation::Timer&) {
                if (auto check = weak.lock())
                    check->finishCheckForUpdate(code, automatic);
            });
        });
    });
    return true;
}

// Clears the running state first, so the delegate or an alert's answer can start another check.
// The status 204 means an update exists, 200 means none, and anything else is an error.
void CheckUpdate::finishCheckForUpdate(int32_t code, bool automatic)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requestRunning = false;
    }
    if (m_cancelled)
        return;
    // An automatic check without an update shows nothing. After 200 the next one waits a day,
    // after 0 it is due again straight away, and after another status such as 500 the stored date
    // is left as it was.
    if (automatic && code != 204) {
        if (code == 200)
            delayNextCheckForADay();
        else if (code == 0)
            delayNextCheckFor(0);
        TellDelegate();
        return;
    }
    if (code == 204) {
        const std::string site = ProgramLocalizedString(kDownloadSiteAddress);
        std::string visit = ProgramLocalizedString(kUpdateVisitText);
        // Only the first placeholder is replaced; a translation without one is shown unchanged.
        if (const auto at = visit.find("%@"); at != std::string::npos)
            visit.replace(at, 2, site);
        doAlert(kUpdateCheckTitle, ProgramLocalizedString(kUpdateAvailableText) + "\n\n" + visit, site,
                AlertStyle::Informational, automatic);
    } else if (code == 200) {
        doAlert(kUpdateCheckTitle, kUpToDateText, std::nullopt, AlertStyle::Informational, automatic);
        delayNextCheckForADay();
    } else {
        doAlert(kUpdateCheckTitle, kUpdateErrorText, std::nullopt, AlertStyle::Critical, automatic);
    }
}

// Shows the alert or, while the parent has another sheet, keeps its contents for a later try. A
// url means that an update exists and decides the buttons. On a retry the references are the
// object's own members, so the assignments below assign them to themselves, which is harmless.
void CheckUpdate::doAlert(const std::string& title, const std::string& message, const std::optional<std::string>& url,
                          AlertStyle style, bool automatic)
{
    if (m_cancelled)
        return;
    // Drops the choice of an earlier alert, so that alertResponse cannot read a reminder that does
    // not belong to this one.
    m_popup.reset();
    m_url = url;
    m_onlyShowUIForUpdateNeeded = automatic;
    if (m_parentWindow && m_parentWindow->AttachedSheet()) {
        m_title = title;
        m_message = message;
        m_style = style;
        // At most one retry is pending; a newer alert replaces the one that was waiting.
        if (m_noSheetTimer)
            m_noSheetTimer->Invalidate();
        std::weak_ptr<CheckUpdate> weak = std::static_pointer_cast<CheckUpdate>(shared_from_this());
        m_noSheetTimer = Foundation::Timer::Scheduled(kUpdateAlertRetrySeconds, false, [weak](Foundation::Timer&) {
            if (auto check = weak.lock())
                check->alertTimer();
        });
        return;
    }
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->GetWindow()->SetTitle(ProgramLocalizedString(kUpdateWindowTitle));
    alert->SetStyle(style == AlertStyle::Critical ? AppKit::AlertStyle::Critical : AppKit::AlertStyle::Informational);
    alert->SetMessageText(ProgramLocalizedString(title));
    alert->SetInformativeText(ProgramLocalizedString(message));
    // Button order carries meaning: alertResponse opens the page for the first button when there
    // is a url, and reads the reminder for another one when there is a pop-up.
    if (url) {
        alert->AddButton(ProgramLocalizedString(kUpgradeNowButton));
        if (automatic) {
            alert->AddButton(ProgramLocalizedString(kRemindMeLaterButton));
            alert->SetAccessoryView(MakeReminderChoice(m_popup));
        } else {
            alert->AddButton(ProgramLocalizedString("OK"));
        }
    } else {
        alert->AddButton(ProgramLocalizedString("OK"));
    }
    // The strong pointer in the sheet's callback keeps the object alive until the user answers,
    // even if its owner lets go.
    auto self = std::static_pointer_cast<CheckUpdate>(shared_from_this());
    if (m_parentWindow)
        alert->BeginSheetModal(m_parentWindow, [self](long response) { self->alertResponse(response); });
    else
        alertResponse(alert->RunModal());
}

// The fired timer is let go first, so doAlert can schedule a new one if the parent is still busy.
void CheckUpdate::alertTimer()
{
    m_noSheetTimer.reset();
    if (!m_cancelled)
        doAlert(m_title, m_message, m_url, m_style, m_onlyShowUIForUpdateNeeded);
}

// For an alert without a url the first button is OK and opens nothing. Choosing the upgrade leaves
// the stored date alone; only the reminder button moves it.
void CheckUpdate::alertResponse(long response)
{
    if (response == AppKit::kAlertFirstButtonReturn) {
        if (m_url) {
            if (m_environment.openUrl) {
                m_environment.openUrl(*m_url);
            } else if (const std::string opener = Foundation::FindExecutableOnPath("xdg-open"); !opener.empty()) {
                // The address is one argument; no shell sees it.
                Foundation::LaunchDetachedProcess(opener, {*m_url});
            }
        }
    } else if (m_popup) {
        const long index = m_popup->IndexOfSelectedItem();
        // No selection (-1) or an index past the table falls back to the first entry, an hour.
        // Index 0 takes the same path with the same result.
        const bool known = index >= 1 && index < long(std::size(kUpdateReminders));
        delayNextCheckFor(kUpdateReminders[known ? index : 0].seconds);
    }
    TellDelegate();
    m_popup.reset();
}

// The delegate is held weakly, so one that has gone is skipped.
void CheckUpdate::TellDelegate()
{
    if (auto delegate = m_delegate.lock())
        delegate->updateCheckCompleted();
}
