#pragma once
// The embroidery editor's side of having a design edited in the digitizer:
// start it, ask until it acknowledges, hand it the VOD element's file bytes and take back
// every edited version. Records are EmbDigMessage on
// EMessageTarget::ManyToMany. Acknowledgement, updates and the finish are believed
// only from the digitizer's own process, updates only once it acknowledged.
#include "Fundamentals/IPC/InstigatorEditSession.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::IPC {

// The options that start the digitizer on an existing design or on a new one.
inline constexpr const char* kEditExistingVodLaunchOption = "--editing=1";
inline constexpr const char* kCreateNewVodLaunchOption = "--editing=2";
// Names a digitizer program to start instead of the installed one.
inline constexpr const char* kEditInDigitizingLocationVariable = "SkeinhubEditInDigitizingLocation";

class CEmbDigEditingEmbroidery {
public:
    enum class EDialogState : std::int32_t {
        Opening = 0, // "Opening Dorizazara", after every request
        Editing = 1, // "Editing in Dorizazara", once per accepted acknowledgement
    };

    using Delegate = DesignEditSessionDelegate<EDialogState>;

    explicit CEmbDigEditingEmbroidery(Delegate delegate);
    ~CEmbDigEditingEmbroidery();
    CEmbDigEditingEmbroidery(const CEmbDigEditingEmbroidery&) = delete;
    CEmbDigEditingEmbroidery& operator=(const CEmbDigEditingEmbroidery&) = delete;

    // False when started before or when the digitizer cannot be launched.
    bool StartEditingSession();
    void FinishEditingSession();

private:
    std::unique_ptr<CInstigatorEditSession> m_session;
};

} // namespace QorSoftware::IPC
