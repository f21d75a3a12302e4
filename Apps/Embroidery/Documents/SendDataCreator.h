#pragma once
// What the document's send command hands the cloud helper: the designs checked and
// prepared once, then written on demand as Qh4 bytes for the file area or VP3 bytes
// with the hoop for a machine.
#include "Databases/HoopCatalogue.h"
#include "SkeinhubUI1/Integration/SkeinhubUpload/UploadSheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware::Studio {

class EmbroideryDocument;

class SendDataCreator {
public:
    using SubDesigns = SendToMachine::SendDesigns;
    using Bytes = std::vector<std::uint8_t>;
    using Vp3Writer = SendToMachine::Vp3Writer;
    using Qh4Writer = SendToMachine::Qh4Writer;

    struct Status {
        bool failed = false;
        std::int32_t code = 0;
    };
    struct Stage2Result {
        std::optional<Bytes> vp3Bytes;
        std::optional<Bytes> qh4Bytes;
        Hoops::HoopRef hoop;
    };

    // The writers default to the upload sheet's.
    explicit SendDataCreator(std::weak_ptr<EmbroideryDocument> document, Vp3Writer vp3 = {}, Qh4Writer qh4 = {});

    // The hoop check and the preparation for sewing, each failure shown by the document's
    // alert; true when the send may go on.
    bool SendExpressStage1();
    // The prepared designs written. VP3 turns clones of them (and a copy of the hoop) when
    // the hoop needs the VP3 orientation; the prepared designs are never changed, so every
    // call gives the same bytes. Qh4 carries the designs as they lie with the document's
    // hoop. No bytes: the too-large alert and an empty result.
    Stage2Result SendDesignStage2(bool vp3);

    const Status& firstStatus() const { return m_first; }
    const Status& secondStatus() const { return m_second; }
    const SubDesigns& preparedDesigns() const { return m_designs; }

private:
    std::weak_ptr<EmbroideryDocument> m_document;
    Vp3Writer m_vp3;
    Qh4Writer m_qh4;
    Status m_first, m_second;
    SubDesigns m_designs, m_decorations, m_ribbons, m_yarns, m_pearls;
};

} // namespace QorSoftware::Studio
