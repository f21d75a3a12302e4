#pragma once
// The desktop's secret store (the Secret Service on the session bus, through libsecret):
// one secret text per application item, found by its name. Used only when a session bus
// is named in the environment and a service answers; every call is bounded in time, and
// nothing is ever asked of the user (a locked store counts as unavailable).
#include <optional>
#include <string>
#include <utility>

namespace QorPlatform::Foundation {

enum class SecretResult { Done, NotFound, Unavailable };

// The secret of the item, or why there is none.
std::pair<SecretResult, std::string> LookupSecret(const std::string& item);
// An empty secret removes the item.
SecretResult StoreSecret(const std::string& item, const std::string& label, const std::string& secret);

// Tests keep the store out of reach (false) unless they start their own.
void SetSecretStoreEnabledForTesting(bool enabled);

} // namespace QorPlatform::Foundation
