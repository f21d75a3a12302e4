#pragma once
// Formatters turn a control's object value into text and text back into a value. A
// refusal carries the message an alert shows; the edited text stays.
#include "Platform/Foundation/Object.h"

#include <memory>
#include <optional>
#include <string>

namespace QorPlatform::AppKit {

class Formatter : public Foundation::Object {
    QOR_OBJECT(Formatter, Foundation::Object)
public:
    virtual std::string StringForObjectValue(const Foundation::Value& v) const { return v.AsString(); }
    // The text as a value; false with a message when the text is refused.
    virtual bool GetObjectValue(const std::string& text, Foundation::Value& value, std::string& error) const
    {
        value = Foundation::Value(text);
        error.clear();
        return true;
    }
    // While typing: false with a message refuses the keystroke.
    virtual bool IsPartialStringValid(const std::string& /*partial*/, std::string& error) const
    {
        error.clear();
        return true;
    }
};

enum class RoundingMode { Ceiling, Floor, Down, Up, HalfEven, HalfDown, HalfUp };
enum class NumberStyle { None, Decimal };

// Numbers through ICU: a pattern ("#,##0.00"), rounding, limits, integers or floats, and
// the decimal and grouping separators of a locale (the process's numeric locale unless
// one is set).
class NumberFormatter : public Formatter {
    QOR_OBJECT(NumberFormatter, Formatter)
public:
    // Longest text parsed; longer text is refused unread.
    static constexpr std::size_t kMaxParsedLength = 256;

    NumberFormatter();
    ~NumberFormatter() override;

    NumberStyle GetNumberStyle() const { return m_style; }
    void SetNumberStyle(NumberStyle s);
    // An ICU decimal pattern; an unusable pattern keeps the previous one (false).
    bool SetFormat(const std::string& pattern);
    const std::string& Format() const { return m_pattern; }
    void SetLocale(const std::string& locale);
    // The ICU locale in use ("en_US_POSIX" for the C locale).
    std::string Locale() const;
    RoundingMode GetRoundingMode() const { return m_rounding; }
    void SetRoundingMode(RoundingMode m);
    void SetMinimumFractionDigits(int n);
    void SetMaximumFractionDigits(int n);
    void SetUsesGroupingSeparator(bool on);
    bool AllowsFloats() const { return m_allowsFloats; }
    void SetAllowsFloats(bool on) { m_allowsFloats = on; }
    const std::optional<double>& Minimum() const { return m_minimum; }
    void SetMinimum(std::optional<double> v) { m_minimum = v; }
    const std::optional<double>& Maximum() const { return m_maximum; }
    void SetMaximum(std::optional<double> v) { m_maximum = v; }
    // A blank text reads as nil instead of being refused, for fields whose bound object
    // gives a cleared value its own meaning (SetNilValueForKey).
    bool BlankIsNil() const { return m_blankIsNil; }
    void SetBlankIsNil(bool on) { m_blankIsNil = on; }
    std::string DecimalSeparator() const;
    std::string GroupingSeparator() const;

    std::string StringForObjectValue(const Foundation::Value& v) const override;
    bool GetObjectValue(const std::string& text, Foundation::Value& value, std::string& error) const override;
    bool IsPartialStringValid(const std::string& partial, std::string& error) const override;

private:
    void Rebuild() const;
    std::string Symbol(int symbol, const char* fallback) const;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    NumberStyle m_style = NumberStyle::Decimal;
    std::string m_pattern, m_locale;
    RoundingMode m_rounding = RoundingMode::HalfEven;
    int m_minFraction = -1, m_maxFraction = -1;
    bool m_grouping = true, m_allowsFloats = true, m_blankIsNil = false;
    std::optional<double> m_minimum, m_maximum;
};

} // namespace QorPlatform::AppKit
