#pragma once
// The one HTTP and HTTPS client of the suite, over POCO: a request of any method with
// its headers in order, an optional body, the answer's headers, a time-out and the
// certificate bundle it trusts. Every failure of the transfer is caught into the
// result; nothing is thrown. Certificates are always checked against the bundle and
// the host name; a failing one is rejected, never accepted.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QorPlatform::Foundation {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Bodies beyond this are refused with an error rather than held in memory.
inline constexpr std::size_t kMaxHttpBodyBytes = 256u << 20;
// Debian's bundle of the trusted authorities (ca-certificates).
inline constexpr char kSystemCertificateBundle[] = "/etc/ssl/certs/ca-certificates.crt";

struct HttpRequestOptions {
    std::string method = "GET";
    std::string url;
    // Added, never replacing one another: headers of one name go in the order given.
    HttpHeaders headers;
    // Sent with its Content-Length (also when empty) when present.
    std::optional<std::string> body;
    // The Content-Type of the body; none when empty.
    std::string contentType;
    bool http10 = false;
    bool keepAlive = false;
    // A request holding a password or a session token: refused unless it goes over HTTPS.
    bool carriesSecret = false;
    std::chrono::milliseconds timeout = std::chrono::seconds(30);
    // The trusted authorities; empty: the system bundle.
    std::string certificateBundle;
    std::size_t maxBodyBytes = kMaxHttpBodyBytes;
};

// What kind of failure ended a transfer: TLS (handshake, certificate), other network
// failures, or anything else (addresses, refusals of this layer, memory).
enum class HttpFailure { None, Tls, Network, Other };

struct HttpResult {
    bool responded = false; // an answer head arrived (any status)
    int status = 0;
    std::string body;
    std::string error;   // empty when the transfer worked: the failure's display text
    std::string message; // the failure's bare message
    HttpFailure failure = HttpFailure::None;
    // Set exactly when error is: the exception that ended the transfer (POCO's network
    // and TLS kinds as thrown; a std::runtime_error for the refusals of this layer).
    std::exception_ptr exception;
    HttpHeaders headers; // the answer's

    // The first answer header of that name (any letter case).
    std::optional<std::string> Header(const std::string& name) const;
};

HttpResult HttpRequest(const HttpRequestOptions& options);

// Frees what the TLS library keeps for the calling thread (its random generators), which
// it otherwise releases only when the thread ends: a worker that lives until the process
// exits calls this after its requests, so nothing of it is left behind at exit.
void ReleaseThreadNetworkState();

// A GET with the system bundle.
HttpResult HttpGet(const std::string& url, const HttpHeaders& headers,
                   std::chrono::seconds timeout = std::chrono::seconds(60));

// The text as one path segment of a URL: every byte but the unreserved ones
// (letters, digits, "-", ".", "_", "~") percent-encoded, and "." and ".." encoded
// whole, so that no text can reach another path, a query or a fragment.
std::string PercentEncodePathSegment(const std::string& text);

// An HTTP Date header ("Sun, 06 Nov 1994 08:49:37 GMT" and the older forms) as
// microseconds since 1970-01-01 00:00 UTC; nothing for any other text.
std::optional<std::int64_t> ParseHttpDate(const std::string& text);

} // namespace QorPlatform::Foundation
