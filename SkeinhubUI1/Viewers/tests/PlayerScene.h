/*
 * Opens the design player on a fresh document window in its constructor, then takes the attached
 * sheet and its controller from that window for a test to drive.
 */
#pragma once
// A document window with the design player open on it as a sheet, for the player's
// headless and desktop tests.
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Viewers/DesignPlayer.h"
#include "SkeinhubUI1/Viewers/tests/PlayerTestDesigns.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlayerTest {

struct PlayerScene {
    explicit PlayerScene(std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>> designs = {ZigZag(60)},
                         std::string title = "Flower.qh4")
    {
        namespace AppKit = QorPlatform::AppKit;
        parent = QorPlatform::Foundation::Make<AppKit::Window>(QorPlatform::Foundation::MakeRect(60, 60, 800, 640));
        parent->MakeKeyAndOrderFront();
        // The callback holds this, so the scene must stay at its address while the sheet can still
        // end; response is empty until then.
        QorSoftware::LaunchDesignPlayerDocModal(parent, designs, nullptr, title, [this](long r) { response = r; });
        // With no sheet attached, window and player stay null.
        if (auto sheet = parent->AttachedSheet()) {
            window = sheet;
            player = std::dynamic_pointer_cast<DesignPlayerController>(sheet->GetWindowController());
        }
    }
    std::shared_ptr<QorPlatform::AppKit::Window> parent, window;
    std::shared_ptr<DesignPlayerController> player;
    std::optional<long> response;
};

} // namespace QorPlayerTest
