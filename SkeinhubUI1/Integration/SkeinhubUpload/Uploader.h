#pragma once
// Stores one file as "send.vp3" in the root of the user's file area, step by step:
// sign in when there is no stored session token (or the stored one is refused, once),
// look for the send file, then replace it or add it. Exactly one outcome reaches the
// completion. Steps run one at a time on the uploaders' serial queue, where the
// completion runs too (the two early refusals run it on the main queue).
#include "SkeinhubUI1/Integration/SkeinhubUpload/UploadManager.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::SkeinhubUpload {

class QorSkeinhubUploader : public std::enable_shared_from_this<QorSkeinhubUploader> {
public:
    using Completion = std::function<void(EUploadResult, const std::optional<std::string>& message, UploadResultExtras)>;
    // Array of texts, line.
    using Logger = std::function<void(const std::vector<std::string>&, const std::string&)>;

    // An uploader over the production manager, started; the caller may cancel it.
    static std::shared_ptr<QorSkeinhubUploader> startUploadSendFileWithUsername(
        const std::string& username, const std::string& password, const std::string& sessionToken,
        std::vector<std::uint8_t> fileBytes, Completion completion);
    // Not started; set a manager (and a logger) first.
    static std::shared_ptr<QorSkeinhubUploader> Make();

    void _startUploadSendFileWithUsername(const std::string& username, const std::string& password,
                                          std::vector<std::uint8_t> fileBytes, Completion completion);
    void cancelUpload() { m_shouldStopUploading = true; }

    void setSessionToken(const std::string& token);
    std::string sessionToken() const;
    std::shared_ptr<QorSkeinhubUploaderNetworkManager> networkManager() const;
    void setNetworkManager(std::shared_ptr<QorSkeinhubUploaderNetworkManager> manager);
    Logger logger() const;
    void setLogger(Logger logger);
    bool shouldStopUploading() const { return m_shouldStopUploading; }
    void setShouldStopUploading(bool stop) { m_shouldStopUploading = stop; }
    int loginAttempts() const { return m_loginAttempts; }

    // The steps.
    void loginWithSessionToken(const std::string& token);
    void loginWithUsernamePassword();
    void getMetaData();
    void modifySendVp3();
    void addSendVp3();
    void genericHandleFailed(EUploadResult result, EUploadStage stage, const std::optional<std::string>& errorMsg,
                             UploadResultExtras extraInfo);

private:
    QorSkeinhubUploader() = default;
    void Log(const char* step, const char* what, const std::optional<std::string>& message = std::nullopt);
    void Finish(EUploadResult result, const std::optional<std::string>& message, UploadResultExtras extras);
    void Queue(UploadOperation operation);
    UploadFailed FailedBlock(const char* step);

    mutable std::mutex m_mutex; // the token, the file id, the manager, the logger, the completion
    std::string m_sessionToken;
    std::optional<std::string> m_sendVp3FileId;
    std::vector<std::uint8_t> m_fileBytes;
    std::atomic<int> m_loginAttempts{0};
    std::string m_username, m_password;
    Completion m_completion;
    std::atomic<bool> m_shouldStopUploading{false};
    std::shared_ptr<QorSkeinhubUploaderNetworkManager> m_networkManager;
    Logger m_logger;
};

// "hh:mm:ss, text" of the local time.
std::string UploaderLogLine(const std::string& text);

} // namespace QorSoftware::SkeinhubUpload
