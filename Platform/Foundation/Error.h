#pragma once
// An error as the platform reports one to a user: a domain, a code and, when there is
// one, a recovery suggestion (the user information's only entry in the engine's use).
#include <optional>
#include <string>

namespace QorPlatform::Foundation {

struct Error {
    std::string domain;
    int code = 0;
    std::optional<std::string> recoverySuggestion;
    friend bool operator==(const Error&, const Error&) = default;
};

} // namespace QorPlatform::Foundation
