#pragma once
// Sending a design to one of the user's machines through the cloud service: a
// "load-embedded-design" message with the design as VP3 in Base64 and the machine-side
// hoop, posted to the machine's client id.
#include "Databases/HoopCatalogue.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::Skeinhub {

inline constexpr std::size_t kMaxSendVp3Bytes = 300000;

struct SendToSkeinhubMachineData {
    std::optional<std::vector<std::uint8_t>> vp3Data;
    std::string machineId; // the client id of the machine list
    struct Hoop {
        std::string id;
        float width = 0;
        float height = 0; // millimetres, as the design is sent
    } hoop;
    std::optional<std::string> sessionToken; // instead of the stored one
};

enum class ESendToSkeinhubMachineResult : std::int32_t {
    Sent = 0,
    NotSignedIn = 1,
    NoDivivirion = 2,
    Failed = 3,
    Unauthorized = 4,
    TooLarge = 5,
};

// Null when the VP3 bytes cannot be written. A rotated oblong hoop turns the
// sub-designs a quarter turn in place.
std::unique_ptr<SendToSkeinhubMachineData> GenerateSendToSkeinhubMachineData(
    const Hoops::HoopRef& hoop, const char* machineId, std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs);

std::string GenerateJsonTransmissionString(const SendToSkeinhubMachineData& data);

ESendToSkeinhubMachineResult SendToSkeinhubMachine(const SendToSkeinhubMachineData& data);
// Also hands back the message whenever one was made.
ESendToSkeinhubMachineResult SendToSkeinhubMachine(const SendToSkeinhubMachineData& data, std::string& message);

} // namespace QorSoftware::Skeinhub
