#pragma once
// Storing one design file in the root folder of the user's cloud file area, asking
// before it replaces a file of the same name. A job the caller steps through: it runs to
// a report, the caller reads it (and answers a question), then resumes it until it
// ends. Every step is a blocking call on the caller's thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::Skeinhub {

struct SendToSkeinhubInputData {
    std::string sessionToken;
    std::string fileName;
    std::vector<std::uint8_t> fileBytes;
};

struct SendToSkeinhubCallbackData {
    enum class Type : std::int32_t { Progress = 0, AskOverwrite = 1, Succeeded = 2, Failed = 3 };
    enum class FailureReason : std::int32_t {
        NoFileArea = 0,
        NoDivivirion = 1,
        LoginFailed = 2,
        OverwriteDeclined = 3,
        Internal = 4,
        QuotaExceeded = 6,
    };
    Type type = Type::Progress;
    std::string message;
    std::string details; // for Internal failures
    FailureReason failureReason = FailureReason::Internal;
    bool* overwriteAnswer = nullptr; // AskOverwrite: write true to overwrite
};

class SendToSkeinhub {
public:
    // Runs the job to its first report (the first request is made here).
    explicit SendToSkeinhub(const SendToSkeinhubInputData& input);
    // A job waiting with a report is abandoned; nothing more is sent.
    ~SendToSkeinhub();
    SendToSkeinhub(const SendToSkeinhub&) = delete;
    SendToSkeinhub& operator=(const SendToSkeinhub&) = delete;

    // True while a report waits for the caller.
    explicit operator bool() const;
    SendToSkeinhubCallbackData get() const;
    // Runs to the next report or the end; after a final report it only ends the job.
    void operator()();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace QorSoftware::Skeinhub
