#pragma once
// What the digitizer's send dialog is handed: the final design made once when the dialog
// opens, then written on demand as a Qh4 container for the file area or as VP3 bytes
// with the hoop for a machine.
#include "Databases/HoopCatalogue.h"
#include "SkeinhubUI1/Integration/SkeinhubUpload/UploadSheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QORHoopIdentifier;

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::Create {

class DezudizovDocument;

class SendDataCreator {
public:
    using SubDesigns = SendToMachine::SendDesigns;
    using Bytes = std::vector<std::uint8_t>;
    using Vp3Writer = SendToMachine::Vp3Writer;
    using Qh4Writer = SendToMachine::Qh4Writer;

    struct Stage2Result {
        std::optional<Bytes> vp3Bytes;
        std::optional<Bytes> qh4Bytes;
        Hoops::HoopRef hoop;
        static Stage2Result Vp3(Bytes bytes, Hoops::HoopRef hoop) { return {std::move(bytes), std::nullopt, hoop}; }
        static Stage2Result Qh4(Bytes bytes, Hoops::HoopRef hoop) { return {std::nullopt, std::move(bytes), hoop}; }
    };

    // The writers default to the upload sheet's.
    explicit SendDataCreator(std::weak_ptr<DezudizovDocument> document, Vp3Writer vp3 = {}, Qh4Writer qh4 = {});

    // The final design made and checked against the hoop; the size alert and false when it
    // is empty or does not fit.
    bool SendDesignStage1();
    // The final design turned for the VP3 orientation and written. Each call turns clones
    // of what stage 1 made with a fresh copy of the document's hoop, so every send from one
    // dialog sends the same file. Nothing when the writer makes nothing.
    Stage2Result SendDesignStage2(bool forMachine);

    const SubDesigns& finalDesign() const { return m_designs; }

private:
    std::weak_ptr<DezudizovDocument> m_document;
    Vp3Writer m_vp3;
    Qh4Writer m_qh4;
    SubDesigns m_designs;
};

// The hoop a machine is told: its id and its size in millimetres as it lies.
struct MachineHoopData {
    std::string id;
    float width = 0, height = 0;
};
MachineHoopData MachineHoopDataFor(const QORHoopIdentifier* hoop);

} // namespace QorSoftware::Create
