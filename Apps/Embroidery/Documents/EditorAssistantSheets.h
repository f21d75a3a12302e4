#pragma once
// How the editor's document opens the design-generating assistants: each runner begins
// its assistant as a sheet on the document window and calls `finished` only when the
// sheet ends with OK, with what the assistant made. The program runs the library's
// assistants; tests put their own runners in the slot and take them out after.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/InstalledSlot.h"
#include "Monogramming/MonogramData.h"
#include "Platform/Foundation/Geometry.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QORHoopIdentifier;
namespace QorPlatform::AppKit {
class Window;
}

namespace QorSoftware::Studio {

struct EditorAssistantSheets {
    using Window = std::shared_ptr<QorPlatform::AppKit::Window>;
    using SubDesign = std::shared_ptr<Qh4::IEmbSubDesign>;
    using SubDesigns = std::vector<SubDesign>;
    using Hoop = std::shared_ptr<QORHoopIdentifier>;

    struct WordSculptSetup {
        Hoop hoop;
        bool metric = true;
        std::optional<CommonTypes::SizeI> hoopSize;
    };

    std::function<void(const Window&, bool metric, std::function<void(SubDesign)> finished)> spiro;
    std::function<void(const Window&, std::function<void(SubDesigns, Lettering::Monogramming::Data)> finished)> monogram;
    std::function<void(const Window&, const SubDesigns& designs, const Qh4::CEmbThread& alignmentStitchThread,
                       const Hoop& hoop, std::function<void(SubDesigns)> finished)>
        endless;
    // The hoop the user ended with, and the words' designs.
    std::function<void(const Window&, const WordSculptSetup&, std::function<void(Hoop, SubDesigns)> finished)>
        wordSculpt;
    std::function<void(const Window&, std::function<void(SubDesigns)> finished)> quiltBlock;
    // The bytes of a Qh4 container.
    std::function<void(const Window&, std::function<void(std::vector<uint8_t>)> finished)> projectInTheHoop;
    // The design size in millimetres; the photo-stitch design already made a sub-design.
    std::function<void(const Window&, QorPlatform::Foundation::Size sizeMm, std::function<void(SubDesign)> finished)>
        photoStitch;
    std::function<void(const Window&, QorPlatform::Foundation::Size sizeMm, std::function<void(SubDesign)> finished)>
        quickCreate;
};

// The library's assistants, each as a sheet.
EditorAssistantSheets LibraryAssistantSheets();
// The runners in use: each the slot's when it holds one, else the library's.
EditorAssistantSheets CurrentAssistantSheets();
InstalledSlot<EditorAssistantSheets>& AssistantSheetsSlot();

} // namespace QorSoftware::Studio
