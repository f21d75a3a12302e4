#pragma once
// The verified envelope in which one program of the suite hands bytes to another
// through the session bus: the data followed by its HMAC-SHA256 under a key that
// only this user can read (a file under the user's config folder, made on first
// use), so another user's process, or one without the file, cannot forge a hand-over.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware {

class ICopyDataIPC {
public:
    virtual ~ICopyDataIPC() = default;
    // The data with its check value behind it.
    virtual std::vector<std::uint8_t> FormVerifiedData(const std::vector<std::uint8_t>& data) const = 0;
    // The data when the check value matches; nothing for anything else.
    virtual std::optional<std::vector<std::uint8_t>>
    ExtractVerifiedData(const std::vector<std::uint8_t>& envelope) const = 0;
};

// "<config>/Skeinhub/hand-over.key".
std::string DefaultHandOverKeyFile();
// Null (with a log line) when the key file cannot be read or made.
std::shared_ptr<ICopyDataIPC> MakeCopyDataIPC(const std::string& keyFile = DefaultHandOverKeyFile());

} // namespace QorSoftware
