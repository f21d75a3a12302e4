// The name changer of the document: the sheet over its one selected ordinary lettering.
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

#include "Apps/Embroidery/NameChanger/NameChangerWC.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/NameChanger/NameChanger.h"
#include "Platform/AppKit/Window.h"

namespace QorSoftware::Studio {

bool EmbroideryDocument::canChangeNames() const
{
    const auto source = EmbroideryEditing::GetNameChangerSource(getDesignsList());
    return source.designs && source.lettering;
}

void EmbroideryDocument::nameChanger()
{
    auto window = WindowForSheet();
    if (!window || m_nameChangerWC)
        return;
    if (const auto [failed, kind] = checkInHoop(); failed) {
        alertForHoopAreaWarning(kind);
        return;
    }
    if (projectHasEmbellishmentSubDesignsAndHoopIsTurnable()) {
        alertEmbellishmentDesignCannotBeSplit();
        return;
    }
    const auto source = EmbroideryEditing::GetNameChangerSource(getDesignsList());
    if (!source.designs || !source.lettering)
        return;
    const auto prepared = source.designs->PrepareDesignsForExport();
    if (prepared.error || prepared.warning) {
        alertForPrepareError(int32_t(prepared.error ? *prepared.error : *prepared.warning));
        return;
    }
    auto wc = NameChangerWC::makeSheet();
    if (m_commonDoc)
        wc->setHoopForInHoopTesting(m_commonDoc->GetHoopQh4());
    wc->setTemplateDesign(source.designs, source.lettering);
    auto sheet = wc->GetWindow();
    if (!sheet)
        return;
    std::weak_ptr<EmbroideryDocument> weak = std::static_pointer_cast<EmbroideryDocument>(shared_from_this());
    window->BeginSheet(sheet, [weak](long) {
        // Export (-1002) runs the export of every name; until then both codes only close.
        if (auto d = weak.lock())
            d->setNameChangerWC(nullptr);
    });
    if (m_commonDoc) {
        Qh4::Qh4DesignData data;
        data.hoop = m_commonDoc->GetHoopQh4();
        data.background = m_commonDoc->GetBackground();
        wc->setQh4BackgroundAndHoopData(std::move(data));
    }
    setNameChangerWC(wc);
}

} // namespace QorSoftware::Studio
