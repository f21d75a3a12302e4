#pragma once
// The base of the views that sew a numbered pattern chosen in the pattern chooser (the
// pattern fill, satin area and satin column views): the chooser, the pattern number,
// its picture, the chooser's actions and the check of a typed number.
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinPatternFill.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/SatinPatternFillCommon.h"
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/WithGradientVC.h"

#include <cstdint>
#include <memory>
#include <string>

class WithPatternVC : public WithGradientVC, public SatinPatternFillCommonDelegate {
    QOR_OBJECT(WithPatternVC, WithGradientVC)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<WithPatternVC>& c);
    // The pattern is observed under patternKey; a typed number that names nothing
    // becomes checkedDefault.
    WithPatternVC(std::string layoutName, std::string patternKey, int32_t initialPattern, int32_t checkedDefault,
                  FillSatin kind);
    ~WithPatternVC() override;

    int32_t patternNumber() const { return m_pattern; }
    // Stores the number and shows its picture.
    void setPatternNumber(int32_t pattern);
    // Pattern 0's built-in picture, or the fill number's.
    static std::shared_ptr<QorPlatform::Graphics::Image> pictureOfPattern(int32_t pattern);
    void setFillPreviewByIndex(int32_t index);

    bool isMultiColourGradient() const override { return true; }
    void AwakeFromLayout() override;

    SatinPatternFillCommon& chooser();
    void clickedPattern(const ObjectPtr& sender);
    bool canClickMyFills() const { return m_chooser->canClickMyFills(); }
    void clickMyFills(const ObjectPtr& sender);
    // The view's check of a typed value: for the pattern key the chooser's soft check
    // decides first (a number that names nothing becomes the default); a value that is
    // no number is refused with the "Invalid Pattern" error. Other keys pass.
    bool validateValueForKey(QorPlatform::Foundation::Value& ioValue, const std::string& key,
                             InvalidPatternError* error);

    void setPatternForSatinPatternFillCommonPattern(int32_t pattern, SatinPatternFillCommon&) override
    {
        setPatternNumber(pattern);
    }
    int32_t patternForSatinPatternFillCommonPattern(SatinPatternFillCommon&) override { return m_pattern; }
    std::shared_ptr<QorPlatform::AppKit::Window> windowForSatinPatternFillCommonPattern(SatinPatternFillCommon&) override;

    // The gallery opens beside patternView; the picture shows in fillPreview, or in
    // patternView when the layout has no separate preview.
    std::weak_ptr<QorPlatform::AppKit::ImageView> patternView, fillPreview;
    // The density rows, when the layout has them.
    std::weak_ptr<QorPlatform::AppKit::TextField> constantDensityTF;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> densityTypePU;

protected:
    // The constant-or-gradient choice and the overall density, which stays 1 or more so
    // that the markers' factors stay finite.
    void BindDensitySection();

private:
    std::string m_patternKey;
    int32_t m_defaultPattern;
    FillSatin m_kind;
    int32_t m_pattern;
    std::shared_ptr<SatinPatternFillCommon> m_chooser;
};

namespace QorSoftware::CanObjViews {
// The pattern rows: the picture that opens the gallery (patternView), the user-fills
// button and, when asked, the plain satin button.
void PatternSectionRows(PropertyViewBuilder& b, bool plainSatinButton);
// The constant or gradient density rows: the choice, the density field, the gradient
// button and its picture.
void DensitySectionRows(PropertyViewBuilder& b, const std::string& choiceAction);
} // namespace QorSoftware::CanObjViews
