/*
 * Hands the quick-create model to the shared size page and picks where Continue leads from the
 * model's type.
 */
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCADesignSizePage.h"

#include "SkeinhubUI1/PictureAssistants/Common/PictureAssistantWindowSupport.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCAModel.h"
#include "SkeinhubUI1/PictureAssistants/QuickCreate/QCASelectMethodPage.h"

QCADesignSizePage::QCADesignSizePage(std::shared_ptr<QCAModel> model) : QorPageDesignSize(model), m_model(std::move(model)) {}

// Without a model or a page for its type, key is null and true is returned before any activation
// is tried.
bool QCADesignSizePage::nextPagePressed()
{
    // The same page as the method page's Continue for a handed-over picture.
    const char* key = m_model ? QCASelectMethodPage::FirstOwnPageForType(m_model->type()) : nullptr;
    return !key || PictureAssistantWindow::ActivatePageOrMoveOn(*this, key);
}
