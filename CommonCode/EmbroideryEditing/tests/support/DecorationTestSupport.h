#pragma once
// Saving one finished decoration element through the container and reading its
// sub-design back.
#include "EmbroideryEditing/ContextMenu.h"
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace QorTest {

// A menu builder that only collects the entries.
class CTestMenuBuilder : public QorSoftware::EmbroideryEditing::CContextMenuBuilder {
public:
    std::wstring GetNameForMyObjectType(unsigned) override { return {}; }
    bool LaunchCommand(QorSoftware::EmbroideryEditing::CEmbroideryViewBase*, int32_t,
                       QorSoftware::optional<QorSoftware::EmbroideryEditing::ContextMenuCommand>&) override
    {
        return false;
    }
};

// The element's finished design saved into a container and loaded again; null when
// either step fails.
inline std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign> SaveAndLoad(QorSoftware::EmbroideryEditing::IDesignElement& e)
{
    using namespace QorSoftware;
    Qh4::EmbIO::RegisterExtraChunks();
    e.CreateFinishedElement();
    const auto finished = e.GetSourceDesign();
    if (!finished)
        return nullptr;
    Qh4::Qh4DesignData design;
    design.subDesigns.push_back(finished);
    std::vector<uint8_t> bytes;
    if (!Qh4::EmbIO::Save(bytes, design, Qh4::EmbIO::OverwriteCountsAndBounds))
        return nullptr;
    Qh4::Qh4DesignData back;
    if (!Qh4::EmbIO::Load(bytes, back) || back.subDesigns.size() != 1)
        return nullptr;
    return back.subDesigns.front();
}

} // namespace QorTest
