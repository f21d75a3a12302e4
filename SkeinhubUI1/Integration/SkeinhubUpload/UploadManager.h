#pragma once
// The network layer of the step-wise cloud upload: each step (sign-in, the file area's
// listing, adding and replacing the send file) is made as an operation that sends
// nothing until it runs; running it makes the request through the installed request
// object and judges the answer into a small result for the uploader.
#include "Hoops/UrlRequest.h"
#include "Skeinhub/CloudJson.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::SkeinhubUpload {

enum class EUploadResult : std::int32_t {
    Stopped = 0,
    Success = 1,
    EmailMissingOrInvalid = 2,
    PasswordMissing = 3,
    CredentialsInvalid = 4,
    FileAreaBusy = 5,     // operation status 4 or 7
    QuotaExceeded = 6,    // operation status 9
    NoFileArea = 7,       // operation status 2
    Unexpected = 8,
    NoHttpAnswer = 9,
    SessionTokenRefused = 10,
    NetworkFailure = 11,
};

enum class ERequestType : std::int32_t { SignIn = 0, FileArea = 1 };

// The stage handed to a failure block.
enum class EUploadStage : std::int32_t { SignIn = 0, GetMetaData = 1, AddFile = 2, ModifyFile = 3 };

struct UploadResultExtras {
    std::optional<std::uint32_t> httpStatus;
    std::optional<std::uint32_t> operationStatus;
    friend bool operator==(const UploadResultExtras&, const UploadResultExtras&) = default;
};

struct HandleResponseResult {
    EUploadResult result = EUploadResult::Unexpected;
    UploadResultExtras extras;
};

// Answers are small; a longer body is refused as an unexpected answer (kind 8).
inline constexpr std::size_t kMaxUploadAnswerBytes = 1u << 20;
// The one name the send file has in the file area's root.
inline constexpr char kSendFileName[] = "send.vp3";

inline constexpr char kSignInPath[] = "/Api/Account/Login";
inline constexpr char kGetMetaDataPath[] = "/server/rest/filearea/getMetaData";
inline constexpr char kAddFilePath[] = "/server/rest/filearea/addFile";
inline constexpr char kModifyFilePath[] = "/server/rest/filearea/modifyFile";

// An operation runs its request when called; nothing is sent before.
using UploadOperation = std::function<void()>;
// Result kind, stage, message (always empty from both managers), extras.
using UploadFailed =
    std::function<void(EUploadResult, EUploadStage, const std::optional<std::string>& message, UploadResultExtras)>;

class QorSkeinhubUploaderNetworkManager {
public:
    virtual ~QorSkeinhubUploaderNetworkManager() = default;
    // Success gets the session token, empty when the answer carries none.
    virtual UploadOperation makeLoginTask(const std::string& username, const std::string& password,
                                          UploadFailed failed,
                                          std::function<void(std::optional<std::string>)> success) = 0;
    // Success gets the send file's id, or nothing when the file area holds none.
    virtual UploadOperation makeGetMetaData(const std::string& sessionToken, UploadFailed failed,
                                            std::function<void(std::optional<std::string>)> success) = 0;
    virtual UploadOperation makeAddSendVp3(const std::string& sessionToken, std::vector<std::uint8_t> fileBytes,
                                           UploadFailed failed, std::function<void()> success) = 0;
    virtual UploadOperation makeModifySendVp3(const std::string& sessionToken, const std::string& fileId,
                                              std::vector<std::uint8_t> fileBytes, UploadFailed failed,
                                              std::function<void()> success) = 0;
};

// Talks to the identity service and the file service at the cloud client's hosts
// (Skeinhub/IdentityService.h), read when an operation runs.
class ProductionUploadManager final : public QorSkeinhubUploaderNetworkManager {
public:
    // The seed is a random 0 to 1000 from getrandom, times 991.
    ProductionUploadManager();
    explicit ProductionUploadManager(std::uint32_t seed) : m_sequenceCode(seed) {}

