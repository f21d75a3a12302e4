#pragma once
// The quick-create assistant's design-size page: the shared size page over the
// quick-create model, which goes on to the chosen method's first own page.
#include "SkeinhubUI1/Assistants/Pages/QorPageDesignSize.h"

#include <memory>

class QCAModel;

class __attribute__((visibility("default"))) QCADesignSizePage : public QorPageDesignSize {
    QOR_OBJECT(QCADesignSizePage, QorPageDesignSize)
public:
    explicit QCADesignSizePage(std::shared_ptr<QCAModel> model);

    // The shared page's layout.
    std::string nibName() const override { return "QorPageDesignSize"; }
    // Embroidery goes on to the thread colours, trace to the outline, border to the
    // black-and-white picture; false when that page was activated, true (the
    // neighbouring page) otherwise.
    bool nextPagePressed() override;

    const std::shared_ptr<QCAModel>& qcaModel() const { return m_model; }

private:
    std::shared_ptr<QCAModel> m_model;
};
