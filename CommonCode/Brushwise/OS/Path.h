#pragma once
// A file path as the platform spells it (UTF-8), joined with "/" and never normalised.
// Copies share one record that is never changed after it was filled.
#include <memory>
#include <string>

namespace QorSoftware::Brushwise {

class path {
public:
    struct impl {
        std::string native;
    };

    path();
    ~path();
    path(const path&) = default;
    path& operator=(const path&) = default;

    const std::string& get() const { return m_impl->native; }
    // This path, "/", then the name, which is not examined.
    path operator/(const std::string& name) const;
    path operator/(const path& other) const;
    std::string to_native_utf8() const { return m_impl->native; }
    static path from_native_utf8(const std::string& text);

private:
    explicit path(std::string text);
    std::shared_ptr<const impl> m_impl;
};

// The working folder; the empty path when it cannot be read.
path current_path();

} // namespace QorSoftware::Brushwise
