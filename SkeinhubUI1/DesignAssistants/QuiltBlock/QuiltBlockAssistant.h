#pragma once
// The quilt block assistant: style, block size, then by style the inner embroidery
// (loaded and adjusted) or the inner shape, and the fill pattern. The pages route
// themselves by the style; the block's sub-designs are made for the caller after Done.
#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/DesignAssistants/QuiltBlock/QBModel.h"

#include <functional>
#include <memory>

namespace QorPlatform::AppKit {
class Window;
}

class __attribute__((visibility("default"))) QuiltBlockAssistant : public QorAssistantWindow {
    QOR_OBJECT(QuiltBlockAssistant, QorAssistantWindow)
public:
    using Finished = std::function<void(const QBModel::SubDesigns&)>;

    QuiltBlockAssistant();

    // A fresh generation of the block; empty when it fails.
    QBModel::SubDesigns quiltBlockDesign() const;
    const std::shared_ptr<QBModel>& model() const { return m_model; }

    // Shows the assistant as a sheet on the document's window. Only Done (code 1) with a
    // block that generates calls finished; any other end leaves the caller alone. The
    // assistant lives until the sheet ends and is released then, which stores the
    // user's settings.
    static void PresentAsSheet(std::shared_ptr<QuiltBlockAssistant> assistant,
                               const std::shared_ptr<QorPlatform::AppKit::Window>& documentWindow, Finished finished);

private:
    std::shared_ptr<QBModel> m_model;
};
