/*
 * Sends one HTTP or HTTPS request through POCO and gives back the status, headers and body, with
 * failures described in the result instead of thrown. HttpRequest chooses a session by scheme,
 * sends, and reads the body under a size limit; its own refusals are thrown by Refuse and, like
 * POCO's exceptions, turned into result fields by Fail. HttpGet is a short way into it. Separate
 * helpers encode a path segment, turn an HTTP date into microseconds since 1970 and release
 * OpenSSL's state for a thread.
 */
#include "Platform/Foundation/HttpGet.h"

#include <Poco/Exception.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/SSLException.h>
#include <Poco/Net/RejectCertificateHandler.h>
#include <Poco/Net/SSLManager.h>
#include <Poco/String.h>
#include <Poco/URI.h>

#include <openssl/crypto.h>

#include <istream>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>

namespace QorPlatform::Foundation {

namespace {

// Builds a new context on each call, so each HTTPS request loads its own bundle; only POCO's
// process-wide setup is shared.
Poco::Net::Context::Ptr MakeClientContext(const std::string& bundle)
{
    // Only the given bundle is trusted; the peer must present a certificate that
    // verifies against it (and, in the session, matches the host name).
    const Poco::Net::Context::Params params = [&bundle] {
        Poco::Net::Context::Params p;
        p.caLocation = bundle.empty() ? kSystemCertificateBundle : bundle;
        // Strict rather than relaxed: POCO skips the host-name check for a loopback
        // host in relaxed mode; for a client both modes check the chain alike.
        p.verificationMode = Poco::Net::Context::VERIFY_STRICT;
        p.verificationDepth = 9;
        p.loadDefaultCAs = false;
        return p;
    }();
    Poco::Net::Context::Ptr context = new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, params);
    // The first context also becomes the manager's default. Later requests are unaffected, since
    // each session is given its own context. If the setup throws, the flag stays unset and the
    // next call tries again.
    static std::once_flag once;
    std::call_once(once, [&context] {
        // Without this POCO would ask on the console whether to accept a failing
        // certificate; every failing one is rejected instead.
        Poco::Net::initializeSSL();
        Poco::SharedPtr<Poco::Net::InvalidCertificateHandler> reject = new Poco::Net::RejectCertificateHandler(false);
        Poco::Net::SSLManager::instance().initializeClient(nullptr, reject, context);
    });
    return context;
}

// Call only inside a catch block: std::current_exception() is null elsewhere.
void Fail(HttpResult& result, HttpFailure kind, std::string message, std::string display)
{
    result.failure = kind;
    result.message = std::move(message);
    result.error = display.empty() ? result.message : std::move(display);
    // HttpRequest recognises a failure by a non-empty error, so an exception without text still
    // needs one.
    if (result.error.empty())
        result.error = "failure";
    result.exception = std::current_exception();
}

// The path and query exactly as the address has them (POCO would decode escapes such
// as %2F, turning one path segment into several); never the fragment.
std::string RequestTarget(const std::string& url)
{
    const std::size_t scheme = url.find("://");
    const std::size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    std::size_t start = url.find_first_of("/?#", authority);
    if (start == std::string::npos)
        return "/";
    const std::size_t end = url.find('#', start);
    std::string target = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (target.empty() || target[0] != '/')
        target.insert(0, "/");
    return target;
}

// The runtime_error lands in HttpRequest's std::exception handler, so a refusal is reported as
// HttpFailure::Other.
[[noreturn]] void Refuse(const std::string& text) { throw std::runtime_error(text); }

} // namespace

std::optional<std::string> HttpResult::Header(const std::string& name) const
{
    // The name is compared without regard to case, and the first match wins; later headers of the
    // same name are found only in the list itself.
    for (const auto& [key, value] : headers)
        if (Poco::icompare(key, name) == 0)
            return value;
    return std::nullopt;
}

