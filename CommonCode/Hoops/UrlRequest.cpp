/*
 * Hands out request objects for downloads and cloud calls, from an installed factory or, without
 * one, from a built-in class that can do a plain GET. MakeUrlRequest asks the process-wide factory
 * slot on each call, so installing a factory affects later requests and leaves objects already
 * handed out as they are.
 */
#include "Hoops/UrlRequest.h"

#include "Fundamentals/InstalledSlot.h"
#include "Platform/Foundation/HttpGet.h"

#include <stdexcept>

namespace QorSoftware::Skeinhub {

namespace {

// Reports the failure inside the result, with no status set, so callers see false from its bool
// conversion and nothing is thrown.
template <class T>
UrlRequestResult<T> NotInstalled()
{
    UrlRequestResult<T> r;
    r.error = std::make_exception_ptr(std::runtime_error("no cloud request installed"));
    return r;
}

// The hoop catalogue update only needs GET; the cloud calls come with their client.
class PlatformGet : public IUrlRequest {
public:
    UrlRequestResult<std::string> Post(const std::string&, const std::string&, EUrlContentType, EUrlContentType,
                                       ERequestLogging) override
    {
        return NotInstalled<std::string>();
    }
    UrlRequestResult<std::string> Post(const std::string&, const UrlRequestHeaders&, const std::string&,
                                       EUrlContentType, EUrlContentType, ERequestLogging) override
    {
        return NotInstalled<std::string>();
    }
    UrlRequestResult<std::string> Delete(const std::string&, const UrlRequestHeaders&, const std::string&,
                                         EUrlContentType, EUrlContentType, ERequestLogging) override
    {
        return NotInstalled<std::string>();
    }
    UrlRequestResult<std::string> Get(const std::string& url, const UrlRequestHeaders& headers,
                                      ERequestLogging) override
    {
        auto r = QorPlatform::Foundation::HttpGet(url, headers);
        UrlRequestResult<std::string> result;
        // Either the status or the error is filled in. A completed exchange counts as success here
        // whatever its status, so a 404 arrives with its body and the caller has to check the
        // number.
        if (r.error.empty()) {
            result.value = std::move(r.body);
            result.httpStatus = r.status;
        } else {
            result.error = r.exception;
        }
        return result;
    }
    UrlRequestResult<BodyAndServerDate> GetEx(const std::string&, const UrlRequestHeaders&, ERequestLogging) override
    {
        return NotInstalled<BodyAndServerDate>();
    }
};

InstalledSlot<UrlRequestFactory>& Factory()
{
    static InstalledSlot<UrlRequestFactory> factory;
    return factory;
}

} // namespace

std::string IUrlRequest::ToContentType(EUrlContentType type)
{
    return type == EUrlContentType::FormUrlEncoded ? "application/x-www-form-urlencoded" : "application/json";
}

void InstallUrlRequestFactory(UrlRequestFactory factory)
{
    Factory().Set(std::move(factory));
}

std::unique_ptr<IUrlRequest> MakeUrlRequest()
{
    // Works on its own copy of the factory, so the null test and the call see the same one even if
    // another is installed meanwhile.
    const UrlRequestFactory factory = Factory().Get();
    return factory ? factory() : std::make_unique<PlatformGet>();
}

} // namespace QorSoftware::Skeinhub
