#pragma once
// The Letter tab, as far as the lettering options sheet needs it: the options of new
// lettering, which the sheet edits in place.
#include "Platform/AppKit/Controllers.h"

namespace QorSoftware::Studio {

// Line spacing and alignment (a segment index) of new lettering.
struct lparams {
    float lineSpacing = 1;
    int alignment = 0;
    char isMetric = 1;
};

class LetterPanelController : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(LetterPanelController, QorPlatform::AppKit::ViewController)
public:
    LetterPanelController() : ViewController("LetterPanelView") {}
    lparams* getLetterOptions() { return &m_letterOptions; }

private:
    lparams m_letterOptions;
};

} // namespace QorSoftware::Studio
