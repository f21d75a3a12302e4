#include "Fundamentals/IPC/CopyDataIPC.h"

#include "Platform/Foundation/Hmac.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/StandardFolders.h"

namespace QorSoftware {

namespace pf = QorPlatform::Foundation;

namespace {
constexpr std::size_t kKeySize = 32;

class CopyDataIPC final : public ICopyDataIPC {
public:
    explicit CopyDataIPC(std::vector<std::uint8_t> key) : m_key(std::move(key)) {}

    std::vector<std::uint8_t> FormVerifiedData(const std::vector<std::uint8_t>& data) const override
    {
        std::vector<std::uint8_t> out;
        out.reserve(data.size() + pf::kHmacSha256Size);
        out = data;
        const auto tag = pf::HmacSha256(m_key, data);
        out.insert(out.end(), tag.begin(), tag.end());
        return out;
    }

    std::optional<std::vector<std::uint8_t>>
    ExtractVerifiedData(const std::vector<std::uint8_t>& envelope) const override
    {
        if (envelope.size() < pf::kHmacSha256Size)
            return std::nullopt;
        const std::size_t dataSize = envelope.size() - pf::kHmacSha256Size;
        const std::span<const std::uint8_t> data(envelope.data(), dataSize);
        const auto tag = pf::HmacSha256(m_key, data);
        if (!pf::ConstantTimeEqual(tag, std::span<const std::uint8_t>(envelope.data() + dataSize, pf::kHmacSha256Size)))
            return std::nullopt;
        return std::vector<std::uint8_t>(data.begin(), data.end());
    }

private:
    std::vector<std::uint8_t> m_key;
};
} // namespace

std::string DefaultHandOverKeyFile()
{
    const std::string config = pf::UserConfigFolder();
    return config.empty() ? std::string() : config + "/Skeinhub/hand-over.key";
}

std::shared_ptr<ICopyDataIPC> MakeCopyDataIPC(const std::string& keyFile)
{
    auto key = pf::LoadOrCreateKeyFile(keyFile, kKeySize);
    if (!key) {
        pf::Log("CopyDataIPC - no hand-over key at \"%s\"\n", keyFile.c_str());
        return nullptr;
    }
    return std::make_shared<CopyDataIPC>(std::move(*key));
}

} // namespace QorSoftware
