#include "Skeinhub/CloudRequest.h"

#include "Fundamentals/FileSystem.h"
#include "Fundamentals/SettingsProvider/Singleton.h"
#include "Fundamentals/TextEncodings.h"
#include "Platform/Foundation/HttpGet.h"


#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>

namespace QorSoftware::Skeinhub {

namespace {

namespace Fnd = QorPlatform::Foundation;

std::atomic<int> g_verbose{-1};
std::atomic<long long> g_timeoutMs{kDefaultCloudTimeout.count()};
std::atomic<int> g_logCounter{1};

// The bundle of the setting; the system's bundle when the setting names no file that
// exists (the built-in default names one that the install does not ship).
std::string CertificateBundle()
{
    std::string path;
    {
        SettingsProvider::Singleton::Lock lock;
        if (const wchar_t* p = lock.get()->GetSystemFilePathW("SysPocoHttpsCertificatesFilePath"))
            path = Utf16ToUtf8(p);
    }
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return Fnd::kSystemCertificateBundle;
    return path;
}

// The lines of one request share one number, taken when the first is written.
class RequestLogger {
public:
    explicit RequestLogger(std::string name) : m_name(std::move(name)) {}
    void Trace(const std::string& text, const std::string& value = {})
    {
        if (m_prefix.empty()) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%s(%6d): ", m_name.c_str(), g_logCounter.fetch_add(1));
            m_prefix = buffer;
        }
        Debugging::TraceAlways0((m_prefix + text + value + "\n").c_str());
    }

private:
    std::string m_name;
    std::string m_prefix;
};

void TraceFailure(const std::string& line)
{
    if (!VerboseLogging())
        return;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s\n", line.c_str());
    if (buffer[0] != '\0')
        Debugging::TraceAlways0(buffer);
}

// The failure line of a request. The messages name hosts and reasons, never header
// values or bodies.
void LogFailure(const Fnd::HttpResult& r)
{
    switch (r.failure) {
    case Fnd::HttpFailure::Tls:
        TraceFailure("Poco > request > Poco::Net::SSLException - " + r.message + ", " + r.error);
        break;
    case Fnd::HttpFailure::Network:
        TraceFailure("Poco > request > Poco::Net::NetException - " + r.message + ", " + r.error);
        break;
    default:
        TraceFailure("Poco > request > std::exception - what() = " + r.error);
        break;
    }
}

std::string Display(const std::string& text) { return Escapize(text.c_str(), true); }

bool CarriesSecret(const UrlRequestHeaders& headers, ERequestLogging logging)
{
    // The suite makes every request with a password or a token at UrlAndStatus.
    if (logging == ERequestLogging::UrlAndStatus)
        return true;
    for (const auto& [name, value] : headers) {
        std::string lower;
        for (char c : name)
            lower += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (lower == "authorization" || lower == "session-token")
            return true;
    }
    return false;
}

struct Exchange {
    std::string method;
    const std::string* url;
    const UrlRequestHeaders* headers;
    const std::string* body = nullptr; // POST and DELETE
    EUrlContentType contentType = EUrlContentType::Json;
    EUrlContentType acceptType = EUrlContentType::Json;
    ERequestLogging logging = ERequestLogging::None;
};

Fnd::HttpResult Run(const Exchange& x)
{
    const bool verbose = VerboseLogging();
    RequestLogger log(x.body ? "Poco" + x.method : "PocoGet");
    if (verbose && x.logging == ERequestLogging::Full) {
        log.Trace("URL: ", *x.url);
        for (const auto& [name, value] : *x.headers)
            log.Trace("Request-Header: ", name + " " + value);
        if (x.body)
            log.Trace("Request-Content: ", Display(*x.body));
    } else if (verbose && x.logging == ERequestLogging::UrlAndStatus) {
        log.Trace("URL: ", *x.url);
    }
    Fnd::HttpRequestOptions o;
    o.method = x.method;
    o.url = *x.url;
    if (x.body) {
        // The layer's Accept comes first; callers' headers follow as given.
        o.headers.emplace_back("Accept", IUrlRequest::ToContentType(x.acceptType));
        o.body = *x.body;
        o.contentType = IUrlRequest::ToContentType(x.contentType);
    }
    o.headers.insert(o.headers.end(), x.headers->begin(), x.headers->end());
    o.http10 = true;
    o.keepAlive = true;
    o.carriesSecret = CarriesSecret(*x.headers, x.logging);
    o.timeout = CloudRequestTimeout();
    o.maxBodyBytes = kMaxCloudAnswerBytes;
    o.certificateBundle = CertificateBundle();
    Fnd::HttpResult r = Fnd::HttpRequest(o);
    if (!r.error.empty()) {
        LogFailure(r);
        return r;
    }
    if (verbose && x.logging == ERequestLogging::Full) {
        log.Trace("Received-HttpStatus: ", std::to_string(r.status));
        log.Trace("Received-Body: ", Display(r.body));
    } else if (verbose && x.logging == ERequestLogging::UrlAndStatus) {
        log.Trace("Received-HttpStatus: ", std::to_string(r.status));
    }
    return r;
}

UrlRequestResult<std::string> ToResult(Fnd::HttpResult r)
{
    UrlRequestResult<std::string> result;
    if (!r.error.empty()) {
        result.error = r.exception ? r.exception : std::make_exception_ptr(std::runtime_error(r.error));
        return result;
    }
    result.value = std::move(r.body);
    result.httpStatus = r.status;
    return result;
}

class UrlRequest final : public IUrlRequest {
public:
    UrlRequestResult<std::string> Post(const std::string& url, const std::string& body, EUrlContentType contentType,
                                       EUrlContentType acceptType, ERequestLogging logging) override
    {
        static const UrlRequestHeaders none;
        return ToResult(Run({"POST", &url, &none, &body, contentType, acceptType, logging}));
    }
    UrlRequestResult<std::string> Post(const std::string& url, const UrlRequestHeaders& headers,
                                       const std::string& body, EUrlContentType contentType,
                                       EUrlContentType acceptType, ERequestLogging logging) override
    {
        return ToResult(Run({"POST", &url, &headers, &body, contentType, acceptType, logging}));
    }
    UrlRequestResult<std::string> Delete(const std::string& url, const UrlRequestHeaders& headers,
                                         const std::string& body, EUrlContentType contentType,
                                         EUrlContentType acceptType, ERequestLogging logging) override
    {
        return ToResult(Run({"DELETE", &url, &headers, &body, contentType, acceptType, logging}));
    }
    UrlRequestResult<std::string> Get(const std::string& url, const UrlRequestHeaders& headers,
                                      ERequestLogging logging) override
    {
        return ToResult(Run({"GET", &url, &headers, nullptr, EUrlContentType::Json, EUrlContentType::Json, logging}));
    }
    UrlRequestResult<BodyAndServerDate> GetEx(const std::string& url, const UrlRequestHeaders& headers,
                                              ERequestLogging logging) override
    {
        Fnd::HttpResult r =
            Run({"GET", &url, &headers, nullptr, EUrlContentType::Json, EUrlContentType::Json, logging});
        UrlRequestResult<BodyAndServerDate> result;
        if (r.error.empty()) {
            const auto date = r.Header("Date");
            const auto when = date ? Fnd::ParseHttpDate(*date) : std::nullopt;
            if (!when) {
                r.error = "the answer has no readable Date header";
                r.failure = Fnd::HttpFailure::Other;
                r.exception = std::make_exception_ptr(std::runtime_error(r.error));
                LogFailure(r);
            } else {
                result.value = {std::move(r.body), when};
                result.httpStatus = r.status;
                return result;
            }
        }
        result.error = r.exception;
        return result;
    }
};

} // namespace

std::unique_ptr<IUrlRequest> MakeSkeinhubUrlRequest() { return std::make_unique<UrlRequest>(); }

void InstallSkeinhubUrlRequest() { InstallUrlRequestFactory(&MakeSkeinhubUrlRequest); }

void SetCloudRequestTimeout(std::chrono::milliseconds timeout) { g_timeoutMs = timeout.count(); }

std::chrono::milliseconds CloudRequestTimeout() { return std::chrono::milliseconds(g_timeoutMs.load()); }

bool VerboseLogging()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const char* v = std::getenv("Qor_SkeinhubVerboseLogging");
        int expected = -1;
        g_verbose.compare_exchange_strong(expected, v != nullptr && v[0] == '1' ? 1 : 0);
    });
    return g_verbose.load() == 1;
}

void SetVerboseLoggingForTesting(bool on)
{
    VerboseLogging();
    g_verbose = on ? 1 : 0;
}

} // namespace QorSoftware::Skeinhub
