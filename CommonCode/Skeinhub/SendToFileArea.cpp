#include "Skeinhub/SendToFileArea.h"

#include "Skeinhub/FileArea.h"

#include <optional>

namespace QorSoftware::Skeinhub {

namespace {

using Report = SendToSkeinhubCallbackData;
using Reason = Report::FailureReason;
using Status = EFileAreaCallStatus;

constexpr char kConnectionText[] = "Couldn't connect. Please check your internet connection and try again later.";
constexpr char kLoginText[] = "Your login credentials failed. Please go to Lumarin+ 2 Configure and login.";

Report Succeeded(const std::string& message) { return {Report::Type::Succeeded, message, "", Reason::Internal, nullptr}; }

Report Failed(const std::string& message, Reason reason) { return {Report::Type::Failed, message, "", reason, nullptr}; }

Report FailedInternal(const std::string& message, const std::string& details)
{
    return {Report::Type::Failed, message, details, Reason::Internal, nullptr};
}

std::string Code(Status s) { return std::to_string(static_cast<std::int32_t>(s)); }

Report OperationStatusReport(const std::string& step, const std::optional<EFileAreaStatusCode>& op)
{
    if (!op)
        return FailedInternal("Failed in " + step, "Error in " + step + " - operation status not found.");
    if (*op == EFileAreaStatusCode::NoFileArea)
        return Failed("Failed in " + step + " - noFileArea", Reason::NoFileArea);
    if (*op == EFileAreaStatusCode::QuotaExceeded)
        return Failed("Failed in " + step + " - exceeded quota", Reason::QuotaExceeded);
    return FailedInternal("Failed in " + step + " - non-zero operation status.",
                          "Error in " + step + " - operation status " + std::to_string(static_cast<std::int32_t>(*op)));
}

} // namespace

struct SendToSkeinhub::Impl {
    enum class Step { Add, AfterMetaData, AfterAsk, AfterFinal, Ended };

    SendToSkeinhubInputData input;
    SessionToken token;
    Step step = Step::Add;
    std::optional<Report> waiting;
    GetMetaDataInfo metaData;
    std::unique_ptr<bool> answer = std::make_unique<bool>(false);

    void Final(Report r)
    {
        waiting = std::move(r);
        step = Step::AfterFinal;
    }

    void Run()
    {
        waiting.reset();
        switch (step) {
        case Step::Add: Add(); break;
        case Step::AfterMetaData: FindAndAsk(); break;
        case Step::AfterAsk: Overwrite(); break;
        case Step::AfterFinal:
        case Step::Ended: step = Step::Ended; break;
        }
    }

    void Add()
    {
        const auto added = FileArea_AddFileInRoot(token, input.fileName, input.fileBytes);
        switch (added.status) {
        case Status::Ok: return Final(Succeeded("File added ok."));
        case Status::NoDivivirion: return Final(Failed(kConnectionText, Reason::NoDivivirion));
        case Status::Unauthorized: return Final(Failed(kLoginText, Reason::LoginFailed));
        case Status::OperationFailed:
            if (added.operationStatus == EFileAreaStatusCode::FileExists)
                return LookUp();
            return Final(OperationStatusReport("AddFile", added.operationStatus));
        default: return Final(FailedInternal("Failed in AddFile", "Error in AddFile - code " + Code(added.status)));
        }
    }

    void LookUp()
    {
        auto meta = FileArea_GetMetaData(token);
        switch (meta.status) {
        case Status::Ok:
            metaData = std::move(meta.info);
            waiting = Report{Report::Type::Progress, "GetMetaData step ok.", "", Reason::Internal, nullptr};
            step = Step::AfterMetaData;
            return;
        case Status::NoDivivirion: return Final(Failed(kConnectionText, Reason::NoDivivirion));
        case Status::Unauthorized: return Final(Failed(kLoginText, Reason::LoginFailed));
        default:
            return Final(FailedInternal("Could not get metadata.", "Error in GetMetaData - code " + Code(meta.status)));
        }
    }

    void FindAndAsk()
    {
        std::string id;
        for (const auto& file : FileArea_FilesInRoot(metaData))
            if (file.name == input.fileName) {
                id = file.id;
                break;
            }
        if (id.empty())
            return Final(FailedInternal("Couldn't find send file in getMetaData.",
                                        "Error in GetMetaData - missing send file."));
        fileId = id;
        *answer = false;
        waiting = Report{Report::Type::AskOverwrite, "Send file exists in target. Should we overwrite?", "",
                         Reason::Internal, answer.get()};
        step = Step::AfterAsk;
    }

    void Overwrite()
    {
        if (!*answer)
            return Final(Failed("Stopped - user chose not to overwrite target file.", Reason::OverwriteDeclined));
        const auto modified = FileArea_ModifyFileInRoot(token, fileId, input.fileName, input.fileBytes);
        switch (modified.status) {
        case Status::Ok: return Final(Succeeded("File overwritten ok."));
        case Status::NoDivivirion: return Final(Failed(kConnectionText, Reason::NoDivivirion));
        case Status::Unauthorized: return Final(Failed(kLoginText, Reason::LoginFailed));
        case Status::OperationFailed: return Final(OperationStatusReport("ModifyFile", modified.operationStatus));
        default:
            return Final(FailedInternal("Failed in ModifyFile.", "Error in ModifyFile - code " + Code(modified.status)));
        }
    }

    std::string fileId;
};

SendToSkeinhub::SendToSkeinhub(const SendToSkeinhubInputData& input) : m_impl(std::make_unique<Impl>())
{
    m_impl->input = input;
    m_impl->token = {input.sessionToken};
    m_impl->Run();
}

SendToSkeinhub::~SendToSkeinhub() = default;

SendToSkeinhub::operator bool() const { return m_impl->waiting.has_value(); }

SendToSkeinhubCallbackData SendToSkeinhub::get() const { return m_impl->waiting.value_or(Report{}); }

void SendToSkeinhub::operator()()
{
    if (m_impl->waiting)
        m_impl->Run();
}

} // namespace QorSoftware::Skeinhub
