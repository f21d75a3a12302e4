/*
 * Picks the page after the design size by the model's type: kinds made from a thread list go to
 * the colours first, the single-thread kind straight to its options.
 */
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSADesignSizePage.h"

#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantWindowSupport.h"
#include "SkeinhubUI1/PictureAssistants/PhotoStitch/PSAModel.h"

// The base is initialised first and copies the pointer; only then is it moved.
PSADesignSizePage::PSADesignSizePage(std::shared_ptr<PSAModel> model) : QorPageDesignSize(model), m_model(std::move(model)) {}

bool PSADesignSizePage::nextPagePressed()
{
    const uint64_t type = m_model ? m_model->type() : 0;
    if (type >= PSAModel::kColour && type <= PSAModel::kColourTile)
        return PictureAssistantWindow::ActivatePageOrMoveOn(*this, "PSAChooseThreadColorsPage");
    if (type == PSAModel::kLinear)
        return PictureAssistantWindow::ActivatePageOrMoveOn(*this, "PSALinearOptionsPage");
    return true;
}
