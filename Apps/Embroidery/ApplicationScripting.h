#pragma once
// Designs that reach the editor as bytes rather than files: the send-from-machine
// hand-over of the machine agent (observed on the session bus, verified, opened only by
// the instance it names) and the Qh4 bytes other windows of the suite open as a new
// document. Each becomes a new untitled document; a design from a machine gets the
// machine's hoop.
#include "Skeinhub/MachineHoops.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Studio {

class EmbroideryDocument;

// The two letters of a machine product id that name the Molne brand ("BC" names
// Brennmark Corvel): a capital letter, the two letters, a digit, then anything.
inline constexpr const char* kBrennmarkCorvelProductIdShortForm = "BC";
inline constexpr const char* kMolneProductIdShortForm = "ML";
inline constexpr const char* kQh4HandOverType = ".qh4";
inline constexpr const char* kVp3HandOverType = ".vp3";

// The brand kind a product id asks for: Molne's, else the shared one.
Skeinhub::EHoopBrandKind HoopKindForProductId(const std::optional<std::string>& productId);
// The first machine hoop row of the code (compared whole, letter case kept); null for none.
const Skeinhub::Hoop_Skeinhub* FindMachineHoop(const std::vector<Skeinhub::Hoop_Skeinhub>& hoops,
                                               const std::string& code);
// The row's first id of the wanted kind, else its first id; nothing for a row without ids.
std::optional<std::string> MachineHoopIdForProduct(const Skeinhub::Hoop_Skeinhub& row,
                                                   const std::optional<std::string>& productId);
// A side of a user-sized hoop in whole millimetres, halves away from zero; nothing for a
// value that is not a number, not above 0 or beyond the largest hoop.
std::optional<int32_t> UserHoopMillimetres(float millimetres);

// The hoop a design from a machine asks for: the table's row of the code resolved in the
// catalogue, else a user-sized hoop of both sides; null keeps the document's hoop.
std::shared_ptr<QORHoopIdentifier> ChooseHandedOverHoop(const std::optional<std::string>& hoopId,
                                                       const std::optional<std::string>& senderProductId,
                                                       std::optional<float> hoopWidth, std::optional<float> hoopHeight,
                                                       const Hoops::IDatabase* database);

// NSApplication(QORScripting): on the main thread.
class ApplicationScripting {
public:
    // A new untitled document read as a Qh4 container, its hoop unchanged.
    static std::shared_ptr<EmbroideryDocument> openDocumentWithQh4FileBytes(const std::vector<uint8_t>& bytes);
    // A new untitled document read as the type (".vp3", ".qh4"), in the machine's hoop.
    // The document stays when the bytes cannot be read; the reason shows on its window.
    static std::shared_ptr<EmbroideryDocument>
    openDocumentWithVpXFileBytes(const std::vector<uint8_t>& bytes, const std::string& type,
                                 const std::optional<std::string>& hoopId,
                                 const std::optional<std::string>& senderProductId, std::optional<float> hoopWidth,
                                 std::optional<float> hoopHeight);

    // Observes the hand-over once, however often called; shutdown stops observing.
    static void setupQorScripting();
    static void shutdownQorScripting();
    static bool IsObservingForTesting();
    // One notification's text: Base64 of the record verified under the user's
    // hand-over key.
    static void handleOpenSendFromMachine(const std::string& text);
};

} // namespace QorSoftware::Studio
