#pragma once
// The property view of one stitch object in a sheet over a parent window, with OK,
// Cancel and Help. The sheet edits its own copy: OK writes the view into it, Cancel
// leaves it, and a conversion asked for in the view ends the sheet with its own code so
// that the caller converts the edited copy (the sheet converts nothing).
#include "CanFileManager/ObjectTypes.h"
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/ObjectViews/Registry/CanObjViews.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace QorPlatform::AppKit {
class Box;
class Window;
} // namespace QorPlatform::AppKit

namespace ShapeListObjects {
class MyObject;
class SAppliqueDrawing;
} // namespace ShapeListObjects

// The codes the sheet ends with.
constexpr long kQorCanObjectEditCancel = 0;
constexpr long kQorCanObjectEditOK = 1;

class QorCanObjectEditController;

class QorCanObjectEditControllerDelegate {
public:
    virtual ~QorCanObjectEditControllerDelegate() = default;
    virtual void QorCOEControllerShowHelpWithIdentifier(QorCanObjectEditController& controller,
                                                        const std::string& identifier) = 0;
};

class QorCanObjectEditController : public QorPlatform::AppKit::WindowController, public CanObjViewsDelegate {
    QOR_OBJECT(QorCanObjectEditController, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "QorCanObjectEditWindow";
    static constexpr int32_t kDefaultRealsize = 260;
    using DidEndFunction = std::function<void(long)>;

    static void Describe(QorPlatform::Foundation::ClassBuilder<QorCanObjectEditController>& c);
    QorCanObjectEditController();
    ~QorCanObjectEditController() override;

    // The help identifier of an object type; empty for types without one.
    static std::string HelpIdentifierForType(ShapeListObjects::ObjectTypes type);

    std::shared_ptr<QorPlatform::AppKit::Window> WindowForSheet() const { return m_windowForSheet.lock(); }
    void SetWindowForSheet(const std::shared_ptr<QorPlatform::AppKit::Window>& w) { m_windowForSheet = w; }
    std::shared_ptr<QorCanObjectEditControllerDelegate> Delegate() const { return m_delegate.lock(); }
    void SetDelegate(const std::weak_ptr<QorCanObjectEditControllerDelegate>& d) { m_delegate = d; }
    int32_t Realsize() const { return m_realsize; }
    void SetRealsize(int32_t v) { m_realsize = v; }
    bool IsMetric() const { return m_isMetric; }
    void SetIsMetric(bool on) { m_isMetric = on; }
    CanObjViewsFlags CovFlags() const { return m_covFlags; }
    void SetCovFlags(CanObjViewsFlags flags) { m_covFlags = std::move(flags); }

    // Shows the sheet on a copy of the object; the function gets the code the sheet ends
    // with. Nothing is shown (and the function never called) without a parent window or
    // for a type without a property view.
    void ShowCanObjViewsWithDidEndFunction(DidEndFunction fn, const ShapeListObjects::MyObject* object);
    void ShowCanObjViewsWithObj(const ShapeListObjects::MyObject* object);
    // The copy: after OK with the view's values, otherwise (a conversion too) as given.
    std::shared_ptr<const ShapeListObjects::MyObject> ResultObject() const { return m_singleObj; }
    // The type asked for when a conversion button ended the sheet.
    std::optional<ShapeListObjects::ObjectTypes> RequestedConversion() const { return m_conversion; }
    // The property view shown, for the caller's tests.
    std::shared_ptr<QorPlatform::AppKit::ViewController> CanObjViewController() const { return m_canObjVC; }

    // An appliqué piece has no property view: its material (and its piece margin, when it
    // has one) is chosen in the fabric selection sheet on the parent. The handler gets the
    // code and a copy of the drawing, changed only by OK. Anything else does nothing.
    using AppliqueDrawingHandler = std::function<void(long, const ShapeListObjects::SAppliqueDrawing&)>;
    static void ShowAppliqueDrawingSheetForObject(const ShapeListObjects::MyObject* object,
                                                  const std::shared_ptr<QorPlatform::AppKit::Window>& parent,
                                                  AppliqueDrawingHandler handler);

    // Without a sheet: the window runs in the application's modal loop, which OK and
    // Cancel stop with their codes.
    long RunAppModalWithObject(const ShapeListObjects::MyObject* object, const std::string& titleForWindow);

    void SheetClickOK(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void SheetClickCancel(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void SheetClickHelp(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void HelpForCanObject(const ShapeListObjects::MyObject* object);

    void ClickConvertToSingleStitch(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) override;
    void ClickConvertToJumpStitch(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) override;
    bool RespondsToConvertToSatinArea() const override { return true; }
    void ClickConvertToSatinArea(const std::shared_ptr<QorPlatform::Foundation::Object>& sender) override;

    void WindowDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }
    int32_t GetRealsizeValue();

    std::weak_ptr<QorPlatform::AppKit::Box> referenceView;

private:
    bool MakeView(const ShapeListObjects::MyObject* object);
    void SafePerformResizeAfterLoad();
    void ResizeWindowForView(const std::shared_ptr<QorPlatform::AppKit::View>& view);
    // Writes the view into a fresh copy; false when a field refuses to end editing.
    bool CommitView();
    void EndWith(long code);
    void DidEnd(long code);
    void RequestConversion(ShapeListObjects::ObjectTypes type);

    std::weak_ptr<QorPlatform::AppKit::Window> m_windowForSheet;
    std::weak_ptr<QorCanObjectEditControllerDelegate> m_delegate;
    int32_t m_realsize = -1;
    bool m_isMetric = true;
    CanObjViewsFlags m_covFlags{ECanObjViewsFlags::CutworkDisabled};
    std::shared_ptr<const ShapeListObjects::MyObject> m_singleObj;
    std::shared_ptr<QorPlatform::AppKit::ViewController> m_canObjVC;
    CanObjViewsData* m_canObjViewsData = nullptr;
    std::string m_titleForModalWindow;
    std::optional<ShapeListObjects::ObjectTypes> m_conversion;
    bool m_inModal = false;
};

// The sheet's window layout, registered with the library once.
void RegisterQorCanObjectEditLayouts();
