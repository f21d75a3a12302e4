/*
 * Signs in to the cloud account and stores a file in its file area through JSON posts, turning
 * each answer into a result the uploader can act on. The make methods send nothing themselves:
 * they return an operation that posts when it is run, on the running thread, and then calls
 * success or failed. Production answers pass through HandleResponse before their body is read for
 * a token or file id. The token from sign-in goes into the later steps, and the id found in the
 * metadata names the file to modify. The offline manager offers the same operations with fixed
 * outcomes after a delay.
 */
#include "SkeinhubUI1/Integration/SkeinhubUpload/UploadManager.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Log.h"
#include "Skeinhub/IdentityService.h"

#include <strings.h>
#include <sys/random.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

namespace QorSoftware::SkeinhubUpload {

namespace {

using Skeinhub::SharedJsonNode;
using Answer = Skeinhub::UrlRequestResult<std::string>;

constexpr std::int32_t kUploadHttpOk = 200;
constexpr std::int32_t kUploadHttpBadRequest = 400;
constexpr std::int32_t kUploadHttpUnauthorized = 401;
// Together with kSeedLimit this gives seeds that are multiples of 991, from 0 to 991000, well
// inside 32 bits.
constexpr std::uint32_t kSeedMultiplier = 991;
constexpr std::uint32_t kSeedLimit = 1000;

// Gives a null node for a null parent, a missing key or a lookup that throws, so calls can be
// nested along a path and only the final result needs a test.
SharedJsonNode ChildOf(const SharedJsonNode& node, const std::string& key)
{
    try {
        return node && node->has(key) ? (*node)[key] : SharedJsonNode();
    } catch (const std::exception&) {
        return {};
    }
}

// A leaf with a value; objects, arrays and empty texts have none.
std::optional<std::string> LeafText(const SharedJsonNode& node)
{
    if (!node || node->array_size() != 0)
        return std::nullopt;
    std::string text = node->string();
    if (text.empty())
        return std::nullopt;
    return text;
}

// The leaf read whole as a finite number.
std::optional<double> LeafNumber(const SharedJsonNode& node)
{
    const auto text = LeafText(node);
    if (!text)
        return std::nullopt;
    // stod stops at the first character it cannot use, so "12abc" yields 12 with 3 of 5 characters
    // used and is refused. It throws on text that is no number or is out of range, and it accepts
    // "inf" and "nan", which the finite test refuses.
    try {
        std::size_t used = 0;
        const double value = std::stod(*text, &used);
        if (used != text->size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The answer's operation status: "result" holding "operation-status" and
// "sequence-number", both numbers.
std::optional<std::uint32_t> AnswerOperationStatus(const std::string& body)
{
    const SharedJsonNode result = ChildOf(JsonDataToDict(body), "result");
    const auto status = LeafNumber(ChildOf(result, "operation-status"));
    if (!status || !LeafNumber(ChildOf(result, "sequence-number")))
        return std::nullopt;
    // Converting a double outside the target's range is undefined behaviour, so the range is
    // tested first. A fraction is cut off: 2.7 becomes 2.
    if (*status < 0 || *status > double(std::numeric_limits<std::uint32_t>::max()))
        return std::nullopt;
    return static_cast<std::uint32_t>(*status);
}

// Expects a non-null node. The callback returns false once a code has matched, which ends the
// walk; elements that are arrays themselves are compared as empty text and match none of the
// codes.
bool ErrorsHold(const SharedJsonNode& errors, std::initializer_list<const char*> codes)
{
    bool found = false;
    Skeinhub::ForEachArrayElement(*errors, [&](const Skeinhub::IJsonNode& e) {
        const std::string text = e.array_size() == 0 ? e.string() : std::string();
        for (const char* code : codes)
            found = found || text == code;
        return !found;
    });
    return found;
}

// Judges a sign-in answered with 400. Email codes are looked for before password codes, so an
// answer listing both IAM.Error.Password.Missing and IAM.Error.Email.Missing gives
// EmailMissingOrInvalid, whatever their order. A body that is not JSON, has no "errors" array or
// holds only other codes gives CredentialsInvalid.
EUploadResult SignInRefusal(const std::string& body)
{
    const SharedJsonNode errors = ChildOf(JsonDataToDict(body), "errors");
    if (!errors || errors->array_size() == 0)
        return EUploadResult::CredentialsInvalid;
    if (ErrorsHold(errors, {"IAM.Error.Email.Missing", "IAM.Error.Email.InvalidEmail"}))
        return EUploadResult::EmailMissingOrInvalid;
    if (ErrorsHold(errors, {"IAM.Error.Password.Missing", "IAM.Error.Password.NotSet"}))
        return EUploadResult::PasswordMissing;
    return EUploadResult::CredentialsInvalid;
}

// Network failures arrive as the HTTP client's exceptions; the request layer's own
// refusals (size bound, secrets over plain HTTP) as std::runtime_error.
bool RefusedByTheRequestLayer(const std::exception_ptr& error)
{
    // Rethrowing is the way to learn the type held by an exception_ptr. The pointer must not be
    // null, which HandleResponse tests before it calls this.
    try {
        std::rethrow_exception(error);
    } catch (const std::runtime_error&) {
        return true;
    } catch (...) {
        return false;
    }
}

Skeinhub::JsonWriter::TemplateValue JsonInteger(std::int64_t v)
{
    Skeinhub::JsonWriter::TemplateValue t;
    t.integer = v;
    return t;
}

Skeinhub::JsonWriter::TemplateValue JsonText(std::string v)
{
    Skeinhub::JsonWriter::TemplateValue t;
    t.text = std::move(v);
    return t;
}

// The Base64 text is put in last, so no later placeholder is searched through it.
std::string FileBody(std::uint32_t sequence, const std::optional<std::string>& fileId,
                     const std::vector<std::uint8_t>& fileBytes)
{
    // A file id selects the modify form, which names the existing file; without one the add form
    // is used, which names a parent folder instead. The size in both is that of the raw bytes, not
    // of the Base64 text: 10 bytes are announced as 10 although their text has 16 characters.
    const char* templ = fileId ? R"({"sequence-number":@SEQ@,"file":{"id":@ID@,"name":@NAME@,"size":@SIZE@,)"
                                 R"("file-content":{"encoding":"base64","value":@CONTENT@}}})"
                               : R"({"sequence-number":@SEQ@,"file":{"name":@NAME@,"size":@SIZE@,)"
                                 R"("parent-folder":{"id":""},"file-content":{"encoding":"base64","value":@CONTENT@}}})";
    std::string text = Skeinhub::JsonWriter::TemplateWrite(
        templ, {{"@SEQ@", JsonInteger(sequence)},
                {"@ID@", JsonText(fileId.value_or(""))},
                {"@NAME@", JsonText(kSendFileName)},
                {"@SIZE@", JsonInteger(static_cast<std::int64_t>(fileBytes.size()))}});
    const auto at = text.find("@CONTENT@");
    // The 9 is the length of "@CONTENT@". The quotes are added by hand because this value bypasses
    // the template writer; Base64 has no character that JSON needs escaped.
    text.replace(at, 9, "\"" + QorPlatform::Foundation::Base64Encode(fileBytes) + "\"");
    return text;
}

// Runs one request and hands its judged answer on; the reference to the request lives
// while it runs.
void RunFileAreaStep(const std::string& path, const std::string& body, const std::string& token,
                     std::uint32_t sequence, EUploadStage stage, const UploadFailed& failed,
                     const std::function<void(const Answer&)>& succeeded)
{
    // A sign-in that gave no token leaves the header out.
    const Answer answer = Post(Skeinhub::CloudServiceHost() + path, body,
                               token.empty() ? std::nullopt : std::optional<std::string>(token));
    // The answer is judged before any of it is used, so succeeded sees only answers with status
    // 200 and a body within the size bound. Other outcomes go to failed with the stage they
    // happened in.
    const HandleResponseResult r = HandleResponse(answer, sequence, ERequestType::FileArea);
    if (r.result == EUploadResult::Success)
        succeeded(answer);
    else
        ProductionUploadManager::handleResponseGeneric(r, stage, failed);
}

} // namespace

// Draws the starting sequence number for a manager. If the random source fails, or 64 draws give
// nothing usable, the seed is 0 and the manager still works.
std::uint32_t RandomSequenceSeed()
{
    // Uniform over 0..1000 by rejection from the top of 1024 values.
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::uint16_t value = 0;
        if (::getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) {
            // A call interrupted by a signal is tried again and uses up one of the 64 attempts;
            // other failures end the loop.
            if (errno == EINTR)
                continue;
            break;
        }
        // Keeps the low ten bits, 0 to 1023. The 23 values above 1000 are drawn again instead of
        // being folded back, which would favour some seeds. For example, 0x0401 becomes 1 and
        // gives 991, while 0xFFFF becomes 1023 and is rejected.
        value &= 0x3FF;
        if (value <= kSeedLimit)
            return value * kSeedMultiplier;
    }
    return 0;
}

ProductionUploadManager::ProductionUploadManager() : m_sequenceCode(RandomSequenceSeed()) {}

// Blocks until the request has ended. Failures come back inside the answer, as an error or a
// missing status, which HandleResponse tells apart. An absent token leaves the Session-Token
// header out, as sign-in needs.
Answer Post(const std::string& address, const std::string& body, const std::optional<std::string>& sessionToken)
{
    Skeinhub::UrlRequestHeaders headers;
    if (sessionToken)
        headers.emplace_back("Session-Token", *sessionToken);
    // The request layer puts "Accept" first and "Content-Type" with the body.
    return Skeinhub::MakeUrlRequest()->Post(address, headers, body, Skeinhub::EUrlContentType::Json,
                                            Skeinhub::EUrlContentType::Json, Skeinhub::ERequestLogging::UrlAndStatus);
}

std::string SignInBody(const std::string& username, const std::string& password)
{
    // The placeholders stand without quotes because the writer supplies them with the text.
    return Skeinhub::JsonWriter::TemplateWrite(R"({"Email":@EMAIL@,"Password":@PASSWORD@})",
                                               {{"@EMAIL@", JsonText(username)}, {"@PASSWORD@", JsonText(password)}});
}

// Plain joining is enough because a number needs no escaping: 991 gives {"sequence-number":991}.
std::string GetMetaDataBody(std::uint32_t sequence)
{
    return "{\"sequence-number\":" + std::to_string(sequence) + "}";
}

std::string AddFileBody(std::uint32_t sequence, const std::vector<std::uint8_t>& fileBytes)
{
    return FileBody(sequence, std::nullopt, fileBytes);
}

// Passing the id at all selects the modify form, even when its text is empty.
std::string ModifyFileBody(std::uint32_t sequence, const std::string& fileId, const std::vector<std::uint8_t>& fileBytes)
{
    return FileBody(sequence, fileId, fileBytes);
}

SharedJsonNode JsonDataToDict(const std::string& data)
{
    return Skeinhub::TryParseJson(data);
}

// A missing, empty or nested "session_token" gives no value. The login task then still reports
// success, without a token, so the receiver has to handle that case.
std::optional<std::string> ExtractSessionToken(const SharedJsonNode& dict)
{
    return LeafText(ChildOf(dict, "session_token"));
}

// Looks for the send file under file-area, content, files, file and returns its id. A missing
// level, a "file-area" that is mere text or an empty list gives no value, which does not tell an
// absent file from an answer of another shape.
std::optional<std::string> ExtractSendVp3FromMetaData(const SharedJsonNode& dict)
{
    const SharedJsonNode area = ChildOf(dict, "file-area");
    if (!area || LeafText(area))
        return std::nullopt;
    const SharedJsonNode files = ChildOf(ChildOf(ChildOf(area, "content"), "files"), "file");
    if (!files || files->array_size() == 0)
        return std::nullopt;
    std::optional<std::string> id;
    std::string listed;
    Skeinhub::ForEachArrayElement(*files, [&](const Skeinhub::IJsonNode& element) {
        // array_size() is 0 for an object, so this passes over nested arrays and entries lacking a
        // name or id. Returning true goes on to the next element.
        if (element.array_size() != 0 || !element.has("name") || !element.has("id"))
            return true;
        const auto name = LeafText(element["name"]);
        const auto fileId = LeafText(element["id"]);
        // The case of the name does not matter, and the first match wins. The length is compared
        // too because strcasecmp stops at a NUL: a longer name with a NUL after eight matching
        // characters would otherwise count as equal. A match with an empty id is passed over.
        if (name && fileId && name->size() == 8 && strcasecmp(name->c_str(), kSendFileName) == 0) {
            id = fileId;
            return false;
        }
        // Collects names for the log line below. The bound is tested before a name is added, so
        // the text can pass 4096 by the length of one name.
        if (name && listed.size() < 4096)
            listed += (listed.empty() ? "" : ", ") + *name;
        return true;
    });
    if (!id)
        QorPlatform::Foundation::Log("No send file among: %s", listed.c_str());
    return id;
}

// Judges an answer in a fixed order: transport error, missing status, size, status 200, and only
// then the refusals particular to the request type. The order matters because each later test
// relies on what the earlier ones have established, such as the status being present.
HandleResponseResult HandleResponse(const Answer& answer, std::optional<std::uint32_t> /*expectedSequence*/,
                                    ERequestType type)
{
    if (answer.error)
        return {RefusedByTheRequestLayer(answer.error) ? EUploadResult::Unexpected : EUploadResult::NetworkFailure, {}};
    if (!answer.httpStatus)
        return {EUploadResult::NoHttpAnswer, {}};
    const std::int32_t status = *answer.httpStatus;
    UploadResultExtras extras;
    extras.httpStatus = static_cast<std::uint32_t>(status);
    // Stays 1 unless a file area answer carries an operation status of its own.
    extras.operationStatus = 1;
    // Tested before the status, so an oversized answer is refused even with 200 and its body is
    // never parsed.
    if (answer.value.size() > kMaxUploadAnswerBytes)
        return {EUploadResult::Unexpected, extras};
    if (status == kUploadHttpOk)
        return {EUploadResult::Success, {}};
    // Sign-in answers are finished here, since they carry error codes instead of an operation
    // status. Only 400 is looked into; a 401 at sign-in is Unexpected, not SessionTokenRefused, as
    // no token was sent.
    if (type == ERequestType::SignIn) {
        if (status == kUploadHttpBadRequest)
            return {SignInRefusal(answer.value), extras};
        return {EUploadResult::Unexpected, extras};
    }
    const auto operation = AnswerOperationStatus(answer.value);
    if (operation)
        extras.operationStatus = *operation;
    if (status == kUploadHttpBadRequest) {
        // A 400 is told apart by its operation status. With
        // {"result":{"operation-status":9,"sequence-number":991}} the result is QuotaExceeded and
        // the extras hold 400 and 9. Without the sequence number the status counts as absent,
        // value_or gives 0 and the result is Unexpected.
        switch (operation.value_or(0)) {
        case 2:
            return {EUploadResult::NoFileArea, extras};
        case 4:
        case 7:
            return {EUploadResult::FileAreaBusy, extras};
        case 9:
            return {EUploadResult::QuotaExceeded, extras};
        default:
            return {EUploadResult::Unexpected, extras};
        }
    }
    if (status == kUploadHttpUnauthorized)
        return {EUploadResult::SessionTokenRefused, extras};
    return {EUploadResult::Unexpected, extras};
}

// The one way a production step reports failure. An empty failed function drops the report; the
// success functions are called without such a test, so they must be set.
void ProductionUploadManager::handleResponseGeneric(const HandleResponseResult& result, EUploadStage stage,
                                                    const UploadFailed& failed)
{
    if (failed)
        failed(result.result, stage, std::nullopt, result.extras);
}

UploadOperation ProductionUploadManager::makeLoginTask(const std::string& username, const std::string& password,
                                                       UploadFailed failed,
                                                       std::function<void(std::optional<std::string>)> success)
{
    // Everything is captured by value, so the operation does not depend on the manager still
    // existing when it runs.
    return [username, password, failed = std::move(failed), success = std::move(success)] {
        const Answer answer = Post(Skeinhub::IdentityServiceHost() + kSignInPath, SignInBody(username, password),
                                   std::nullopt);
        const HandleResponseResult r = HandleResponse(answer, std::nullopt, ERequestType::SignIn);
        if (r.result == EUploadResult::Success)
            success(ExtractSessionToken(JsonDataToDict(answer.value)));
        else
            handleResponseGeneric(r, EUploadStage::SignIn, failed);
    };
}

UploadOperation ProductionUploadManager::makeGetMetaData(const std::string& sessionToken, UploadFailed failed,
                                                         std::function<void(std::optional<std::string>)> success)
{
    // Taken when the operation is made, not when it runs: numbers follow the order of creation,
    // and running the same operation twice sends the same number.
    const std::uint32_t sequence = TakeSequenceNumber();
    return [sessionToken, sequence, failed = std::move(failed), success = std::move(success)] {
        RunFileAreaStep(kGetMetaDataPath, GetMetaDataBody(sequence), sessionToken, sequence, EUploadStage::GetMetaData,
                        failed, [&](const Answer& a) { success(ExtractSendVp3FromMetaData(JsonDataToDict(a.value))); });
    };
}

UploadOperation ProductionUploadManager::makeAddSendVp3(const std::string& sessionToken,
                                                        std::vector<std::uint8_t> fileBytes, UploadFailed failed,
                                                        std::function<void()> success)
{
    const std::uint32_t sequence = TakeSequenceNumber();
    // The operation owns the bytes until it is destroyed; the larger Base64 body is built from
    // them only while it runs.
    return [sessionToken, sequence, bytes = std::move(fileBytes), failed = std::move(failed),
            success = std::move(success)] {
        RunFileAreaStep(kAddFilePath, AddFileBody(sequence, bytes), sessionToken, sequence, EUploadStage::AddFile,
                        failed, [&](const Answer&) { success(); });
    };
}

UploadOperation ProductionUploadManager::makeModifySendVp3(const std::string& sessionToken,
                                                           const std::string& fileId,
                                                           std::vector<std::uint8_t> fileBytes, UploadFailed failed,
                                                           std::function<void()> success)
{
    // The file id has to come from a metadata step made with the same account's token, since the
    // service finds the file by it.
    const std::uint32_t sequence = TakeSequenceNumber();
    return [sessionToken, fileId, sequence, bytes = std::move(fileBytes), failed = std::move(failed),
            success = std::move(success)] {
        RunFileAreaStep(kModifyFilePath, ModifyFileBody(sequence, fileId, bytes), sessionToken, sequence,
                        EUploadStage::ModifyFile, failed, [&](const Answer&) { success(); });
    };
}

// Accepts whatever name and password it is given and never calls failed. The delay is copied, so
// the operation can outlive the manager, and it blocks the thread that runs it.
UploadOperation OfflineUploadManager::makeLoginTask(const std::string&, const std::string&, UploadFailed,
                                                    std::function<void(std::optional<std::string>)> success)
{
    return [delay = m_delay, success = std::move(success)] {
        std::this_thread::sleep_for(delay);
        success(std::string(kSessionToken));
    };
}

UploadOperation OfflineUploadManager::makeGetMetaData(const std::string& sessionToken, UploadFailed failed,
                                                      std::function<void(std::optional<std::string>)> success)
{
    return [delay = m_delay, sessionToken, failed = std::move(failed), success = std::move(success)] {
        std::this_thread::sleep_for(delay);
        // Only the token handed out by the offline login is accepted; another one is refused with
        // empty extras, as no HTTP answer exists. Success reports a file id, so the send file
        // appears to be there already.
        if (sessionToken == kSessionToken)
            success(std::string(kSendFileId));
        else if (failed)
            failed(EUploadResult::SessionTokenRefused, EUploadStage::GetMetaData, std::nullopt, {});
    };
}

// Unlike the metadata step, this and the modify step do not look at the token and succeed after
// the delay.
UploadOperation OfflineUploadManager::makeAddSendVp3(const std::string&, std::vector<std::uint8_t>, UploadFailed,
                                                     std::function<void()> success)
{
    return [delay = m_delay, success = std::move(success)] {
        std::this_thread::sleep_for(delay);
        success();
    };
}

UploadOperation OfflineUploadManager::makeModifySendVp3(const std::string&, const std::string&,
                                                        std::vector<std::uint8_t>, UploadFailed,
                                                        std::function<void()> success)
{
    return [delay = m_delay, success = std::move(success)] {
        std::this_thread::sleep_for(delay);
        success();
    };
}

// Each call makes a separate manager with its own random starting number.
std::shared_ptr<QorSkeinhubUploaderNetworkManager> MakeProductionUploadManager()
{
    return std::make_shared<ProductionUploadManager>();
}

std::shared_ptr<QorSkeinhubUploaderNetworkManager> MakeOfflineUploadManager()
{
    return std::make_shared<OfflineUploadManager>();
}

} // namespace QorSoftware::SkeinhubUpload
