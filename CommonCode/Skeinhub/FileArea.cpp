#include "Skeinhub/FileArea.h"

#include "Fundamentals/Base64.h"
#include "Fundamentals/Synchronized.h"
#include "Hoops/UrlRequest.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <unordered_set>

namespace QorSoftware::Skeinhub {

namespace {

constexpr int kSequenceAttempts = 512;
constexpr std::uint32_t kMaxSequenceNumber = 1u << 30;

Synchronized<std::unordered_set<std::uint32_t>>& UsedSequenceNumbers()
{
    static Synchronized<std::unordered_set<std::uint32_t>> used;
    return used;
}

std::uint32_t RandomBelowOrAtLimit()
{
    for (;;) {
        std::uint32_t value = 0;
        if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
            if (errno == EINTR)
                continue;
            // Without the system's random source the numbers still differ within the process.
            static std::uint32_t fallback = 0;
            value = ++fallback;
        }
        value &= 0x7FFFFFFFu;
        if (value <= kMaxSequenceNumber)
            return value;
    }
}

struct Answer {
    UrlRequestResult<std::string> result;
    std::uint32_t sequence = 0;
};

Answer Post(const char* path, const SessionToken& token, std::vector<std::pair<std::string, std::string>> pairs)
{
    Answer a;
    a.sequence = GenerateUniqueSequenceNumber();
    pairs.insert(pairs.begin(), {"sequence-number", std::to_string(a.sequence)});
    a.result = MakeUrlRequest()->Post(CloudServiceHost() + path, {{"Session-Token", token.token}},
                                      CreateJson(pairs, false), EUrlContentType::Json, EUrlContentType::Json,
                                      ERequestLogging::UrlAndStatus);
    return a;
}

std::optional<std::int64_t> IntegerAt(const SharedJsonNode& root, const std::string& key)
{
    if (!root || !root->has(key))
        return std::nullopt;
    return LeadingInteger((*root)[key]->string());
}

bool SequenceNumberOK(const SharedJsonNode& root, std::uint32_t sequence)
{
    const auto echoed = IntegerAt(root, "result.sequence-number");
    return echoed && *echoed == static_cast<std::int64_t>(sequence);
}

std::optional<EFileAreaStatusCode> DetermineOpStatus(const SharedJsonNode& root)
{
    const auto code = IntegerAt(root, "result.operation-status");
    if (!code || *code < std::numeric_limits<std::int32_t>::min() || *code > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<EFileAreaStatusCode>(*code);
}

bool Is2xx(std::int32_t status) { return status >= 200 && status < 300; }

std::string Base64(const std::vector<std::uint8_t>& bytes)
{
    return Data::base64_encode(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

FileChangeResult FileChange(const Answer& a)
{
    if (!a.result)
        return {EFileAreaCallStatus::NoDivivirion, std::nullopt};
    const std::int32_t http = *a.result.httpStatus;
    if (http == 401)
        return {EFileAreaCallStatus::Unauthorized, std::nullopt};
    if (http != 200 && http != 400)
        return {EFileAreaCallStatus::UnexpectedAnswer, std::nullopt};
    const SharedJsonNode root = TryParseJson(a.result.value);
    if (!root)
        return {http == 400 ? EFileAreaCallStatus::BadRequest : EFileAreaCallStatus::UnexpectedAnswer, std::nullopt};
    if (!SequenceNumberOK(root, a.sequence))
        return {EFileAreaCallStatus::SequenceMismatch, std::nullopt};
    const auto op = DetermineOpStatus(root);
    if (op == EFileAreaStatusCode::Success)
        // A rejected request is never a success, whatever its body says.
        return {Is2xx(http) ? EFileAreaCallStatus::Ok : EFileAreaCallStatus::BadRequest, op};
    return {EFileAreaCallStatus::OperationFailed, op};
}

} // namespace

std::optional<std::int64_t> LeadingInteger(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\f' || text[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > std::int64_t(std::numeric_limits<std::uint32_t>::max()))
            return std::nullopt;
    }
    return negative ? -value : value;
}

std::uint32_t GenerateUniqueSequenceNumber()
{
    std::uint32_t number = 0;
    for (int attempt = 0; attempt < kSequenceAttempts; ++attempt) {
        number = RandomBelowOrAtLimit();
        const bool fresh = UsedSequenceNumbers()(
            [number](std::unordered_set<std::uint32_t>& used) { return used.insert(number).second; });
        if (fresh)
            return number;
    }
    return number;
}

HasFileAreaResult FileArea_HasFileArea(const SessionToken& token)
{
    const Answer a = Post("/server/rest/filearea/hasFileArea", token, {});
    if (!a.result)
        return {EFileAreaCallStatus::NoDivivirion, false};
    if (*a.result.httpStatus == 400)
        return {EFileAreaCallStatus::BadRequest, false};
    if (*a.result.httpStatus != 200)
        return {EFileAreaCallStatus::UnexpectedAnswer, false};
    const SharedJsonNode root = TryParseJson(a.result.value);
    if (!root || !root->has("result.has-file-area"))
        return {EFileAreaCallStatus::UnexpectedAnswer, false};
    if (!SequenceNumberOK(root, a.sequence))
        return {EFileAreaCallStatus::SequenceMismatch, false};
    return {EFileAreaCallStatus::Ok, (*root)["result.has-file-area"]->string() == "true"};
}

GetMetaDataResult FileArea_GetMetaData(const SessionToken& token)
{
    const Answer a = Post("/server/rest/filearea/getMetaData", token, {});
    GetMetaDataResult r;
    if (!a.result)
        return r;
    switch (*a.result.httpStatus) {
    case 200: break;
    case 401: r.status = EFileAreaCallStatus::Unauthorized; return r;
    case 400: r.status = EFileAreaCallStatus::BadRequest; return r;
    default: r.status = EFileAreaCallStatus::UnexpectedAnswer; return r;
    }
    const SharedJsonNode root = TryParseJson(a.result.value);
    if (!root) {
        r.status = EFileAreaCallStatus::UnexpectedAnswer;
        return r;
    }
    if (!SequenceNumberOK(root, a.sequence)) {
        r.status = EFileAreaCallStatus::SequenceMismatch;
        return r;
    }
    if (!root->has("file-area.content")) {
        r.status = EFileAreaCallStatus::UnexpectedAnswer;
        return r;
    }
    r.info.content = (*root)["file-area.content"];
    r.info.operationStatus = DetermineOpStatus(root);
    r.info.root = root;
    r.status = r.info.operationStatus == EFileAreaStatusCode::Success ? EFileAreaCallStatus::Ok
                                                                      : EFileAreaCallStatus::OperationFailed;
    return r;
}

FileChangeResult FileArea_AddFileInRoot(const SessionToken& token, const std::string& fileName,
                                        const std::vector<std::uint8_t>& bytes)
{
    return FileChange(Post("/server/rest/filearea/addFile", token,
                           {{"file.name", fileName},
                            {"file.size", std::to_string(bytes.size())},
                            {"file.file-content.encoding", "base64"},
                            {"file.file-content.value", Base64(bytes)},
                            {"file.parent-folder.id", ""}}));
}

FileChangeResult FileArea_ModifyFileInRoot(const SessionToken& token, const std::string& fileId,
                                           const std::string& fileName, const std::vector<std::uint8_t>& bytes)
{
    return FileChange(Post("/server/rest/filearea/modifyFile", token,
                           {{"file.id", fileId},
                            {"file.name", fileName},
                            {"file.size", std::to_string(bytes.size())},
                            {"file.file-content.encoding", "base64"},
                            {"file.file-content.value", Base64(bytes)}}));
}

std::vector<GetMetaDataFile> FileArea_FilesInRoot(const GetMetaDataInfo& info)
{
    std::vector<GetMetaDataFile> files;
    if (!info.content || !info.content->has("files.file"))
        return files;
    ForEachArrayElement(*(*info.content)["files.file"], [&files](const IJsonNode& file) {
        if (!file.has("name") || !file.has("id") || !file.has("size"))
            return false;
        const auto size = LeadingInteger(file["size"]->string());
        if (!size || *size < 0 || *size > std::numeric_limits<std::int32_t>::max())
            return false;
        files.push_back({file["name"]->string(), file["id"]->string(), static_cast<std::int32_t>(*size)});
        return true;
    });
    return files;
}

} // namespace QorSoftware::Skeinhub
