#include "Skeinhub/SendToMachine.h"

#include "Fundamentals/Base64.h"
#include "Fundamentals/Json/JsonWriter.h"
#include "Hoops/UrlRequest.h"
#include "Platform/Foundation/HttpGet.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "Skeinhub/IdentityService.h"
#include "Skeinhub/MachineHoops.h"
#include "Skeinhub/SessionStore.h"
#include "StitchFormats/Vp3/Vp3Records.h"
#include "StitchFormatsExport/ExportDesigns.h"

#include <boost/format.hpp>

#include <locale>

namespace QorSoftware::Skeinhub {

namespace {

constexpr char kMessageTemplate[] = R"(
{
  "id": "load-embedded-design",
  "senderId": "%7%",
  "senderName": "%8%",
  "parameters": [
    { "key": "hoop-id", "value": "%1%" },
    { "key": "hoop-width", "value": %2% },
    { "key": "hoop-height", "value": %3% },
    { "key": "position-x-in-mm", "value": %4% },
    { "key": "position-y-in-mm", "value": %5% },
    { "key": "%10%", "value": "%6%" }
  ]
}
)";

constexpr float kDefaultHoopWidth = 360;
constexpr float kDefaultHoopHeight = 200;
constexpr float kTenthsToMm = 0.1f;

} // namespace

std::unique_ptr<SendToSkeinhubMachineData> GenerateSendToSkeinhubMachineData(
    const Hoops::HoopRef& hoop, const char* machineId, std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    const bool rotated = hoop.orientation != Hoops::HoopOrientation::Natural;
    if (rotated && hoop.width != hoop.height && !designs.empty()) {
        // A quarter turn with the single-precision cosine and sine: (x, y) becomes (-y, x).
        Maths::AffineTransform quarter;
        quarter.m0 = -2.0510343e-10f;
        quarter.m1 = 1.0f;
        quarter.m2 = -1.0f;
        quarter.m3 = -2.0510343e-10f;
        for (const auto& design : designs)
            if (design)
                Qh4::StitchAlgorithms::Transform(*design, quarter);
    }
    std::vector<std::uint8_t> bytes;
    const auto version = hoop.id == Vp3Version1HoopId() ? Vp3Lib::Vp3Version::V1 : Vp3Lib::Vp3Version::V0;
    if (Vp3Lib::WriteVp3(designs, bytes, version) != Vp3Lib::Vp3Ok)
        return nullptr;
    auto data = std::make_unique<SendToSkeinhubMachineData>();
    data->vp3Data = std::move(bytes);
    data->machineId = machineId != nullptr ? machineId : "";
    data->hoop.id = hoop.id;
    data->hoop.width = static_cast<float>(hoop.width) * kTenthsToMm;
    data->hoop.height = static_cast<float>(hoop.height) * kTenthsToMm;
    if (rotated)
        std::swap(data->hoop.width, data->hoop.height);
    return data;
}

std::string GenerateJsonTransmissionString(const SendToSkeinhubMachineData& data)
{
    const std::string key = "vp3-data-in-base64";
    const std::string value =
        data.vp3Data ? Data::base64_encode(data.vp3Data->data(), static_cast<std::uint32_t>(data.vp3Data->size())) : "";
    const std::string senderName = GetDeviceName().value_or("ComputerName");
    const std::string senderId = RetrieveStoreDeviceID(&GenerateRandomDeviceID);
    std::string id = data.hoop.id;
    float width = data.hoop.width, height = data.hoop.height;
    if (id.empty()) {
        id = DefaultSendHoopId();
        width = kDefaultHoopWidth;
        height = kDefaultHoopHeight;
    }
    const auto hoops = MakeHoops_Skeinhub();
    const Hoop_Skeinhub& row = NearestHoop(hoops, width, height, id);
    boost::format message(kMessageTemplate, std::locale::classic());
    // Every text escaped, control bytes included, so a device name cannot break the JSON.
    message % row.name % row.width % row.height % 0.0f % 0.0f % Json::EscapizeForJson(value) %
        Json::EscapizeForJson(senderId) % Json::EscapizeForJson(senderName) % "" % key;
    return message.str();
}

ESendToSkeinhubMachineResult SendToSkeinhubMachine(const SendToSkeinhubMachineData& data)
{
    std::string message;
    return SendToSkeinhubMachine(data, message);
}

ESendToSkeinhubMachineResult SendToSkeinhubMachine(const SendToSkeinhubMachineData& data, std::string& message)
{
    // The id comes from the service's list: one path segment, whatever it holds.
    const std::string url = CloudServiceHost() + "/server/rest/messages/" +
                            QorPlatform::Foundation::PercentEncodePathSegment(data.machineId);
    const std::string token = data.sessionToken ? *data.sessionToken : RetrieveSessionToken();
    if (token.empty())
        return ESendToSkeinhubMachineResult::NotSignedIn;
    if (data.vp3Data && data.vp3Data->size() > kMaxSendVp3Bytes)
        return ESendToSkeinhubMachineResult::TooLarge;
    message = GenerateJsonTransmissionString(data);
    const auto r = MakeUrlRequest()->Post(url, {{"Session-Token", token}}, message, EUrlContentType::Json,
                                          EUrlContentType::Json, ERequestLogging::UrlAndStatus);
    if (!r)
        return ESendToSkeinhubMachineResult::NoDivivirion;
    switch (*r.httpStatus) {
    case 200:
    case 201: return ESendToSkeinhubMachineResult::Sent;
    case 401: return ESendToSkeinhubMachineResult::Unauthorized;
    default: return ESendToSkeinhubMachineResult::Failed;
    }
}

} // namespace QorSoftware::Skeinhub
