#pragma once
// What the editor's property sheets share: their rows of labelled fields and buttons, and
// the commit of the field being edited before OK or Close ends the sheet.
#include "Platform/AppKit/Layout.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace QorPlatform::AppKit {
class Button;
class Stepper;
class TextField;
class View;
class WindowController;
} // namespace QorPlatform::AppKit

namespace QorSoftware::Studio {

inline constexpr double kSheetRowHeight = 22, kSheetRowGap = 8, kSheetInset = 20;
inline constexpr double kSheetLabelWidth = 130, kSheetFieldWidth = 90;

// Makes the window the sheet's own first responder, which ends the edit of a field;
// false (the sheet stays) when the field refuses its text.
bool CommitSheetEditing(QorPlatform::AppKit::WindowController& controller);

// A button row along the bottom right, in the order given (OK last); each sends its
// action to the layout's owner.
struct SheetButton {
    const char* title;
    const char* action;
};
void AddSheetButtons(QorPlatform::AppKit::LayoutContext& ctx, QorPlatform::AppKit::View& content, double width,
                     std::initializer_list<SheetButton> buttons);

// A label at the row's left and a field after it (the identifier), connected to the
// outlet unless told not to; the field
// takes a whole-number formatter within the limits when they are given.
struct SheetIntegerLimits {
    double least, most;
};
std::shared_ptr<QorPlatform::AppKit::TextField> AddSheetField(QorPlatform::AppKit::LayoutContext& ctx,
                                                              QorPlatform::AppKit::View& content, double y,
                                                              const char* label, const char* outlet,
                                                              std::optional<SheetIntegerLimits> limits = std::nullopt,
                                                              bool connect = true);
// A stepper after the row's field, connected to the outlet.
std::shared_ptr<QorPlatform::AppKit::Stepper> AddSheetStepper(QorPlatform::AppKit::LayoutContext& ctx,
                                                              QorPlatform::AppKit::View& content, double y,
                                                              const char* outlet, bool connect = true);
// A whole-number field and its stepper, both bound to the owner's key within the limits;
// connected to the outlets when the owner has them.
void AddBoundIntegerRow(QorPlatform::AppKit::LayoutContext& ctx, QorPlatform::AppKit::View& content, double y,
                        const char* label, const char* fieldOutlet, const char* stepperOutlet, const char* key,
                        SheetIntegerLimits limits, bool connect);
// A check box bound to the owner's key.
std::shared_ptr<QorPlatform::AppKit::Button> AddBoundCheckBox(QorPlatform::AppKit::LayoutContext& ctx,
                                                              QorPlatform::AppKit::View& content, double y,
                                                              const char* title, const char* key);

} // namespace QorSoftware::Studio
