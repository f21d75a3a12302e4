#pragma once
// What the life view's OpenGL layer raises when the graphics hardware or the context
// cannot do what the view needs. The error goes to an alert whose technical detail shows
// only while Shift is held as the failure is made (or when the detail is not reduced).
#include <map>
#include <stdexcept>
#include <string>

namespace QorSoftware {

inline constexpr const char* kLifeViewErrorDomain = "com.skeinhub.dirozarida1.lifeview";
inline constexpr const char* kLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr const char* kLocalizedFailureReasonErrorKey = "NSLocalizedFailureReason";
inline constexpr const char* kLocalizedRecoverySuggestionErrorKey = "NSLocalizedRecoverySuggestion";

struct LifeViewError {
    std::string domain;
    int code = 0;
    std::map<std::string, std::string> userInfo;
    std::string Description() const;
    // Empty when the detail was left out.
    std::string RecoverySuggestion() const;
};

class LifeViewException : public std::runtime_error {
public:
    explicit LifeViewException(LifeViewError error);
    const LifeViewError& Error() const { return m_error; }
    void SetError(LifeViewError error) { m_error = std::move(error); }
    // The technical detail, whether or not the alert shows it.
    const std::string& Detail() const { return m_detail; }

    // Each makes a new exception; none throws.
    static LifeViewException RaiseExceptionWithOpenGLError(int glError, const char* functionName);
    static LifeViewException RaiseExceptionWithErrorString(const char* text);
    static LifeViewException RaiseExceptionWithErrorString2(const std::string& text);

    // The alert of the error, modal.
    void RunAlert() const;

private:
    LifeViewError m_error;
    std::string m_detail;
};

[[noreturn]] void RaiseLifeViewException2(int glError, const char* functionName);
[[noreturn]] void RaiseLifeViewException1(const char* text);
// Raises with the pending GL error, if any, and the function's name.
void RaiseGlExceptionOnError(const char* functionName);

} // namespace QorSoftware
