/*
 * Keeps integers and strings in a user defaults domain. The object holds only the domain's name:
 * each call opens the defaults afresh, so nothing is cached between calls, and each store
 * synchronizes before it returns. Reads check the kind of the value found and give nothing when it
 * does not fit.
 */
#include "SkeinhubUI1/Core/PersistentSettings.h"

#include "Platform/Foundation/UserDefaults.h"

#include <cmath>

namespace QorSoftware::ExportEmbroideryOSX {

namespace {

class SettingsOnSharedPlist : public IPersistentSettings {
public:
    explicit SettingsOnSharedPlist(std::string applicationId) : m_applicationId(std::move(applicationId)) {}

    void SetI(const std::string& key, int64_t value) const override
    {
        QorPlatform::Foundation::UserDefaults defaults(m_applicationId);
        defaults.SetObject(key, QorPlatform::Foundation::Value(static_cast<long long>(value)));
        defaults.Synchronize();
    }
    void SetS(const std::string& key, const std::string& value) const override
    {
        QorPlatform::Foundation::UserDefaults defaults(m_applicationId);
        defaults.SetObject(key, QorPlatform::Foundation::Value(value));
        defaults.Synchronize();
    }
    std::optional<int64_t> GetI(const std::string& key) const override
    {
        const QorPlatform::Foundation::UserDefaults defaults(m_applicationId);
        const auto v = defaults.ObjectForKey(key);
        using Kind = QorPlatform::Foundation::Value::Kind;
        // Integers may come back from other kinds: a double of 2.9 reads as 2 and -2.9 as -2,
        // since the cast drops the fraction.
        switch (v.GetKind()) {
        case Kind::Integer:
        case Kind::Bool: return v.AsInteger();
        case Kind::Float:
        case Kind::Double: {
            const double d = v.AsDouble();
            // Casting a double outside the int64_t range is undefined, so the bounds sit just
            // inside it. The finiteness test is needed for NaN, which passes both comparisons.
            if (!std::isfinite(d) || d < -9.2e18 || d > 9.2e18)
                return std::nullopt;
            return int64_t(d);
        }
        case Kind::String: {
            // Text counts only when it is an integer as a whole.
            const std::string& s = *v.String();
            if (s.empty())
                return std::nullopt;
            size_t used = 0;
            try {
                const long long n = std::stoll(s, &used, 10);
                // "12" uses both characters and gives 12; "12px" stops after 2 of 4 and gives
                // nothing. Text without digits or beyond the range throws and ends in the handler.
                return used == s.size() ? std::optional<int64_t>(n) : std::nullopt;
            } catch (...) {
                return std::nullopt;
            }
        }
        default: return std::nullopt;
        }
    }
    std::optional<std::string> GetS(const std::string& key) const override
    {
        const QorPlatform::Foundation::UserDefaults defaults(m_applicationId);
        const auto v = defaults.ObjectForKey(key);
        if (const std::string* s = v.String())
            return *s;
        return std::nullopt;
    }

private:
    std::string m_applicationId;
};

} // namespace

std::unique_ptr<IPersistentSettings> MakeSettingsOnSharedPlist(const char* applicationId)
{
    // A std::string cannot be built from a null pointer, so null becomes an empty domain name.
    return std::make_unique<SettingsOnSharedPlist>(applicationId ? applicationId : "");
}

} // namespace QorSoftware::ExportEmbroideryOSX