    UploadOperation makeLoginTask(const std::string& username, const std::string& password, UploadFailed failed,
                                  std::function<void(std::optional<std::string>)> success) override;
    UploadOperation makeGetMetaData(const std::string& sessionToken, UploadFailed failed,
                                    std::function<void(std::optional<std::string>)> success) override;
    UploadOperation makeAddSendVp3(const std::string& sessionToken, std::vector<std::uint8_t> fileBytes,
                                   UploadFailed failed, std::function<void()> success) override;
    UploadOperation makeModifySendVp3(const std::string& sessionToken, const std::string& fileId,
                                      std::vector<std::uint8_t> fileBytes, UploadFailed failed,
                                      std::function<void()> success) override;

    // The next file-area request's sequence number.
    std::uint32_t sequenceCode() const { return m_sequenceCode.load(); }
    static void handleResponseGeneric(const HandleResponseResult& result, EUploadStage stage, const UploadFailed& failed);

private:
    std::uint32_t TakeSequenceNumber() { return m_sequenceCode.fetch_add(1); }
    std::atomic<std::uint32_t> m_sequenceCode;
};

// Sends nothing: every operation waits the delay on the thread that runs it, then
// answers with fixed values.
class OfflineUploadManager final : public QorSkeinhubUploaderNetworkManager {
public:
    static constexpr char kSessionToken[] = "4711";
    static constexpr char kSendFileId[] = "1234";
    explicit OfflineUploadManager(std::chrono::milliseconds delay = std::chrono::seconds(1)) : m_delay(delay) {}

    UploadOperation makeLoginTask(const std::string& username, const std::string& password, UploadFailed failed,
                                  std::function<void(std::optional<std::string>)> success) override;
    UploadOperation makeGetMetaData(const std::string& sessionToken, UploadFailed failed,
                                    std::function<void(std::optional<std::string>)> success) override;
    UploadOperation makeAddSendVp3(const std::string& sessionToken, std::vector<std::uint8_t> fileBytes,
                                   UploadFailed failed, std::function<void()> success) override;
    UploadOperation makeModifySendVp3(const std::string& sessionToken, const std::string& fileId,
                                      std::vector<std::uint8_t> fileBytes, UploadFailed failed,
                                      std::function<void()> success) override;

private:
    std::chrono::milliseconds m_delay;
};

std::shared_ptr<QorSkeinhubUploaderNetworkManager> MakeProductionUploadManager();
std::shared_ptr<QorSkeinhubUploaderNetworkManager> MakeOfflineUploadManager();

// A random 0 to 1000 (inclusive) from getrandom(2), times 991.
std::uint32_t RandomSequenceSeed();

// The POST with "Accept" and "Content-Type" of JSON and, when a token is given,
// "Session-Token"; the secret never reaches the verbose log.
Skeinhub::UrlRequestResult<std::string> Post(const std::string& address, const std::string& body,
                                             const std::optional<std::string>& sessionToken);

// The JSON bodies of the four requests; numbers are JSON numbers.
std::string SignInBody(const std::string& username, const std::string& password);
std::string GetMetaDataBody(std::uint32_t sequence);
std::string AddFileBody(std::uint32_t sequence, const std::vector<std::uint8_t>& fileBytes);
std::string ModifyFileBody(std::uint32_t sequence, const std::string& fileId, const std::vector<std::uint8_t>& fileBytes);

// Nothing when the data is not JSON (or deeper or longer than the cloud client reads).
Skeinhub::SharedJsonNode JsonDataToDict(const std::string& data);
// The cloud client's JSON keeps no value kinds: a leaf that is not empty counts as text,
// and a leaf that reads whole as a number counts as a number.
std::optional<std::string> ExtractSessionToken(const Skeinhub::SharedJsonNode& dict);
std::optional<std::string> ExtractSendVp3FromMetaData(const Skeinhub::SharedJsonNode& dict);

// Judges an answer. A transfer that failed on the network is kind 11; one this layer
// refused (an answer over its size bound, for one) is kind 8.
HandleResponseResult HandleResponse(const Skeinhub::UrlRequestResult<std::string>& answer,
                                    std::optional<std::uint32_t> expectedSequence, ERequestType type);

} // namespace QorSoftware::SkeinhubUpload
