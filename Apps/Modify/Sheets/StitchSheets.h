#pragma once
// The two smallest parameter sheets: the longest stitch to keep when breaking up long
// stitches (2 to 12 mm), and the amount by which satin columns are lengthened (0.1 mm).
#include "Apps/Modify/Sheets/ModifyWindowControllerBase.h"

#include <cstdint>
#include <memory>
#include <string>

namespace QorPlatform::AppKit {
class Button;
class LayoutContext;
class Stepper;
class TextField;
class View;
} // namespace QorPlatform::AppKit

namespace Modify {

class BreakUpStitchesWC : public ModifyWindowControllerBase {
    QOR_OBJECT(Modify::BreakUpStitchesWC, Modify::ModifyWindowControllerBase)
public:
    static constexpr const char* kLayoutName = "BreakUpStitchesWC";
    static constexpr float kDefaultLength = 8.0f, kMinLength = 2.0f, kMaxLength = 12.0f;
    static void Describe(QorPlatform::Foundation::ClassBuilder<BreakUpStitchesWC>& c);
    BreakUpStitchesWC();

    // Millimetres.
    float length() const { return m_length; }
    void setLength(float mm);
    void AwakeFromLayout() override;

    std::weak_ptr<QorPlatform::AppKit::TextField> lengthTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> lengthST;

private:
    float m_length = 0;
};

class CompensateStitchesWC : public ModifyWindowControllerBase {
    QOR_OBJECT(Modify::CompensateStitchesWC, Modify::ModifyWindowControllerBase)
public:
    static constexpr const char* kLayoutName = "CompensateStitchesWC";
    static constexpr int32_t kDefaultCompensation = 5, kMinCompensation = 0, kMaxCompensation = 50;
    static void Describe(QorPlatform::Foundation::ClassBuilder<CompensateStitchesWC>& c);
    CompensateStitchesWC();

    // 0.1 mm.
    int32_t compensation() const { return m_compensation; }
    void setCompensation(int32_t units);

private:
    int32_t m_compensation = 0;
};

namespace SheetLayouts {
// A sheet window of the size with a title line; Cancel and OK along the bottom, sent
// to the owner's clickCancel: and clickOK:.
std::shared_ptr<QorPlatform::AppKit::View> MakeSheetWindow(QorPlatform::AppKit::LayoutContext& ctx, const char* title,
                                                           double width, double height);
// A label at (x, y) in the window's content.
void AddSheetLabel(QorPlatform::AppKit::View& content, const std::string& text, double x, double y, double width);
// A whole-number field ("<key>TF") and its stepper ("<key>ST") at (x, y), both bound to
// the key of the object and kept within the range.
void AddWholeNumberControls(QorPlatform::AppKit::LayoutContext& ctx, QorPlatform::AppKit::View& content,
                            const std::shared_ptr<QorPlatform::Foundation::Object>& bound, const std::string& key,
                            double x, double y, double fieldWidth, int64_t min, int64_t max);
} // namespace SheetLayouts

} // namespace Modify
