/*
 * Passes the program's settings provider into the library and supplies button titles and a modal
 * alert. The English text serves as the lookup key, so a missing translation still gives a
 * readable title.
 */
#include "SkeinhubUI1/Core/FrameworkEntry.h"

#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Localization/ILocalization.h"
#include "Platform/AppKit/Alert.h"

namespace {

// The program's translation of a key, or the key itself when it has none.
std::string MainBundleString(const std::string& key)
{
    return QorSoftware::Localization::TranslateEnglishText(key).value_or(key);
}

} // namespace

void InitSettingsProvider_QorUIFramework(const QorSoftware::SettingsProvider::ISettingsProvider* provider)
{
    if (provider == nullptr)
        return;
    // The provider is set through the lock object, which lives until the function returns.
    QorSoftware::SettingsProvider::Singleton::Lock lock;
    lock.set(*provider);
}

std::string RunAlertOKButtonTitle() { return MainBundleString("OK"); }

std::string RunAlertCancelButtonTitle() { return MainBundleString("Cancel"); }

void QorFwShowNotImplOnFn1(const char* functionName, const std::string& detail)
{
    auto alert = QorPlatform::Foundation::Make<QorPlatform::AppKit::Alert>();
    // A null name becomes empty text, because appending a null character pointer to a string is
    // undefined.
    alert->SetMessageText(std::string("Not implemented:\n\t") + (functionName ? functionName : "") +
                          (detail.empty() ? std::string() : "\n" + detail));
    alert->RunModal();
}
