#pragma once
// The user's file area at the cloud service: whether there is one, its metadata,
// adding a file to the root folder and replacing one there. Each call is one POST with
// the session token in a header and a fresh sequence number that the answer must
// echo. Blocking; none throws.
#include "Skeinhub/CloudJson.h"
#include "Skeinhub/IdentityService.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Skeinhub {

enum class EFileAreaCallStatus : std::int32_t {
    Ok = 0,
    NoDivivirion = 1,
    SequenceMismatch = 2,
    UnexpectedAnswer = 3,
    OperationFailed = 20,
    BadRequest = 400,
    Unauthorized = 401,
};

enum class EFileAreaStatusCode : std::int32_t {
    Success = 0,
    NoFileArea = 2,
    FileExists = 7,
    QuotaExceeded = 9,
};

struct HasFileAreaResult {
    EFileAreaCallStatus status = EFileAreaCallStatus::NoDivivirion;
    bool hasFileArea = false;
};

struct FileChangeResult {
    EFileAreaCallStatus status = EFileAreaCallStatus::NoDivivirion;
    std::optional<EFileAreaStatusCode> operationStatus;
};

struct GetMetaDataInfo {
    std::optional<EFileAreaStatusCode> operationStatus;
    SharedJsonNode content; // "file-area"."content"
    SharedJsonNode root;    // the whole answer, keeping content alive
};

struct GetMetaDataResult {
    EFileAreaCallStatus status = EFileAreaCallStatus::NoDivivirion;
    GetMetaDataInfo info;
};

struct GetMetaDataFile {
    std::string name;
    std::string id;
    std::int32_t size = 0;
};

// A number from 0 to 2^30 not handed out before in this process (from getrandom).
std::uint32_t GenerateUniqueSequenceNumber();

HasFileAreaResult FileArea_HasFileArea(const SessionToken& token);
GetMetaDataResult FileArea_GetMetaData(const SessionToken& token);
// Success needs a 2xx answer as well as operation status 0.
FileChangeResult FileArea_AddFileInRoot(const SessionToken& token, const std::string& fileName,
                                        const std::vector<std::uint8_t>& bytes);
FileChangeResult FileArea_ModifyFileInRoot(const SessionToken& token, const std::string& fileId,
                                           const std::string& fileName, const std::vector<std::uint8_t>& bytes);
// The files of the root folder in answer order, up to the first unreadable one.
std::vector<GetMetaDataFile> FileArea_FilesInRoot(const GetMetaDataInfo& info);

// The decimal integer at the start of the text (blanks and a sign first, anything
// after the digits ignored); nothing when there is none or it is out of range.
std::optional<std::int64_t> LeadingInteger(const std::string& text);

} // namespace QorSoftware::Skeinhub
