/*
 * Builds the errors and exceptions that the life view raises over OpenGL trouble, and shows them
 * in an alert. The factories format a technical text and pass it through one helper chain that
 * fills a keyed map with a localized headline and that text. The text is dropped from the map
 * again unless Shift is down or the caller wants it kept. The free functions throw what the
 * factories return.
 */
#include "SkeinhubUI1/LifeView/LifeViewException.h"

#include "Localization/ILocalization.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Event.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace QorSoftware {

namespace {

// Key state is read from the model, so a headless test sets it through an event.
bool ShiftHeld()
{
    using namespace QorPlatform::AppKit;
    return (Application::Shared()->CurrentModifierFlags() & kShiftKeyMask) != 0;
}

// With reduce set, the detail survives only if Shift is down at this moment, not when the alert
// opens. An untranslated headline falls back to the English key.
LifeViewError MakeError(int code, const std::string& detail, bool reduce)
{
    LifeViewError error;
    error.domain = kLifeViewErrorDomain;
    error.code = code;
    const std::string key = "Life View isn\u2019t compatible with this Mac.";
    error.userInfo[kLocalizedDescriptionKey] = Localization::TranslateEnglishText(key).value_or(key);
    error.userInfo[kLocalizedRecoverySuggestionErrorKey] = detail;
    if (reduce && !ShiftHeld()) {
        error.userInfo.erase(kLocalizedFailureReasonErrorKey);
        error.userInfo.erase(kLocalizedRecoverySuggestionErrorKey);
    }
    return error;
}

LifeViewException MakeException(int code, const std::string& detail, bool reduce)
{
    LifeViewException e(MakeError(code, detail, reduce));
    return e;
}

} // namespace

std::string LifeViewError::Description() const
{
    const auto it = userInfo.find(kLocalizedDescriptionKey);
    return it == userInfo.end() ? std::string() : it->second;
}

std::string LifeViewError::RecoverySuggestion() const
{
    const auto it = userInfo.find(kLocalizedRecoverySuggestionErrorKey);
    return it == userInfo.end() ? std::string() : it->second;
}

// The base reads error before it is moved into m_error, and m_detail reads m_error, so the member
// order matters. An empty suggestion adds no trailing space to what().
LifeViewException::LifeViewException(LifeViewError error)
    : std::runtime_error(error.Description() + (error.RecoverySuggestion().empty() ? "" : " " + error.RecoverySuggestion())),
      m_error(std::move(error)), m_detail(m_error.RecoverySuggestion())
{
}

LifeViewException LifeViewException::RaiseExceptionWithOpenGLError(int glError, const char* functionName)
{
    char text[160];
    // Code 1282 in "Draw" gives "Error 1282 (0x502) in Draw"; longer text is cut to fit the
    // buffer.
    std::snprintf(text, sizeof text, "Error %d (0x%x) in %s", glError, unsigned(glError), functionName ? functionName : "");
    LifeViewException e = MakeException(glError, text, true);
    // Set again because the reduced error may have lost the text, which would leave m_detail
    // empty.
    e.m_detail = text;
    return e;
}

LifeViewException LifeViewException::RaiseExceptionWithErrorString(const char* text)
{
    const std::string detail = text ? text : "";
    LifeViewException e = MakeException(-1, detail, true);
    e.m_detail = detail;
    return e;
}

LifeViewException LifeViewException::RaiseExceptionWithErrorString2(const std::string& text)
{
    return MakeException(-1, text, false);
}

void LifeViewException::RunAlert() const
{
    auto alert = QorPlatform::Foundation::Make<QorPlatform::AppKit::Alert>();
    alert->SetStyle(QorPlatform::AppKit::AlertStyle::Critical);
    alert->SetMessageText(m_error.Description());
    alert->SetInformativeText(m_error.RecoverySuggestion());
    alert->RunModal();
}

void RaiseLifeViewException2(int glError, const char* functionName)
{
    throw LifeViewException::RaiseExceptionWithOpenGLError(glError, functionName);
}

void RaiseLifeViewException1(const char* text)
{
    throw LifeViewException::RaiseExceptionWithErrorString(text);
}

void RaiseGlExceptionOnError(const char* functionName)
{
    // glGetError clears the flag it returns, so the code must travel in the exception.
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        RaiseLifeViewException2(int(error), functionName);
}

} // namespace QorSoftware
