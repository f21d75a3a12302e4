#pragma once
// The session token shared by every program of the user, and this computer's identity
// towards the cloud. The token lives in the desktop's secret store when one answers,
// else in a file of its own under the config folder, readable by the user only and
// replaced atomically; both under a lock between programs. It is never logged. The device id and the
// user-given computer name live in the preferences.
#include <functional>
#include <optional>
#include <string>

namespace QorSoftware::Skeinhub {

inline constexpr char kSkeinhubDefaultsDomain[] = "com.skeinhub.dirozarida1.configure.skeinhub";
inline constexpr char kConfigureDefaultsDomain[] = "com.skeinhub.dirozarida1.configure";

// An empty token signs out (the file is removed). False when it could not be stored.
bool StoreSessionToken(const std::string& token);
// Empty when none is stored or the file cannot be read.
std::string RetrieveSessionToken();
// Signs out only when the stored token is still the refused one (checked under the
// lock), so a token another program stored meanwhile stays. True when it cleared.
bool ClearSessionTokenIfStill(const std::string& refused);
// 0: no token stored, nothing sent; 1: no new token (the stored one stays); 2: a new
// token was received and stored.
int RenewSessionToken();

std::optional<std::string> RetrieveDeviceID();
// Nothing removes the id.
void StoreDeviceID(const std::optional<std::string>& id);
// The stored id, else one made by the maker and stored.
std::string RetrieveStoreDeviceID(const std::function<std::string()>& maker);
// A random version-4 UUID, 36 lower-case characters with hyphens.
std::string GenerateRandomDeviceID();
// The user-given computer name, else the system's (read once per process).
std::optional<std::string> GetDeviceName();

// The file that holds the token when there is no secret store.
std::string SessionTokenPath();

} // namespace QorSoftware::Skeinhub
