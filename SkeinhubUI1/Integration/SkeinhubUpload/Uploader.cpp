#include "SkeinhubUI1/Integration/SkeinhubUpload/Uploader.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/HttpGet.h"
#include "Platform/Foundation/SerialQueue.h"

#include <cstdio>
#include <ctime>

namespace QorSoftware::SkeinhubUpload {

namespace {

// One operation at a time for every uploader of the process (no program runs two).
QorPlatform::Foundation::SerialQueue& UploaderQueue()
{
    static QorPlatform::Foundation::SerialQueue queue("QorSkeinhubUploader");
    return queue;
}

constexpr char kLoginStep[] = "-[QorSkeinhubUploader loginWithUsernamePassword]";
constexpr char kMetaDataStep[] = "-[QorSkeinhubUploader getMetaData]";
constexpr char kModifyStep[] = "-[QorSkeinhubUploader modifySendVp3]";
constexpr char kAddStep[] = "-[QorSkeinhubUploader addSendVp3]";

} // namespace

std::string UploaderLogLine(const std::string& text)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", local.tm_hour % 100, local.tm_min % 100, local.tm_sec % 100);
    return std::string(clock) + ", " + text;
}

std::shared_ptr<QorSkeinhubUploader> QorSkeinhubUploader::Make()
{
    return std::shared_ptr<QorSkeinhubUploader>(new QorSkeinhubUploader());
}

std::shared_ptr<QorSkeinhubUploader> QorSkeinhubUploader::startUploadSendFileWithUsername(
    const std::string& username, const std::string& password, const std::string& sessionToken,
    std::vector<std::uint8_t> fileBytes, Completion completion)
{
    auto uploader = Make();
    uploader->setSessionToken(sessionToken);
    uploader->setNetworkManager(MakeProductionUploadManager());
    uploader->_startUploadSendFileWithUsername(username, password, std::move(fileBytes), std::move(completion));
    return uploader;
}

void QorSkeinhubUploader::_startUploadSendFileWithUsername(const std::string& username, const std::string& password,
                                                           std::vector<std::uint8_t> fileBytes, Completion completion)
{
    std::string token;
    {
        std::lock_guard lock(m_mutex);
        m_fileBytes = std::move(fileBytes);
        m_username = username;
        m_password = password;
        m_completion = std::move(completion);
        token = m_sessionToken;
    }
    if (username.empty() || password.empty()) {
        const EUploadResult why = username.empty() ? EUploadResult::EmailMissingOrInvalid : EUploadResult::PasswordMissing;
        QorPlatform::Foundation::DispatchAsyncMain(
            [self = shared_from_this(), why] { self->Finish(why, std::nullopt, {}); });
        return;
    }
    if (!token.empty())
        loginWithSessionToken(token);
    else
        loginWithUsernamePassword();
}

void QorSkeinhubUploader::setSessionToken(const std::string& token)
{
    std::lock_guard lock(m_mutex);
    m_sessionToken = token;
}

std::string QorSkeinhubUploader::sessionToken() const
{
    std::lock_guard lock(m_mutex);
    return m_sessionToken;
}

std::shared_ptr<QorSkeinhubUploaderNetworkManager> QorSkeinhubUploader::networkManager() const
{
    std::lock_guard lock(m_mutex);
    return m_networkManager;
}

void QorSkeinhubUploader::setNetworkManager(std::shared_ptr<QorSkeinhubUploaderNetworkManager> manager)
{
    std::lock_guard lock(m_mutex);
    m_networkManager = std::move(manager);
}

QorSkeinhubUploader::Logger QorSkeinhubUploader::logger() const
{
    std::lock_guard lock(m_mutex);
    return m_logger;
}

void QorSkeinhubUploader::setLogger(Logger logger)
{
    std::lock_guard lock(m_mutex);
    m_logger = std::move(logger);
}

void QorSkeinhubUploader::Log(const char* step, const char* what, const std::optional<std::string>& message)
{
    const Logger sink = logger();
    if (!sink)
        return;
    std::string text = std::string(step) + " - " + what;
    if (message)
        text += " - " + *message;
    else if (std::string_view(what) == "failed")
        text += " - (null)";
    sink({}, UploaderLogLine(text));
}

void QorSkeinhubUploader::Finish(EUploadResult result, const std::optional<std::string>& message,
                                 UploadResultExtras extras)
{
    Completion completion;
    {
        std::lock_guard lock(m_mutex);
        completion = std::move(m_completion);
        m_completion = nullptr;
    }
    if (completion)
        completion(result, message, extras);
}

