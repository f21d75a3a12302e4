#pragma once
// The digitizer's super-design gallery, in a floating panel: its letter size follows the
// program's unit at once, and Apply hands the chosen design to the current document.
#include "SkeinhubUI1/DesignAssistants/SuperDesigns/QorSuperDesignViewController.h"

namespace QorPlatform::AppKit {
class Panel;
}

// What the document answers when it inserts a super design: the item, the size and the style.
inline constexpr const char* kInsertSuperDesignSelector = "insertSuperDesignWithItem:sizeInMm:styleIndex:";

class SuperDesignViewController : public QorSuperDesignViewController {
    QOR_OBJECT(SuperDesignViewController, QorSuperDesignViewController)
public:
    static constexpr const char* kHelpIdentifier = "InsertSuperDesign";
    static void Describe(QorPlatform::Foundation::ClassBuilder<SuperDesignViewController>&) {}
    SuperDesignViewController();
    ~SuperDesignViewController() override;

    void ViewDidLoad() override;
    void bumpIsMetric();
    bool wantsSpecialEmbCtrls() const override { return false; }
    // Sends the current document kInsertSuperDesignSelector with an array of the item,
    // the letter size as a float and the style; nothing without a document that answers it.
    void applyChangesWithSuperDesign(const ItemPtr& item) override;
    void help(const ObjectPtr& sender) override;

private:
    QorPlatform::Foundation::ObservationToken m_metric;
};

// A titled panel of the "GenericFloatingPanel" layout, without content yet.
std::shared_ptr<QorPlatform::AppKit::Panel> LoadGenericFloatingPanel();
