#pragma once
// The pattern section shared by the pattern fill, satin area and satin column views: a
// popover gallery of the patterns beside a view, the jump to the user's first own fill,
// and the soft check of a typed pattern number. The view that owns it is its delegate.
#include "Platform/AppKit/Popover.h"

#include <cstdint>
#include <memory>
#include <optional>

class SatinFillViewController;
class SatinPatternFillCommon;

// Implemented by the views that own a chooser.
class SatinPatternFillCommonDelegate {
public:
    virtual ~SatinPatternFillCommonDelegate() = default;
    // The user chose a pattern: the view stores it as its pattern.
    virtual void setPatternForSatinPatternFillCommonPattern(int32_t pattern, SatinPatternFillCommon& chooser) = 0;
    virtual int32_t patternForSatinPatternFillCommonPattern(SatinPatternFillCommon& chooser) = 0;
    virtual std::shared_ptr<QorPlatform::AppKit::Window> windowForSatinPatternFillCommonPattern(SatinPatternFillCommon& chooser) = 0;
};

class SatinPatternFillCommon : public QorPlatform::Foundation::Object, public QorPlatform::AppKit::PopoverDelegate {
    QOR_OBJECT(SatinPatternFillCommon, QorPlatform::Foundation::Object)
public:
    static constexpr int32_t kFirstUserFill = 501;

    static void Describe(QorPlatform::Foundation::ClassBuilder<SatinPatternFillCommon>& c);
    SatinPatternFillCommon() = default;
    ~SatinPatternFillCommon() override;

    std::shared_ptr<SatinPatternFillCommonDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<SatinPatternFillCommonDelegate>& d) { m_delegate = d; }

    // A new transient popover of the gallery to the right of the view, once the
    // delegate's window has ended its editing; nothing when a field refuses.
    void showPatternPopoverFromView(const std::shared_ptr<QorPlatform::AppKit::View>& view);
    // The gallery's action: its selection goes to the delegate.
    void popoverClicked(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    bool canClickMyFills() const;
    // Pattern 501 to the delegate, when the user has it and the window ends editing.
    void clickMyFills(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    // For a view's validation of its pattern key: a number that names no fill pattern
    // (pattern 0 included) becomes the default and the answer is true; anything else
    // is left to the view's own validation (no answer).
    std::optional<bool> softValidatePatternWithIoValue(QorPlatform::Foundation::Value& ioValue, int32_t defaultPattern) const;

    // The popover of the last showing, and the gallery kept across showings.
    std::shared_ptr<QorPlatform::AppKit::Popover> popover() const { return m_popover; }
    std::shared_ptr<SatinFillViewController> galleryController() const { return m_gallery; }

private:
    bool WindowEndsEditing();
    std::weak_ptr<SatinPatternFillCommonDelegate> m_delegate;
    std::shared_ptr<QorPlatform::AppKit::Popover> m_popover;
    std::shared_ptr<SatinFillViewController> m_gallery;
};
