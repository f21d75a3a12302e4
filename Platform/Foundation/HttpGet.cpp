#include "Platform/Foundation/HttpGet.h"

#include <Poco/Exception.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/URI.h>

#include <exception>
#include <istream>
#include <memory>

namespace QorPlatform::Foundation {

HttpResult HttpGet(const std::string& url, const std::vector<std::pair<std::string, std::string>>& headers,
                   std::chrono::seconds timeout)
{
    HttpResult result;
    try {
        const Poco::URI uri(url);
        std::unique_ptr<Poco::Net::HTTPClientSession> session;
        if (uri.getScheme() == "https") {
            // The system's certificate store, with the peer checked.
            const Poco::Net::Context::Ptr context = new Poco::Net::Context(
                Poco::Net::Context::TLS_CLIENT_USE, "", Poco::Net::Context::VERIFY_RELAXED, 9, true);
            session = std::make_unique<Poco::Net::HTTPSClientSession>(uri.getHost(), uri.getPort(), context);
        } else if (uri.getScheme() == "http") {
            session = std::make_unique<Poco::Net::HTTPClientSession>(uri.getHost(), uri.getPort());
        } else {
            result.error = "unsupported address: " + url;
            return result;
        }
        session->setTimeout(Poco::Timespan(static_cast<long>(timeout.count()), 0));
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, uri.getPathAndQuery().empty() ? "/" : uri.getPathAndQuery(),
                                       Poco::Net::HTTPMessage::HTTP_1_1);
        for (const auto& [name, value] : headers)
            request.set(name, value);
        session->sendRequest(request);
        Poco::Net::HTTPResponse response;
        std::istream& in = session->receiveResponse(response);
        result.responded = true;
        result.status = static_cast<int>(response.getStatus());
        char buffer[65536];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            if (result.body.size() + std::size_t(in.gcount()) > kMaxHttpBodyBytes) {
                result.error = "response body too large";
                result.body.clear();
                return result;
            }
            result.body.append(buffer, std::size_t(in.gcount()));
        }
        if (in.bad())
            result.error = "response body could not be read";
    } catch (const Poco::Exception& e) {
        result.error = e.displayText();
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

} // namespace QorPlatform::Foundation
