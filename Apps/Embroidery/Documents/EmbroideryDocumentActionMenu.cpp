// The document actions by name, as the menus send them, with their validation rules.
#include "Apps/Embroidery/Documents/EmbroideryDocument.h"

#include "Apps/Embroidery/Windows/EmbroideryWindowsController.h"
#include "SkeinhubUI1/Core/QORPasteboard.h"

namespace QorSoftware::Studio {

using namespace QorPlatform;

// Registers each command under the selector name that menus send, and most rules under the same
// name with "validate_" in front. The two are tied by spelling alone, so renaming an action means
// renaming its rule as well. The small helpers at the top wrap the usual shapes; anything else is
// registered on the builder directly.
void EmbroideryDocument::DescribeActions(Foundation::ClassBuilder<EmbroideryDocument>& c)
{
    using Foundation::Value;
    using Sender = std::shared_ptr<Foundation::Object>;
    // Fits commands without arguments and drops the sender. Paste, which needs a flag, and
    // previewControl, which reads its sender, are therefore registered without it.
    auto action = [&c](const char* name, void (EmbroideryDocument::*command)()) {
        c.Action(name, [command](EmbroideryDocument& d, const Sender&) { (d.*command)(); });
    };
    // Takes a plain function pointer, so a lambda passed here must not capture anything. Rules
    // that capture stitchesOr go to c.Method instead.
    auto rule = [&c](const char* name, bool (*answer)(const EmbroideryDocument&)) {
        c.Method(name, [answer](EmbroideryDocument& d, const Value&) { return answer(d); });
    };
    // The core answers whether its command can run; never in Direve mode or stitch editing.
    auto coreRule = [&c](const char* name, bool (EmbroideryEditing::CEmbroideryDocument::*can)()) {
        c.Method(name, [can](EmbroideryDocument& d, const Value&) {
            // The order matters: the mode test is cheapest, and the null test must come before the
            // core document is dereferenced.
            return d.CanEditAsDesigns() && d.m_commonDoc && ((*d.m_commonDoc).*can)();
        });
    };
    auto editable = [](const EmbroideryDocument& d) { return d.CanEditAsDesigns(); };
    // In stitch editing the answer depends on selected stitches alone, and the value passed as
    // otherwise is ignored; a missing window controller then means false. Outside it, otherwise is
    // the answer. Callers work that value out beforehand, so it must be harmless to compute in
    // either mode.
    auto stitchesOr = [](const EmbroideryDocument& d, bool otherwise) {
        if (d.editMode())
            return d.m_mainWindowController && d.m_mainWindowController->isStitchesSelected();
        return otherwise;
    };

    // File
    action("exportDesign:", &EmbroideryDocument::exportDesign);
    action("printDocument:", &EmbroideryDocument::printDocument);
    action("SendToSkeinhub:", &EmbroideryDocument::SendToSkeinhub);
    action("insertDesign:", &EmbroideryDocument::insertDesign);
    // Export needs something to write as well as design editing, while inserting also works in an
    // empty project.
    rule("validate_exportDesign:", [](const EmbroideryDocument& d) { return d.HasDesigns() && d.CanEditAsDesigns(); });
    rule("validate_insertDesign:", editable);
    action("exportDecorationTemplate:", &EmbroideryDocument::exportDecorationTemplate);
    action("exportAppliquePieces:", &EmbroideryDocument::exportAppliquePieces);
    rule("validate_exportDecorationTemplate:", [](const EmbroideryDocument& d) { return d.canExportDecorationTemplate(); });
    rule("validate_exportAppliquePieces:", [](const EmbroideryDocument& d) { return d.hasApplique(); });
    action("selectHoop:", &EmbroideryDocument::selectHoop);
    // Only Direve mode blocks this; stitch editing does not, unlike the rules built on
    // CanEditAsDesigns.
    rule("validate_selectHoop:", [](const EmbroideryDocument& d) { return !d.m_direveMode; });

    // Edit and Design
    using Core = EmbroideryEditing::CEmbroideryDocument;
    action("duplicateSelected:", &EmbroideryDocument::duplicateSelected);
    action("combineSelected:", &EmbroideryDocument::combineSelected);
    action("combineAll:", &EmbroideryDocument::combineAll);
    action("fixAsStitches:", &EmbroideryDocument::fixAsStitches);
    action("rotateDesignFortyFiveDegrees:", &EmbroideryDocument::rotateDesignFortyFiveDegrees);
    action("centerDesignInHoop:", &EmbroideryDocument::centerDesignInHoop);
    action("moveDesignInHoop:", &EmbroideryDocument::moveDesignInHoop);
    action("colorSortDesign:", &EmbroideryDocument::colorSortDesign);
    // From here each rule pairs a command with the core's own matching test. Duplicate has no line
    // in this group; it is validated by the selection rule further down.
    coreRule("validate_combineSelected:", &Core::CanCombineSelected);
    coreRule("validate_combineAll:", &Core::CanCombineAll);
    coreRule("validate_fixAsStitches:", &Core::CanFixAsStitches);
    coreRule("validate_colorSortDesign:", &Core::CanColorSort);
    coreRule("validate_rotateDesignFortyFiveDegrees:", &Core::CanRotate45);
    coreRule("validate_centerDesignInHoop:", &Core::CanCenterInHoop);
    coreRule("validate_moveDesignInHoop:", &Core::CanMoveIntoHoop);

    // The name changer: the menu item's rule and the lettering panel's are one.
    action("nameChanger:", &EmbroideryDocument::nameChanger);
    rule("validate_nameChanger:", [](const EmbroideryDocument& d) { return d.canChangeNames(); });
    rule("validate_nameChange:", [](const EmbroideryDocument& d) { return d.canChangeNames(); });

    action("cut:", &EmbroideryDocument::cutAction);
    action("copy:", &EmbroideryDocument::copyAction);
    action("delete:", &EmbroideryDocument::deleteAction);
    // Both paste commands share one method, and the flag chooses between the normal place and the
    // hoop's centre.
    c.Action("paste:", [](EmbroideryDocument& d, const Sender&) { d.pasteAction(false); });
    c.Action("pasteIntoCenter:", [](EmbroideryDocument& d, const Sender&) { d.pasteAction(true); });
    action("toggleResizeRescale:", &EmbroideryDocument::toggleResizeRescale);
    c.Action("displayAll:", [](EmbroideryDocument&, const Sender&) {});
    // Direve mode is tested outside stitchesOr here, so it blocks delete in stitch editing too. In
    // selectionRule below it is part of the otherwise value, which stitch editing ignores. Moving
    // the test across the call changes the answer for that combination.
    c.Method("validate_delete:", [stitchesOr](EmbroideryDocument& d, const Value&) {
        return !d.m_direveMode && stitchesOr(d, d.getCurrentSelection() != nullptr);
    });
    auto selectionRule = [stitchesOr](EmbroideryDocument& d, const Value&) {
        return stitchesOr(d, d.getCurrentSelection() != nullptr && !d.m_direveMode);
    };
    c.Method("validate_cut:", selectionRule);
    c.Method("validate_duplicateSelected:", selectionRule);
    // Needs no selected design, because copyAction takes the whole project when nothing is
    // selected. In stitch editing it still needs selected stitches, as there is no copy-all there.
    c.Method("validate_copy:", [stitchesOr](EmbroideryDocument& d, const Value&) { return stitchesOr(d, !d.m_direveMode); });
    // Asks the pasteboard at each validation, so the items follow what was last copied, also by
    // another program.
    auto pasteRule = [](const EmbroideryDocument& d) { return QORPasteboard::isQorEmbroideryPasteAvailable() && !d.m_direveMode; };
    rule("validate_paste:", pasteRule);
    rule("validate_pasteIntoCenter:", pasteRule);
    rule("validate_displayAll:", [](const EmbroideryDocument& d) { return d.editMode(); });

    // Assistants
    action("spiro:", &EmbroideryDocument::spiro);
    action("monogramAssistant:", &EmbroideryDocument::monogramAssistant);
    action("endlessAssistant:", &EmbroideryDocument::endlessAssistant);
    action("wordSculptAssistant:", &EmbroideryDocument::wordSculptAssistant);
    action("quiltBlockAssistant:", &EmbroideryDocument::quiltBlockAssistant);
    action("projectInTheHoopAssistant:", &EmbroideryDocument::projectInTheHoopAssistant);
    action("quickDesignAssistantHoop:", &EmbroideryDocument::quickDesignAssistantHoop);
    action("quickDesignAssistantRectangle:", &EmbroideryDocument::quickDesignAssistantRectangle);
    action("zizidUzavevAssistantHoop:", &EmbroideryDocument::zizidUzavevAssistantHoop);
    action("zizidUzavevAssistantRectangle:", &EmbroideryDocument::zizidUzavevAssistantRectangle);
    // These nine assistants need just an editable project, so they share one rule. A new assistant
    // with the same need is added by name here, along with its action above.
    for (const char* name : {"validate_spiro:", "validate_monogramAssistant:", "validate_wordSculptAssistant:",
                             "validate_quiltBlockAssistant:", "validate_projectInTheHoopAssistant:",
                             "validate_quickDesignAssistantHoop:", "validate_quickDesignAssistantRectangle:",
                             "validate_zizidUzavevAssistantHoop:", "validate_zizidUzavevAssistantRectangle:"})
        rule(name, editable);
    // Kept out of the loop because it also needs canDoEndless to agree.
    rule("validate_endlessAssistant:", [](const EmbroideryDocument& d) { return d.canDoEndless() && d.CanEditAsDesigns(); });

    // Viewers, the split of a project and the sibling programs
    c.Action("previewControl:", [](EmbroideryDocument& d, const Sender& sender) {
        // Reads the clicked segment by key, so the sender's class need not be known. Segment 2
        // gives previewControl(2); a missing sender or a nil value gives -1, which no real segment
        // has.
        const Value segment = sender ? sender->ValueForKey("selectedSegment") : Value();
        d.previewControl(segment.IsNil() ? -1 : segment.AsInteger());
    });
    action("lifeViewAssistant:", &EmbroideryDocument::lifeView);
    action("designPlayerAssistant:", &EmbroideryDocument::designPlayer);
    action("splitProjectAssistant:", &EmbroideryDocument::splitProjectAssistant);
    action("insertStitcher:", &EmbroideryDocument::insertStitcher);
    action("kinweaveAssistant:", &EmbroideryDocument::kinweaveAssistant);
    // The two viewers have their own tests and do not ask for CanEditAsDesigns, while the split
    // below needs both designs and design editing.
    rule("validate_lifeViewAssistant:", [](const EmbroideryDocument& d) { return d.canDoLifeView(); });
    rule("validate_designPlayerAssistant:", [](const EmbroideryDocument& d) { return d.canDoDesignPlayer(); });
    rule("validate_splitProjectAssistant:", [](const EmbroideryDocument& d) { return d.HasDesigns() && d.CanEditAsDesigns(); });
    rule("validate_kinweaveAssistant:", editable);
    rule("validate_insertStitcher:", [](const EmbroideryDocument&) { return true; });

    // The editing view's finished rectangle for the two assistants; the next rectangle
    // selects again.
    c.Method("portraitRectangle:", [](EmbroideryDocument& d, const Value& r) {
        // Reset before the value is looked at, so the view leaves the assistant's rectangle mode
        // even when no rectangle arrives. It also comes before the assistant starts.
        d.setSelectionRectangleType(0);
        if (const auto* rect = r.Get<Foundation::Rect>())
            d.portraitRectangle(*rect);
    });
    c.Method("quickDesignRectangle:", [](EmbroideryDocument& d, const Value& r) {
        d.setSelectionRectangleType(0);
        // A value that holds something other than a rectangle gives null here, and the assistant
        // is not started.
        if (const auto* rect = r.Get<Foundation::Rect>())
            d.quickDesignRectangle(*rect);
    });
}

} // namespace QorSoftware::Studio
