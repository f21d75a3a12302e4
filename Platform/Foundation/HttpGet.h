#pragma once
// One HTTP or HTTPS GET over POCO's client. Every failure of the transfer is caught
// into the error text; nothing is thrown.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace QorPlatform::Foundation {

struct HttpResult {
    bool responded = false; // a response arrived (any status)
    int status = 0;
    std::string body;
    std::string error; // empty when the transfer worked
};

// Bodies beyond this are refused with an error rather than held in memory.
inline constexpr std::size_t kMaxHttpBodyBytes = 256u << 20;

HttpResult HttpGet(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
                   std::chrono::seconds timeout = std::chrono::seconds(60));

} // namespace QorPlatform::Foundation
