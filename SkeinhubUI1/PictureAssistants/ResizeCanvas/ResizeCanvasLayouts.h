#pragma once
// Pieces of the canvas sheets' layouts: a labelled length row, the lock button and the
// bar of help, Cancel and OK buttons, each connected to the owner's outlet of its name.
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/View.h"

#include <memory>

namespace QorPlatform::AppKit {
class Slider;
class Stepper;
class TextField;
} // namespace QorPlatform::AppKit

namespace QorResizeCanvasLayout {

// A label, a field and a stepper whose range is minimum to maximum.
void SizeRow(QorPlatform::AppKit::LayoutContext& ctx, QorPlatform::AppKit::View& content, const char* title, double y,
             const char* field, const char* stepper, double minimum = 1, double maximum = 3000, double x = 110);
std::shared_ptr<QorPlatform::AppKit::TextField> Field(QorPlatform::AppKit::LayoutContext& ctx,
                                                      QorPlatform::AppKit::View& content,
                                                      QorPlatform::Foundation::Rect frame, const char* outlet);
std::shared_ptr<QorPlatform::AppKit::Slider> Slider(QorPlatform::AppKit::LayoutContext& ctx,
                                                    QorPlatform::AppKit::View& content,
                                                    QorPlatform::Foundation::Rect frame, const char* outlet,
                                                    double minimum, double maximum, const char* action);
std::shared_ptr<QorPlatform::AppKit::Stepper> Stepper(QorPlatform::AppKit::LayoutContext& ctx,
                                                      QorPlatform::AppKit::View& content,
                                                      QorPlatform::Foundation::Rect frame, const char* outlet,
                                                      double minimum, double maximum, const char* action = nullptr);
// A toggle sending lockUnlockAction:.
void LockButton(QorPlatform::AppKit::LayoutContext& ctx, QorPlatform::AppKit::View& content,
                QorPlatform::Foundation::Rect frame);
// Help on the left; Cancel and OK (Return) on the right.
void ButtonBar(QorPlatform::AppKit::LayoutContext& ctx, QorPlatform::AppKit::View& content, double width);

} // namespace QorResizeCanvasLayout
