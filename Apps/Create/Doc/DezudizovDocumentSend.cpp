// Sending the final design to the user's account: straight to a machine from its menu
// item, or through the suite's send dialog to the file area or a machine.
#include "Apps/Create/Doc/DezudizovDocument.h"
#include "Apps/Create/Doc/DezudizovDocumentFinalDesign.h"
#include "Apps/Create/Doc/SendDataCreator.h"

#include "Platform/AppKit/Menu.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SkeinhubUI1/Core/HoopIdentifier.h"
#include "SkeinhubUI1/Core/HoopOrientation.h"
#include "SkeinhubUI1/Integration/SendDialog/SendToSkeinhubCloudHelper.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"
#include "SkeinhubUI1/Integration/SkeinhubUpload/UploadSheet.h"

namespace QorSoftware::Create {

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;

// Empty writers are exchanged for the default ones here, so stage 2 can call both without testing
// them.
SendDataCreator::SendDataCreator(std::weak_ptr<DezudizovDocument> document, Vp3Writer vp3, Qh4Writer qh4)
    : m_document(std::move(document)), m_vp3(SendToMachine::Vp3WriterOrDefault(std::move(vp3))),
      m_qh4(SendToMachine::Qh4WriterOrDefault(std::move(qh4)))
{
}

// Stage 1 builds and checks the designs, stage 2 writes them. It has to succeed first, as stage 2
// gives an empty result while m_designs is empty.
bool SendDataCreator::SendDesignStage1()
{
    auto doc = m_document.lock();
    if (!doc)
        return false;
    // Cleared first so that a build which delivers nothing cannot leave the designs of an earlier
    // run to be sent.
    m_designs.clear();
    // The lines below read m_designs straight away, so this relies on the block having run before
    // the call returns.
    doc->makeFinalDesignWithDesignSplitting(true, nullptr, -1, true, [this](FinalDesignList designs) {
        m_designs = std::move(designs);
    });
    if (m_designs.empty()) {
        doc->showSizeCheckAndError();
        return false;
    }
    return doc->sizeCheckAndErrorWithDesigns(m_designs);
}

SendDataCreator::Stage2Result SendDataCreator::SendDesignStage2(bool forMachine)
{
    auto doc = m_document.lock();
    if (!doc || m_designs.empty())
        return {};
    const auto documentHoop = doc->hoopId();
    // The adjustment below may turn the hoop, so it works on a copy and the document's own hoop
    // stays as it is.
    std::shared_ptr<QORHoopIdentifier> hoop = documentHoop ? documentHoop->copy() : nullptr;
    // Clones: a second send from the same dialog starts from the unturned design again.
    SubDesigns designs;
    for (const auto& design : m_designs)
        if (design)
            designs.push_back(SubDesigns::value_type(design->Clone()));
    // Hoop and designs are turned in the same call so they keep matching. Without a hoop there is
    // nothing to turn to, and the designs are written as they are.
    if (hoop)
        ObjC::AdjustHoopAndDesignsForVp3Orientation(*hoop, designs, &ObjC::HoopNeedsRotationForVp3Orientation_New, true);
    // Taken after the adjustment, so the reference describes the hoop as the written designs use
    // it.
    const Hoops::HoopRef ref = hoop ? hoop->getHoopRef() : Hoops::HoopRef{};
    if (forMachine) {
        auto bytes = m_vp3(designs);
        return bytes ? Stage2Result::Vp3(std::move(*bytes), ref) : Stage2Result{};
    }
    // Without a hoop the writer gets a null pointer rather than the empty reference. A writer that
    // returns nothing leads to an empty result, which the callers take as no data.
    auto bytes = m_qh4(designs, true, hoop ? &ref : nullptr);
    return bytes ? Stage2Result::Qh4(std::move(*bytes), ref) : Stage2Result{};
}

MachineHoopData MachineHoopDataFor(const QORHoopIdentifier* hoop)
{
    if (!hoop)
        return {};
    const auto size = hoop->hoopSize();
    // Hoop sizes are in 0.1 mm and the machine data in millimetres: 1300 by 1800 becomes 130 by
    // 180.
    return {hoop->hoopId(), float(size.width * 0.1), float(size.height * 0.1)};
}

void DezudizovDocument::DescribeSend(Foundation::ClassBuilder<DezudizovDocument>& c)
{
    using ObjectPtr = std::shared_ptr<Foundation::Object>;
    // Registers an action that does nothing, so the selector is known to the class and calling it
    // has no effect.
    const auto ignored = [](DezudizovDocument&, const ObjectPtr&) {};
    c.Action("sendToSkeinhubMachine:", [](DezudizovDocument& d, const ObjectPtr& s) { d.sendToSkeinhubMachine(s); })
        .Action("SendToSkeinhub:", [](DezudizovDocument& d, const ObjectPtr&) { d.SendToSkeinhub(); })
        .Action("sendToMachine:", ignored)
        .Action("sendExpress:", ignored)
        .Action("sendToSkeinhubWithVpXBytes:isVp3NotQh4:", ignored)
        .Action("sendEmbroideryWithSendType:", ignored);
}

void DezudizovDocument::sendToSkeinhubMachine(const std::shared_ptr<Foundation::Object>& sender)
{
    // Null when the sender is not a menu item; the send then ends at the test after the design has
    // been built.
    auto item = std::dynamic_pointer_cast<AppKit::MenuItem>(sender);
    std::shared_ptr<QORHoopIdentifier> hoop = m_hoopId ? m_hoopId->copy() : nullptr;
    std::optional<std::vector<uint8_t>> bytes;
    makeFinalDesignWithDesignSplitting(true, nullptr, -1, true, [&](FinalDesignList designs) {
        if (designs.empty())
            return;
        if (hoop)
            ObjC::AdjustHoopAndDesignsForVp3Orientation(*hoop, designs, &ObjC::HoopNeedsRotationForVp3Orientation_New,
                                                        true);
        // Written inside the block into the local above. An empty design list returns earlier,
        // leaves bytes unset and so ends the send without a message from here.
        bytes = QorSkeinhubUploadSheet::vp3FileBytesFromDesigns(designs);
    });
    if (!bytes || !item)
        return;
    // Uses the adjusted copy and not m_hoopId, so width and height agree with the turned designs
    // in the bytes.
    const MachineHoopData data = MachineHoopDataFor(hoop.get());
    SendToMachine::PerformSendToSkeinhubMachineForMenuItem(item, *bytes,
                                                          SendToMachine::EQorPerformSendToSkeinhubDataType::Vp3FileBytes,
                                                          {data.id, data.width, data.height});
}

void DezudizovDocument::SendToSkeinhub()
{
    auto self = std::static_pointer_cast<DezudizovDocument>(shared_from_this());
    auto creator = std::make_shared<SendDataCreator>(self);
    if (!creator->SendDesignStage1())
        return;
    auto helper = Foundation::Make<SendToSkeinhubCloudHelper>();
    // The member keeps the helper alive after this method returns, while the local is used to set
    // it up.
    m_sendToSkeinhubCloudHelper = helper;
    helper->document = self;
    // Both callbacks share the creator, so the designs from stage 1 live as long as the helper can
    // ask for them and are not built again. The creator itself holds the document weakly.
    helper->getDataForSendToSkeinhubCloudCallback = [creator]() -> SendToSkeinhubCloudHelper::CloudDataSource::result_type {
        auto result = creator->SendDesignStage2(false);
        if (result.vp3Bytes)
            return std::pair(std::string("vp3"), std::move(*result.vp3Bytes));
        if (result.qh4Bytes)
            return std::pair(std::string("qh4"), std::move(*result.qh4Bytes));
        return std::nullopt;
    };
    // A machine gets VP3 bytes together with the hoop reference; the file area above asks stage 2
    // for the other format and needs no hoop beside it.
    helper->getDataForSendToSkeinhubMachine = [creator]() -> SendToMachine::MachineDataSource::result_type {
        auto result = creator->SendDesignStage2(true);
        if (!result.vp3Bytes)
            return std::nullopt;
        return std::tuple(std::string("vp3"), std::move(*result.vp3Bytes), result.hoop);
    };
    // Comes last because the helper needs its document and both data sources in place before it
    // shows its dialog.
    helper->performOneSendWithUI();
}

} // namespace QorSoftware::Create
