#include "Skeinhub/SessionStore.h"

#include "Fundamentals/Uuid.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/ComputerName.h"
#include "Platform/Foundation/FileLock.h"
#include "Platform/Foundation/SecretStore.h"
#include "Platform/Foundation/StandardFolders.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Skeinhub/IdentityService.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace QorSoftware::Skeinhub {

namespace {

namespace Fnd = QorPlatform::Foundation;

// Tokens are short; a larger file is not one of ours.
constexpr std::size_t kMaxTokenBytes = 64u << 10;

std::string ReadToken(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rbe");
    if (file == nullptr)
        return {};
    std::string token;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        token.append(buffer, n);
        if (token.size() > kMaxTokenBytes) {
            token.clear();
            break;
        }
    }
    const bool bad = std::ferror(file) != 0;
    std::fclose(file);
    return bad ? std::string() : token;
}

bool WriteToken(const std::string& path, const std::string& token)
{
    std::error_code ec;
    if (token.empty()) {
        std::filesystem::remove(path, ec);
        return !ec;
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return Fnd::WriteFileAtomically(path, token, Fnd::FileAccess::OwnerOnly);
}

constexpr char kSecretItem[] = "com.skeinhub.dirozarida1.configure.skeinhub.sessionToken";
constexpr char kSecretLabel[] = "Skeinhub session";

// The secret store when it answers (the file is then removed), else the private file.
bool StoreUnlocked(const std::string& path, const std::string& token)
{
    if (Fnd::StoreSecret(kSecretItem, kSecretLabel, token) == Fnd::SecretResult::Done)
        return WriteToken(path, {});
    return WriteToken(path, token);
}

std::string RetrieveUnlocked(const std::string& path)
{
    auto [result, token] = Fnd::LookupSecret(kSecretItem);
    if (result == Fnd::SecretResult::Done && !token.empty())
        return token;
    return ReadToken(path);
}

std::optional<std::string> StringInUserDefaults(const char* domain, const char* key)
{
    const Fnd::UserDefaults defaults(domain);
    const Fnd::Value value = defaults.ObjectForKey(key);
    if (const std::string* s = value.String(); s != nullptr && !s->empty())
        return *s;
    return std::nullopt;
}

} // namespace

std::string SessionTokenPath()
{
    const std::string folder = Fnd::UserConfigFolder();
    return folder.empty() ? std::string() : folder + "/" + kSkeinhubDefaultsDomain + ".session-token";
}

bool StoreSessionToken(const std::string& token)
{
    const std::string path = SessionTokenPath();
    if (path.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const Fnd::FileLock lock(path + ".lock", Fnd::FileLock::Kind::Exclusive);
    return StoreUnlocked(path, token);
}

std::string RetrieveSessionToken()
{
    const std::string path = SessionTokenPath();
    return path.empty() ? std::string() : RetrieveUnlocked(path);
}

bool ClearSessionTokenIfStill(const std::string& refused)
{
    const std::string path = SessionTokenPath();
    if (path.empty() || refused.empty())
        return false;
    const Fnd::FileLock lock(path + ".lock", Fnd::FileLock::Kind::Exclusive);
    return RetrieveUnlocked(path) == refused && StoreUnlocked(path, {});
}

int RenewSessionToken()
{
    const std::string token = RetrieveSessionToken();
    if (token.empty())
        return 0;
    const auto renewed = IMS_RenewToken({token});
    if (renewed.status != ECloudCallStatus::Ok || renewed.value.token.empty())
        return 1;
    return StoreSessionToken(renewed.value.token) ? 2 : 1;
}

std::optional<std::string> RetrieveDeviceID() { return StringInUserDefaults(kSkeinhubDefaultsDomain, "deviceID"); }

void StoreDeviceID(const std::optional<std::string>& id)
{
    Fnd::UserDefaults defaults(kSkeinhubDefaultsDomain);
    if (id)
        defaults.SetValue("deviceID", *id);
    else
        defaults.RemoveValue("deviceID");
    defaults.Synchronize();
}

std::string RetrieveStoreDeviceID(const std::function<std::string()>& maker)
{
    if (auto id = RetrieveDeviceID())
        return *id;
    std::string made = maker ? maker() : std::string();
    StoreDeviceID(made);
    return made;
}

std::string GenerateRandomDeviceID() { return UuidAsHexString2(MakeUuidRandom()); }

std::optional<std::string> GetDeviceName()
{
    if (auto given = StringInUserDefaults(kConfigureDefaultsDomain, "QorComputerName"))
        return given;
    static std::once_flag once;
    static std::optional<std::string> fromSystem;
    std::call_once(once, [] {
        fromSystem = Fnd::LocalizedComputerName();
        if (fromSystem && fromSystem->empty())
            fromSystem.reset();
    });
    return fromSystem;
}

} // namespace QorSoftware::Skeinhub
