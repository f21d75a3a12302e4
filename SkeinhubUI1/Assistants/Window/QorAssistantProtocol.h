#pragma once
// The assistant as its pages see it: how the current page was reached, jumps by page key,
// the forward button's set, the navigation buttons' enabled states and long work behind
// a progress sheet. Both assistant windows answer it; a page keeps it weakly.
#include "SkeinhubUI1/Pickers/SmallEditors/QorProgressWindow.h"

#include <cstdint>
#include <string>

class __attribute__((visibility("default"))) QorAssistantProtocol {
public:
    // How the current page was reached.
    enum ActivateInfo : int32_t { kShownAgain = 0, kReachedGoingBack = 1, kReachedGoingForward = 2 };
    // The button set that makes the current page the last step.
    static constexpr uint64_t kLastStepButtonSet = 1;
    // The navigation buttons of setButtoEnabled.
    enum ButtonId : uint64_t { kQuitButton = 0, kBackButton = 1, kContinueButton = 2, kDoneButton = 3 };

    virtual ~QorAssistantProtocol() = default;
    virtual int32_t activateInfo() const = 0;
    // False when no page has the key.
    virtual bool activatePageByKey(const std::string& key) = 0;
    virtual void setButtonSet(uint64_t set) = 0;
    virtual void setButtoEnabled(uint64_t buttonId, bool enable) = 0;
    virtual void startProcessingBlock(const QorProgressWindow::Block& block, const std::string& infoText) = 0;
};
