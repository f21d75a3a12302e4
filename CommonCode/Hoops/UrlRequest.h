#pragma once
// The installable request object of every download and cloud call: POST, DELETE, GET
// and a GET that also gives the server's date. The cloud client installs its
// implementation (with its certificate settings and verbose log); until then a plain
// GET of the platform serves the hoop catalogue update and the other operations fail.
// No operation throws: every failure arrives in the result.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Skeinhub {

enum class EUrlContentType : std::int32_t {
    Json = 0,
    FormUrlEncoded = 1,
};

// How much of a request the verbose log shows. A request carrying a password or a
// session token (or whose answer does) uses UrlAndStatus or None, never Full.
enum class ERequestLogging : std::int32_t {
    None = 0,
    Full = 1,
    UrlAndStatus = 2,
};

template <class T>
struct UrlRequestResult {
    T value{};
    // Present exactly when the exchange completed (any status, 500 included).
    std::optional<std::int32_t> httpStatus;
    // What ended the request; null when the exchange completed.
    std::exception_ptr error;

    explicit operator bool() const { return httpStatus.has_value() && !error; }
};

struct BodyAndServerDate {
    std::string body;
    // Microseconds since 1970-01-01 00:00 UTC, from the answer's Date header.
    std::optional<std::int64_t> serverDate;
};

using UrlRequestHeaders = std::vector<std::pair<std::string, std::string>>;

class IUrlRequest {
public:
    virtual ~IUrlRequest() = default;
    virtual UrlRequestResult<std::string> Post(const std::string& url, const std::string& body,
                                               EUrlContentType contentType, EUrlContentType acceptType,
                                               ERequestLogging logging) = 0;
    virtual UrlRequestResult<std::string> Post(const std::string& url, const UrlRequestHeaders& headers,
                                               const std::string& body, EUrlContentType contentType,
                                               EUrlContentType acceptType, ERequestLogging logging) = 0;
    virtual UrlRequestResult<std::string> Delete(const std::string& url, const UrlRequestHeaders& headers,
                                                 const std::string& body, EUrlContentType contentType,
                                                 EUrlContentType acceptType, ERequestLogging logging) = 0;
    virtual UrlRequestResult<std::string> Get(const std::string& url, const UrlRequestHeaders& headers,
                                              ERequestLogging logging) = 0;
    virtual UrlRequestResult<BodyAndServerDate> GetEx(const std::string& url, const UrlRequestHeaders& headers,
                                                      ERequestLogging logging) = 0;

    // "application/json", or "application/x-www-form-urlencoded" for FormUrlEncoded.
    static std::string ToContentType(EUrlContentType type);
};

using UrlRequestFactory = std::function<std::unique_ptr<IUrlRequest>()>;
// Null puts the plain platform GET back.
void InstallUrlRequestFactory(UrlRequestFactory factory);
std::unique_ptr<IUrlRequest> MakeUrlRequest();

} // namespace QorSoftware::Skeinhub