HttpResult HttpRequest(const HttpRequestOptions& options)
{
    HttpResult result;
    try {
        const Poco::URI uri(options.url);
        // POCO keeps the scheme in lower case, so "HTTPS://" is HTTPS too.
        const std::string scheme = Poco::toLower(uri.getScheme());
        std::unique_ptr<Poco::Net::HTTPClientSession> session;
        if (scheme == "https") {
            session = std::make_unique<Poco::Net::HTTPSClientSession>(uri.getHost(), uri.getPort(),
                                                                       MakeClientContext(options.certificateBundle));
        } else if (scheme == "http") {
            // Checked before a session exists, so nothing has gone out when the request is
            // refused.
            if (options.carriesSecret)
                Refuse("a request holding a secret is sent over HTTPS only: " + uri.getHost());
            session = std::make_unique<Poco::Net::HTTPClientSession>(uri.getHost(), uri.getPort());
        } else {
            Refuse("unsupported address: " + uri.getScheme());
        }
        // Timespan takes whole seconds and the remaining microseconds: 2.5 s is 2500000, split
        // into 2 and 500000.
        const long micro = static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(options.timeout).count());
        session->setTimeout(Poco::Timespan(micro / 1000000, micro % 1000000));
        session->setKeepAlive(options.keepAlive);
        const std::string target = RequestTarget(options.url);
        Poco::Net::HTTPRequest request(options.method, target,
                                       options.http10 ? Poco::Net::HTTPMessage::HTTP_1_0 : Poco::Net::HTTPMessage::HTTP_1_1);
        if (options.keepAlive)
            request.setKeepAlive(true);
        for (const auto& [name, value] : options.headers)
            request.add(name, value);
        // A body that is present but empty still announces a length of 0; an absent one sets no
        // length.
        if (options.body) {
            if (!options.contentType.empty())
                request.setContentType(options.contentType);
            request.setContentLength(static_cast<std::streamsize>(options.body->size()));
        }
        std::ostream& out = session->sendRequest(request);
        if (options.body)
            out.write(options.body->data(), static_cast<std::streamsize>(options.body->size()));
        if (!out)
            Refuse("the request could not be sent");
        Poco::Net::HTTPResponse response;
        std::istream& in = session->receiveResponse(response);
        // Set before the body is read, so a failure further down still leaves the status and
        // headers for the caller.
        result.responded = true;
        result.status = static_cast<int>(response.getStatus());
        for (const auto& [name, value] : response)
            result.headers.emplace_back(name, value);
        const std::streamsize announced = response.getContentLength();
        // An announced length over the limit is refused before any of the body is read.
        if (announced != Poco::Net::HTTPMessage::UNKNOWN_CONTENT_LENGTH &&
            static_cast<unsigned long long>(announced) > options.maxBodyBytes)
            Refuse("response body too large");
        char buffer[8192];
        // The last read usually comes up short and sets the fail state, so gcount decides whether
        // bytes remain. A body of 10000 bytes gives 8192, then 1808 with a failed read, then 0,
        // which ends the loop.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            // Tested before appending, so the limit also holds when the server announced no
            // length.
            if (result.body.size() + std::size_t(in.gcount()) > options.maxBodyBytes)
                Refuse("response body too large");
            result.body.append(buffer, std::size_t(in.gcount()));
        }
        if (in.bad())
            Refuse("response body could not be read");
        // A connection closed early can look like a normal end of the stream; only the count shows
        // it, as when 500 bytes were announced and 300 came.
        if (announced != Poco::Net::HTTPMessage::UNKNOWN_CONTENT_LENGTH &&
            result.body.size() != static_cast<unsigned long long>(announced))
            Refuse("response body truncated");
    } catch (const Poco::Net::SSLException& e) {
        // SSLException derives from NetException, and that from Poco::Exception, so the handlers
        // must go from narrow to wide or a TLS failure would be reported as a network one.
        Fail(result, HttpFailure::Tls, e.message(), e.displayText());
    } catch (const Poco::Net::NetException& e) {
        Fail(result, HttpFailure::Network, e.message(), e.displayText());
    } catch (const Poco::Exception& e) {
        Fail(result, HttpFailure::Other, e.message(), e.displayText());
    } catch (const std::exception& e) {
        Fail(result, HttpFailure::Other, e.what(), e.what());
    } catch (...) {
        Fail(result, HttpFailure::Other, "unknown failure", "unknown failure");
    }
    // A partial body is dropped, so callers never take it for a whole one.
    if (!result.error.empty())
        result.body.clear();
    return result;
}

HttpResult HttpGet(const std::string& url, const HttpHeaders& headers, std::chrono::seconds timeout)
{
    HttpRequestOptions options;
    options.url = url;
    options.headers = headers;
    options.timeout = timeout;
    return HttpRequest(options);
}

std::string PercentEncodePathSegment(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    // A segment that is just . or .. would mean a step between folders, so its dots are written as
    // %2E; the dot in a.b stays.
    const bool dots = text == "." || text == "..";
    std::string out;
    for (const char ch : text) {
        // Encoding works on bytes, so a UTF-8 é becomes %C3%A9. Without the unsigned cast, a
        // signed char would give a negative index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '~' || (c == '.' && !dots);
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::optional<std::int64_t> ParseHttpDate(const std::string& text)
{
    // The one form servers send now: "Sun, 06 Nov 1994 08:49:37 GMT".
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The length is tested first, which keeps the fixed positions used below inside the text.
    if (text.size() != 29 || text.compare(3, 2, ", ") != 0 || text.compare(25, 4, " GMT") != 0)
        return std::nullopt;
    auto number = [&text](std::size_t at, std::size_t digits, int& out) {
        out = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int day = 0, year = 0, hour = 0, minute = 0, second = 0, month = -1;
    for (int m = 0; m < 12; ++m)
        if (text.compare(8, 3, kMonths[m]) == 0)
            month = m;
    bool named = false;
    for (const char* d : kDays)
        named = named || text.compare(0, 3, d) == 0;
    // Second 60 is let through for leap seconds and counts as the first second of the next minute.
    if (!named || month < 0 || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' || text[19] != ':' ||
        text[22] != ':' || !number(5, 2, day) || !number(12, 4, year) || !number(17, 2, hour) ||
        !number(20, 2, minute) || !number(23, 2, second) || day < 1 || day > 31 || hour > 23 || minute > 59 ||
        second > 60)
        return std::nullopt;
    // Days from the civil date (proleptic Gregorian calendar).
    const int y = year - (month < 2 ? 1 : 0);
    // Years here begin in March, which puts the leap day last, and are grouped into eras of 400
    // years, or 146097 days. For 06 Nov 1994: y 1994, era 4, yoe 394, mp 8, doy 250, doe 144155,
    // so days is 584388 + 144155 - 719468 = 9075 since 1970-01-01. With 08:49:37 the result is
    // 784111777 seconds, in microseconds.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int mp = (month + 10) % 12;
    const int doy = (153 * mp + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = std::int64_t(era) * 146097 + doe - 719468;
    return ((days * 24 + hour) * 60 + minute) * 60 * std::int64_t(1000000) + (second * std::int64_t(1000000));
}

// Frees OpenSSL's data for the calling thread only, so it has to run on the thread that made the
// requests.
void ReleaseThreadNetworkState() { OPENSSL_thread_stop(); }

} // namespace QorPlatform::Foundation
