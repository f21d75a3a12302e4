// Sending the document's designs to the user's file area or to a machine: the checks and
// the preparation once per send, then the bytes the cloud helper asks for.
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"
#include "Apps/Embroidery/Documents/SendDataCreator.h"

#include "EmbroideryEditing/EmbroideryDocument.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/Core/HoopOrientation.h"
#include "SkeinhubUI1/Integration/SendDialog/SendToSkeinhubCloudHelper.h"
#include "SkeinhubUI1/Integration/SkeinhubUpload/UploadSheet.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;

// The document is held weakly because the document owns the send helper, whose callbacks own this
// object; a strong pointer here would add another cycle.
SendDataCreator::SendDataCreator(std::weak_ptr<EmbroideryDocument> document, Vp3Writer vp3, Qh4Writer qh4)
    : m_document(std::move(document)), m_vp3(SendToMachine::Vp3WriterOrDefault(std::move(vp3))),
      m_qh4(SendToMachine::Qh4WriterOrDefault(std::move(qh4)))
{
}

// Runs the checks from cheapest to dearest and fills the members that SendDesignStage2 later
// writes from, so a send calls this once and goes on only when it returns true.
bool SendDataCreator::SendExpressStage1()
{
    auto doc = m_document.lock();
    if (!doc)
        return false;
    auto common = doc->getCommonDocument();
    if (!common) {
        doc->alertDesignIsTooLarge();
        return false;
    }
    if (const auto [failed, kind] = doc->checkInHoop(); failed) {
        doc->alertForHoopAreaWarning(kind);
        return false;
    }
    auto prepared = common->PrepareDesignsForSewing(false, EmbroideryEditing::HoopHandling::UseHoop, false, false);
    // Error and warning are kept as separate statuses, with the default Status meaning that
    // nothing was reported. Either one stops the send.
    m_first = prepared.error ? Status{true, int32_t(*prepared.error)} : Status{};
    m_second = prepared.warning ? Status{true, int32_t(*prepared.warning)} : Status{};
    m_designs = std::move(prepared.designs);
    m_decorations = std::move(prepared.decorations);
    m_ribbons = std::move(prepared.ribbons);
    m_yarns = std::move(prepared.yarns);
    m_pearls = std::move(prepared.pearls);
    // The error's code wins when both are set: with error 5 and warning 2 the alert is given 5.
    // The prepared lists have been stored by then, so a false return does not mean they are empty.
    if (m_first.failed || m_second.failed) {
        doc->alertForPrepareError(m_first.failed ? m_first.code : m_second.code);
        return false;
    }
    return true;
}

SendDataCreator::Stage2Result SendDataCreator::SendDesignStage2(bool vp3)
{
    auto doc = m_document.lock();
    if (!doc)
        return {};
    const auto documentHoop = doc->hoopId();
    // The turn below changes the hoop it is given, so it works on a copy and the document's
    // identifier keeps its orientation.
    std::shared_ptr<QORHoopIdentifier> hoop = documentHoop ? documentHoop->copy() : nullptr;

    std::optional<Bytes> bytes;
    if (vp3) {
        // This copies the list, not the designs it points to, which is why the loop below must
        // replace each entry with a clone before the turn. Null entries stay in place.
        SubDesigns designs = m_designs;
        // Turned on clones, so the prepared designs and the Qh4 path never see the turn.
        if (hoop && ObjC::HoopNeedsRotationForVp3Orientation_New(hoop.get())) {
            for (auto& design : designs)
                if (design)
                    design = SubDesigns::value_type(design->Clone());
            ObjC::AdjustHoopAndDesignsForVp3Orientation(*hoop, designs, &ObjC::HoopNeedsRotationForVp3Orientation_New,
                                                        true);
        }
        bytes = m_vp3(designs);
    } else {
        // The writer gets the address of this local, so it has to outlive the call. A document
        // without a hoop passes null rather than the address of an empty reference.
        const Hoops::HoopRef ref = documentHoop ? documentHoop->getHoopRef() : Hoops::HoopRef{};
        bytes = m_qh4(m_designs, true, documentHoop ? &ref : nullptr);
        // The file area's design lies as the document has it, with the document's hoop.
        hoop = documentHoop;
    }
    if (!bytes) {
        doc->alertDesignIsTooLarge();
        return {};
    }
    Stage2Result result;
    // For VP3 this is the turned copy, so the hoop handed to the machine matches the orientation
    // of the bytes.
    result.hoop = hoop ? hoop->getHoopRef() : Hoops::HoopRef{};
    (vp3 ? result.vp3Bytes : result.qh4Bytes) = std::move(bytes);
    return result;
}

// Stage 1 runs before a helper is made, so a refused send leaves the previously stored helper
// untouched.
void EmbroideryDocument::SendToSkeinhub()
{
    auto self = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    auto creator = std::make_shared<SendDataCreator>(self);
    if (!creator->SendExpressStage1())
        return;
    auto helper = Foundation::Make<SendToSkeinhubCloudHelper>();
    setSendToSkeinhubCloudHelper(helper);
    helper->document = self;
    // Both callbacks share the creator, which keeps the prepared designs alive after this method
    // returns. Bytes are written only when the helper asks, and a missing result becomes nullopt
    // with any alert already shown by stage 2.
    helper->getDataForSendToSkeinhubCloudCallback = [creator]() -> SendToSkeinhubCloudHelper::CloudDataSource::result_type {
        auto result = creator->SendDesignStage2(false);
        if (!result.qh4Bytes)
            return std::nullopt;
        return std::pair(std::string("qh4"), std::move(*result.qh4Bytes));
    };
    helper->getDataForSendToSkeinhubMachine = [creator]() -> SendToMachine::MachineDataSource::result_type {
        auto result = creator->SendDesignStage2(true);
        if (!result.vp3Bytes)
            return std::nullopt;
        return std::tuple(std::string("vp3"), std::move(*result.vp3Bytes), result.hoop);
    };
    helper->performOneSendWithUI();
}

void EmbroideryDocument::setSendToSkeinhubCloudHelper(std::shared_ptr<SendToSkeinhubCloudHelper> helper)
{
    m_sendHelper = std::move(helper);
}

} // namespace QorSoftware::Studio
