#pragma once
// The identity service of the cloud: sign-in, token renewal, the signed-in check and
// the current user; the session token record every cloud call carries; the status
// record the calls share; and the choice between the production and the staging
// service. Blocking calls for worker threads; none throws.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::Skeinhub {

struct SessionToken {
    std::string token; // empty: no session
};

template <class Status, class Value>
struct StepResult {
    Status status{};
    Value value{}; // meaningful only for Ok; the empty form otherwise
};

enum class ECloudCallStatus : std::int32_t {
    Ok = 0,
    NoDivivirion = 1,
    UnexpectedAnswer = 3,
    EmailMissing = 20,
    PasswordMissing = 21,
    PasswordNotSet = 22,
    CredentialsInvalid = 23,
    EmailInvalid = 24,
    BadRequest = 400,
    Unauthorized = 401,
};

struct CurrentUser {
    std::string email;
    std::string skeinhubId;
};

// Staging when "QOR_SKEINHUB_USE_STAGING" begins with "1"; read once per process.
bool UseStagingAPIs();

// Permutes a sequence with a fixed-seed generator (minimal standard, 48271) and puts
// it back with reverse set. A way of keeping texts out of plain sight, not secrecy.
template <class Sequence>
Sequence reversible_random_shuffle(Sequence s, bool reverse)
{
    constexpr std::uint_fast32_t kSeed = 20161;
    const std::size_t n = s.size();
    if (n < 2)
        return s;
    std::minstd_rand generator(kSeed);
    std::vector<std::pair<std::size_t, std::size_t>> swaps;
    swaps.reserve(n - 1);
    for (std::size_t i = n - 1; i >= 1; --i)
        swaps.emplace_back(i, (generator() >> 3) % (i + 1));
    using std::swap;
    if (!reverse)
        for (const auto& [i, j] : swaps)
            swap(s[i], s[j]);
    else
        for (auto it = swaps.rbegin(); it != swaps.rend(); ++it)
            swap(s[it->first], s[it->second]);
    return s;
}

// An address held permuted and Base64-encoded.
class Unscrambler {
public:
    explicit Unscrambler(std::vector<char> bytes) : m_bytes(std::move(bytes)) {}
    std::string operator()() const;
    // The held form of an address (for making the tables).
    static std::vector<char> Scramble(const std::string& address);

private:
    std::vector<char> m_bytes;
};

struct ProdStagingUnscamblerPair {
    std::shared_ptr<const Unscrambler> prodScrambled;
    std::shared_ptr<const Unscrambler> stagingScrambled;
    std::string prod;
    std::string staging;
    // The address of the chosen service.
    std::string Address() const;
};

// The hosts (scheme, host and port, such as "https://id.example.org") of the
// production and the staging identity service; settings of the suite, empty until set.
void SetIdentityServiceHosts(std::string prod, std::string staging);
// The host of the identity service in use (staging or production); empty until set.
std::string IdentityServiceHost();
// The cloud REST service of the machine list, the file area and the machine messages
// (scheme, host and port); a setting of the suite, empty until set.
void SetCloudServiceHost(std::string host);
std::string CloudServiceHost();

StepResult<ECloudCallStatus, SessionToken> IMS_Login(std::string email, std::string password);
StepResult<ECloudCallStatus, SessionToken> IMS_RenewToken(const SessionToken& token);
StepResult<ECloudCallStatus, bool> IMS_LoggedIn(const SessionToken& token);
StepResult<ECloudCallStatus, CurrentUser> IMS_CurrentUser(const SessionToken& token);

} // namespace QorSoftware::Skeinhub