void QorSkeinhubUploader::genericHandleFailed(EUploadResult result, EUploadStage, const std::optional<std::string>& errorMsg,
                                              UploadResultExtras extraInfo)
{
    Finish(result, errorMsg, extraInfo);
}

void QorSkeinhubUploader::Queue(UploadOperation operation)
{
    // The queue's thread lives until exit: its requests' TLS state goes after each one.
    UploaderQueue().Async([operation = std::move(operation)] {
        operation();
        QorPlatform::Foundation::ReleaseThreadNetworkState();
    });
}

UploadFailed QorSkeinhubUploader::FailedBlock(const char* step)
{
    return [self = shared_from_this(), step](EUploadResult result, EUploadStage stage,
                                            const std::optional<std::string>& message, UploadResultExtras extras) {
        self->Log(step, "failed", message);
        self->genericHandleFailed(result, stage, message, extras);
    };
}

void QorSkeinhubUploader::loginWithSessionToken(const std::string& token)
{
    setSessionToken(token);
    getMetaData();
}

void QorSkeinhubUploader::loginWithUsernamePassword()
{
    if (m_shouldStopUploading) {
        Finish(EUploadResult::Stopped, std::nullopt, {});
        return;
    }
    ++m_loginAttempts;
    Log(kLoginStep, "started");
    std::string username, password;
    {
        std::lock_guard lock(m_mutex);
        username = m_username;
        password = m_password;
    }
    Queue(networkManager()->makeLoginTask(username, password, FailedBlock(kLoginStep),
                                          [self = shared_from_this()](std::optional<std::string> token) {
                                              self->Log(kLoginStep, "success");
                                              self->setSessionToken(token.value_or(""));
                                              if (self->m_shouldStopUploading)
                                                  self->Finish(EUploadResult::Stopped, std::nullopt, {});
                                              else
                                                  self->getMetaData();
                                          }));
}

void QorSkeinhubUploader::getMetaData()
{
    Log(kMetaDataStep, "started");
    auto self = shared_from_this();
    auto failed = [self](EUploadResult result, EUploadStage stage, const std::optional<std::string>& message,
                         UploadResultExtras extras) {
        if (result != EUploadResult::SessionTokenRefused) {
            self->Log(kMetaDataStep, "failed", message);
            self->genericHandleFailed(result, stage, message, extras);
        } else if (self->m_loginAttempts == 0) {
            self->Log(kMetaDataStep, "failed", std::string("badSessionToken - trying loginWithUsernamePassword..."));
            self->loginWithUsernamePassword();
        } else {
            self->genericHandleFailed(EUploadResult::CredentialsInvalid, stage, message, extras);
        }
    };
    Queue(networkManager()->makeGetMetaData(sessionToken(), std::move(failed), [self](std::optional<std::string> id) {
        self->Log(kMetaDataStep, "success");
        if (self->m_shouldStopUploading) {
            self->Finish(EUploadResult::Stopped, std::nullopt, {});
        } else if (id) {
            {
                std::lock_guard lock(self->m_mutex);
                self->m_sendVp3FileId = id;
            }
            self->modifySendVp3();
        } else {
            self->addSendVp3();
        }
    }));
}

void QorSkeinhubUploader::modifySendVp3()
{
    Log(kModifyStep, "started");
    std::string id;
    std::vector<std::uint8_t> bytes;
    {
        std::lock_guard lock(m_mutex);
        id = m_sendVp3FileId.value_or("");
        bytes = m_fileBytes;
    }
    Queue(networkManager()->makeModifySendVp3(sessionToken(), id, std::move(bytes), FailedBlock(kModifyStep),
                                              [self = shared_from_this()] {
                                                  self->Log(kModifyStep, "success");
                                                  self->Finish(EUploadResult::Success, std::nullopt, {});
                                              }));
}

void QorSkeinhubUploader::addSendVp3()
{
    Log(kAddStep, "started");
    std::vector<std::uint8_t> bytes;
    {
        std::lock_guard lock(m_mutex);
        bytes = m_fileBytes;
    }
    Queue(networkManager()->makeAddSendVp3(sessionToken(), std::move(bytes), FailedBlock(kAddStep),
                                           [self = shared_from_this()] {
                                               self->Log(kAddStep, "success");
                                               self->Finish(EUploadResult::Success, std::nullopt, {});
                                           }));
}

} // namespace QorSoftware::SkeinhubUpload
