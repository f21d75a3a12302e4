#pragma once
// The photo-stitch assistant's design-size page: the shared size page over the
// photo-stitch model, which sends the linear kind past the thread colours.
#include "SkeinhubUI1/Assistants/Pages/QorPageDesignSize.h"

#include <memory>

class PSAModel;

class __attribute__((visibility("default"))) PSADesignSizePage : public QorPageDesignSize {
    QOR_OBJECT(PSADesignSizePage, QorPageDesignSize)
public:
    explicit PSADesignSizePage(std::shared_ptr<PSAModel> model);

    // The shared page's layout.
    std::string nibName() const override { return "QorPageDesignSize"; }
    // Types 1 to 4 go on to the thread colours, 5 to the linear options; false when that
    // page was activated, true (the neighbouring page) otherwise.
    bool nextPagePressed() override;

    const std::shared_ptr<PSAModel>& psaModel() const { return m_model; }

private:
    std::shared_ptr<PSAModel> m_model;
};
