#include "Skeinhub/IdentityService.h"

#include "Fundamentals/Base64.h"
#include "Fundamentals/Synchronized.h"
#include "Hoops/UrlRequest.h"
#include "Skeinhub/CloudJson.h"

#include <cstdlib>
#include <mutex>
#include <set>

namespace QorSoftware::Skeinhub {

namespace {

constexpr std::int32_t kHttpOk = 200;
constexpr std::int32_t kHttpBadRequest = 400;
constexpr std::int32_t kHttpUnauthorized = 401;

struct Hosts {
    std::string prod, staging;
};

Synchronized<Hosts>& IdentityHosts()
{
    static Synchronized<Hosts> hosts;
    return hosts;
}

Synchronized<std::string>& ServiceHost()
{
    static Synchronized<std::string> host;
    return host;
}

ProdStagingUnscamblerPair Endpoint(const char* path)
{
    const Hosts h = IdentityHosts()([](const Hosts& v) { return v; });
    ProdStagingUnscamblerPair pair;
    pair.prod = h.prod.empty() ? std::string() : h.prod + path;
    pair.staging = h.staging.empty() ? std::string() : h.staging + path;
    return pair;
}

constexpr char kLoginPath[] = "/Api/Account/Login";
constexpr char kRenewPath[] = "/Api/Account/RenewToken";
constexpr char kLoggedInPath[] = "/Api/User/LoggedIn";
constexpr char kCurrentUserPath[] = "/Api/User/Current";

UrlRequestHeaders Bearer(const SessionToken& token) { return {{"Authorization", "Bearer " + token.token}}; }

UrlRequestResult<std::string> GetWithToken(const char* path, const SessionToken& token)
{
    return MakeUrlRequest()->Get(Endpoint(path).Address(), Bearer(token), ERequestLogging::UrlAndStatus);
}

// The member's text when the answer is JSON and holds it.
std::optional<std::string> TextMember(const SharedJsonNode& root, const std::string& key)
{
    if (!root || !root->has(key))
        return std::nullopt;
    try {
        return (*root)[key]->string();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

bool UseStagingAPIs()
{
    static const bool staging = [] {
        const char* v = std::getenv("QOR_SKEINHUB_USE_STAGING");
        return v != nullptr && v[0] == '1';
    }();
    return staging;
}

std::string Unscrambler::operator()() const
{
    const std::vector<char> restored = reversible_random_shuffle(m_bytes, true);
    const auto decoded = Data::base64_decode(std::string(restored.begin(), restored.end()));
    return std::string(decoded.begin(), decoded.end());
}

std::vector<char> Unscrambler::Scramble(const std::string& address)
{
    const std::string encoded =
        Data::base64_encode(reinterpret_cast<const unsigned char*>(address.data()), std::uint32_t(address.size()));
    return reversible_random_shuffle(std::vector<char>(encoded.begin(), encoded.end()), false);
}

std::string ProdStagingUnscamblerPair::Address() const
{
    const bool staging = UseStagingAPIs();
    const auto& scrambled = staging ? stagingScrambled : prodScrambled;
    if (prodScrambled || stagingScrambled)
        return scrambled ? (*scrambled)() : std::string();
    return staging ? this->staging : prod;
}

void SetIdentityServiceHosts(std::string prod, std::string staging)
{
    IdentityHosts()([&](Hosts& h) { h = {std::move(prod), std::move(staging)}; });
}

std::string IdentityServiceHost()
{
    const Hosts h = IdentityHosts()([](const Hosts& v) { return v; });
    return UseStagingAPIs() ? h.staging : h.prod;
}

void SetCloudServiceHost(std::string host)
{
    ServiceHost()([&host](std::string& h) { h = std::move(host); });
}

std::string CloudServiceHost()
{
    return ServiceHost()([](const std::string& h) { return h; });
}

StepResult<ECloudCallStatus, SessionToken> IMS_Login(std::string email, std::string password)
{
    const std::string body = CreateJson({{"Email", email}, {"Password", password}}, false);
    const auto r = MakeUrlRequest()->Post(Endpoint(kLoginPath).Address(), body, EUrlContentType::Json,
                                          EUrlContentType::Json, ERequestLogging::UrlAndStatus);
    if (!r)
        return {ECloudCallStatus::NoDivivirion, {}};
    const SharedJsonNode root = TryParseJson(r.value);
    if (!root)
        return {ECloudCallStatus::NoDivivirion, {}};
    // Signed in only when the service says so with its status and a token to keep.
    if (*r.httpStatus == kHttpOk)
        if (auto token = TextMember(root, "session_token"); token && !token->empty())
            return {ECloudCallStatus::Ok, {std::move(*token)}};
    std::set<std::string> codes;
    try {
        if (root->has("errors")) {
            const auto errors = (*root)["errors"];
            for (std::uint32_t i = 0; i < errors->array_size(); ++i)
                codes.insert((*errors)[i]->string());
        }
    } catch (const std::exception&) {
        // The codes read before the bad element still count.
    }
    static const std::pair<const char*, ECloudCallStatus> kCodes[] = {
        {"IAM.Error.Email.Missing", ECloudCallStatus::EmailMissing},
        {"IAM.Error.Password.Missing", ECloudCallStatus::PasswordMissing},
        {"IAM.Error.Password.NotSet", ECloudCallStatus::PasswordNotSet},
        {"IAM.Error.Credentials.Invalid", ECloudCallStatus::CredentialsInvalid},
        {"IAM.Error.Email.InvalidEmail", ECloudCallStatus::EmailInvalid},
    };
    for (const auto& [code, status] : kCodes)
        if (codes.count(code) != 0)
            return {status, {}};
    return {*r.httpStatus == kHttpBadRequest ? ECloudCallStatus::BadRequest : ECloudCallStatus::UnexpectedAnswer, {}};
}

StepResult<ECloudCallStatus, SessionToken> IMS_RenewToken(const SessionToken& token)
{
    const auto r = GetWithToken(kRenewPath, token);
    if (!r)
        return {ECloudCallStatus::NoDivivirion, {}};
    switch (*r.httpStatus) {
    case kHttpOk:
        if (auto renewed = TextMember(TryParseJson(r.value), "session_token"); renewed && !renewed->empty())
            return {ECloudCallStatus::Ok, {std::move(*renewed)}};
        return {ECloudCallStatus::UnexpectedAnswer, {}};
    case kHttpUnauthorized:
        return {ECloudCallStatus::Unauthorized, {}};
    case kHttpBadRequest:
        return {ECloudCallStatus::BadRequest, {}};
    default:
        return {ECloudCallStatus::UnexpectedAnswer, {}};
    }
}

StepResult<ECloudCallStatus, bool> IMS_LoggedIn(const SessionToken& token)
{
    const auto r = GetWithToken(kLoggedInPath, token);
    if (!r)
        return {ECloudCallStatus::NoDivivirion, false};
    if (*r.httpStatus == kHttpOk)
        return {ECloudCallStatus::Ok, r.value == "true"};
    if (*r.httpStatus == kHttpUnauthorized)
        return {ECloudCallStatus::Unauthorized, false};
    return {ECloudCallStatus::UnexpectedAnswer, false};
}

StepResult<ECloudCallStatus, CurrentUser> IMS_CurrentUser(const SessionToken& token)
{
    const auto r = GetWithToken(kCurrentUserPath, token);
    if (!r)
        return {ECloudCallStatus::NoDivivirion, {}};
    if (*r.httpStatus == kHttpUnauthorized)
        return {ECloudCallStatus::Unauthorized, {}};
    if (*r.httpStatus != kHttpOk)
        return {ECloudCallStatus::UnexpectedAnswer, {}};
    const SharedJsonNode root = TryParseJson(r.value);
    auto email = TextMember(root, "Email");
    auto id = TextMember(root, "SkeinhubId");
    if (!email || !id)
        return {ECloudCallStatus::UnexpectedAnswer, {}};
    return {ECloudCallStatus::Ok, {std::move(*email), std::move(*id)}};
}

} // namespace QorSoftware::Skeinhub
