/*
 * Declares four view controllers that hold an editable copy of a design object's values, and the
 * functions that fill and read them. Most setters go through SetObserved under a string key, which
 * is how bound controls and the fields stay in step. A host makes the view, loads it with
 * InitViewControllerFromCanObject, lets the user edit, and calls SetCanObjectFromVC to write the
 * values back. No view keeps a pointer to its design object, so nothing reaches the object before
 * that last call.
 */
#pragma once
// The views of the column objects sewn between two sides: the satin column (the satin
// area's settings with density markers and a conversion to a satin area that the host
// performs), the feathered satin, the Richelieu bars and the tapered motifs.
#include "SkeinhubUI1/ObjectViews/LineViews/MotifLineVC.h"
#include "SkeinhubUI1/ObjectViews/LineViews/SatinViews.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ShapeListObjects {
class SContinuousSatin;
class SFeatheredSatin;
class SRichelieuBars;
class STaperedMotifs;
} // namespace ShapeListObjects

// Extends the satin area view with a density section and a conversion button. The conversion is
// passed to a delegate because the view does not know the object it shows.
class SatinColumnVC : public SatinAreaVC {
    QOR_OBJECT(SatinColumnVC, SatinAreaVC)
public:
    static constexpr const char* kLayoutName = "SatinColumnView";
    static void Describe(QorPlatform::Foundation::ClassBuilder<SatinColumnVC>& c);
    SatinColumnVC() : SatinAreaVC(kLayoutName) {}

    // Kept as a weak pointer, so the view does not keep its host alive. A later call replaces the
    // earlier delegate.
    bool SetCanObjViewsDelegate(const std::weak_ptr<CanObjViewsDelegate>& d) override
    {
        m_delegate = d;
        return true;
    }
    // Gives null once the host is gone or when none was set, so callers must test the result.
    std::shared_ptr<CanObjViewsDelegate> delegate() const { return m_delegate.lock(); }
    bool convertToSatinAreaIsHidden() const { return m_convertHidden; }
    // The button's "hidden" binding watches this key, so a change here takes effect on screen
    // without further calls.
    void setConvertToSatinAreaIsHidden(bool on)
    {
        QorPlatform::Foundation::SetObserved(*this, "convertToSatinAreaIsHidden", m_convertHidden, on);
    }
    // For the host; the view never sets it.
    bool didEndByClickingConvertToSatinArea() const { return m_didEndByConvert; }
    // A plain assignment, unlike the neighbouring setter: it sends no change notice of its own, so
    // a host should read the value and not wait to be told.
    void setDidEndByClickingConvertToSatinArea(bool on) { m_didEndByConvert = on; }

    // Handed to the delegate, when it takes the conversion.
    void convertToSatinArea(const ObjectPtr& sender);
    void AwakeFromLayout() override;

    std::weak_ptr<QorPlatform::AppKit::Button> convertButton;

private:
    // Starts empty, and until a delegate is set a click on the convert button does nothing.
    std::weak_ptr<CanObjViewsDelegate> m_delegate;
    bool m_convertHidden = false, m_didEndByConvert = false;
};

// Edits the feather side, stitch length and density of a feathered satin. It derives straight from
// BaseCanVC and shares no density markers with the satin column; its density is one choice from a
// pop-up.
class FeatheredSatinVC : public BaseCanVC {
    QOR_OBJECT(FeatheredSatinVC, BaseCanVC)
public:
    static constexpr const char* kLayoutName = "FeatheredSatinView";
    static void Describe(QorPlatform::Foundation::ClassBuilder<FeatheredSatinVC>& c);
    FeatheredSatinVC() : BaseCanVC(kLayoutName) {}

    int32_t type() const { return m_type; }
    // Holds the object's featherSide as it is, without a range check.
    void setType(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "type", m_type, v); }
    float stitchLength() const { return m_stitchLength; }
    void setStitchLength(float mm) { QorPlatform::Foundation::SetObserved(*this, "stitchLength", m_stitchLength, mm); }
    int32_t density() const { return m_density; }
    // Also the way back from an emptied value, as NullSetterForKey calls it with 15.
    void setDensity(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "density", m_density, v); }

    void AwakeFromLayout() override;
    // An emptied density goes back to 15.
    std::function<void()> NullSetterForKey(const std::string& key) override;

    std::weak_ptr<QorPlatform::AppKit::TextField> stitchLengthTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> stitchLengthST;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> typePU, densityPU;

private:
    // The zeros are only placeholders until the loader runs; the fallback density of 15 applies to
    // an emptied value, not to a new view.
    int32_t m_type = 0, m_density = 0;
    float m_stitchLength = 0;
};

// Edits bars that are set out either by a minimum gap or by a number. Both values are held at once
// and method says which is meant, so switching the method back and forth loses neither.
class RichelieuBarsVC : public BaseCanVC {
    QOR_OBJECT(RichelieuBarsVC, BaseCanVC)
public:
    static constexpr const char* kLayoutName = "RichelieuBarsView";
    static void Describe(QorPlatform::Foundation::ClassBuilder<RichelieuBarsVC>& c);
    RichelieuBarsVC() : BaseCanVC(kLayoutName) {}

    float width() const { return m_width; }
    void setWidth(float mm) { QorPlatform::Foundation::SetObserved(*this, "width", m_width, mm); }
    int32_t density() const { return m_density; }
    void setDensity(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "density", m_density, v); }
    int32_t method() const { return m_method; }
    void setMethod(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "method", m_method, v); }
    float minGapSize() const { return m_minGap; }
    void setMinGapSize(float mm) { QorPlatform::Foundation::SetObserved(*this, "minGapSize", m_minGap, mm); }
    int32_t numberOfBars() const { return m_bars; }
    // Takes the number as given; the fallback of 6 is applied through this setter, not inside it.
    void setNumberOfBars(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "numberOfBars", m_bars, v); }
    bool includeAdditionalFirstLastBar() const { return m_firstLast; }
    void setIncludeAdditionalFirstLastBar(bool on)
    {
        QorPlatform::Foundation::SetObserved(*this, "includeAdditionalFirstLastBar", m_firstLast, on);
    }
    bool edgeWalkUnderlay() const { return m_edgeWalk; }
    void setEdgeWalkUnderlay(bool on) { QorPlatform::Foundation::SetObserved(*this, "edgeWalkUnderlay", m_edgeWalk, on); }
    bool centreLinkWithZZR() const { return m_centreLink; }
    void setCentreLinkWithZZR(bool on) { QorPlatform::Foundation::SetObserved(*this, "centreLinkWithZZR", m_centreLink, on); }
    bool webDoubleWithZZR() const { return m_webDouble; }
    void setWebDoubleWithZZR(bool on) { QorPlatform::Foundation::SetObserved(*this, "webDoubleWithZZR", m_webDouble, on); }

    void AwakeFromLayout() override;
    // Emptied density and bar count fields go back to 4 and 6.
    std::function<void()> NullSetterForKey(const std::string& key) override;

    std::weak_ptr<QorPlatform::AppKit::TextField> widthTF, minGapSizeTF, numberOfBarsTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> widthST, minGapSizeST;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> densityPU, methodPU;
    std::weak_ptr<QorPlatform::AppKit::Button> firstLastCB, edgeWalkCB, centreLinkCB, webDoubleCB;

private:
    // Lengths are float because the fields show fractions, such as the lowest width of 0.5; they
    // become whole numbers only when stored in the object.
    float m_width = 0, m_minGap = 0;
    int32_t m_density = 0, m_method = 0, m_bars = 0;
    bool m_firstLast = false, m_edgeWalk = false, m_centreLink = false, m_webDouble = false;
};

// Builds on the motif line view for the motif button, picker, flips, stitch length and gap, and
// adds a width, a proportional switch and a choice between minimum gap and motif count.
class TaperedMotifsVC : public MotifLineVC {
    QOR_OBJECT(TaperedMotifsVC, MotifLineVC)
public:
    static constexpr const char* kLayoutName = "TaperedMotifsView";
    static void Describe(QorPlatform::Foundation::ClassBuilder<TaperedMotifsVC>& c);
    TaperedMotifsVC() : MotifLineVC(kLayoutName) {}

    // Keeps the picker from offering width and height, as this view has its own width field. The
    // width of the picked motif is still taken over when the sheet ends with OK.
    bool userCanEditWidthHeightOfMotif() const override { return false; }

    float width() const { return m_width; }
    void setWidth(float mm) { QorPlatform::Foundation::SetObserved(*this, "width", m_width, mm); }
    bool proportional() const { return m_proportional; }
    void setProportional(bool on) { QorPlatform::Foundation::SetObserved(*this, "proportional", m_proportional, on); }
    int32_t method() const { return m_method; }
    // Observers of isMethodMinGapSize and isMethodNumberOfMotifs are told as well.
    void setMethod(int32_t v);
    // Worked out from the method on each call, so it cannot drift from it. Any change to m_method
    // must go through setMethod, or observers of this key would miss it. With a method other than
    // 0 or 1 both tests are false and neither field is enabled.
    bool isMethodMinGapSize() const { return m_method == 0; }
    bool isMethodNumberOfMotifs() const { return m_method == 1; }
    int32_t numberOfMotifs() const { return m_count; }
    void setNumberOfMotifs(int32_t v) { QorPlatform::Foundation::SetObserved(*this, "numberOfMotifs", m_count, v); }

    void AwakeFromLayout() override;
    // The picker's width first, then the motif line's handling.
    void motifSelectorSheetDidEnd(const std::shared_ptr<QorPlatform::AppKit::Window>& sheet, int64_t returnCode,
                                  void* contextInfo) override;
    // An emptied motif count goes back to 6.
    std::function<void()> NullSetterForKey(const std::string& key) override;

    // Only the controls that MotifLineVC lacks are declared here; the gap field that this view
    // enables and disables is the inherited minimumGapTF.
    std::weak_ptr<QorPlatform::AppKit::TextField> widthTF, numberOfMotifsTF;
    std::weak_ptr<QorPlatform::AppKit::Stepper> widthST;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> methodPU;
    std::weak_ptr<QorPlatform::AppKit::Button> proportionalCB;

private:
    float m_width = 0;
    bool m_proportional = false;
    // Method 0 is the minimum gap, so a view that has not been loaded starts with the gap field as
    // the enabled one.
    int32_t m_method = 0, m_count = 0;
};

namespace QorSoftware::CanObjViews {

// The overload is picked by the pair of object and view types, so both pointers need their exact
// static types at the call. Only this overload makes use of the flags; the other three take them
// to keep one common signature.
void InitViewControllerFromCanObject(const ShapeListObjects::SContinuousSatin* object, SatinColumnVC* view,
                                     const CanObjViewsFlags& flags);
// Takes the view first and the object second, the opposite of the loader, so the target is the
// last argument here.
void SetCanObjectFromVC(SatinColumnVC* view, ShapeListObjects::SContinuousSatin* object);
void InitViewControllerFromCanObject(const ShapeListObjects::SFeatheredSatin* object, FeatheredSatinVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(FeatheredSatinVC* view, ShapeListObjects::SFeatheredSatin* object);
void InitViewControllerFromCanObject(const ShapeListObjects::SRichelieuBars* object, RichelieuBarsVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(RichelieuBarsVC* view, ShapeListObjects::SRichelieuBars* object);
void InitViewControllerFromCanObject(const ShapeListObjects::STaperedMotifs* object, TaperedMotifsVC* view,
                                     const CanObjViewsFlags& flags);
void SetCanObjectFromVC(TaperedMotifsVC* view, ShapeListObjects::STaperedMotifs* object);

// Returns a fresh list with one entry for each view class declared above, keyed by its
// kLayoutName; a new view needs an entry there to have a layout and its limits.
std::vector<ObjectViewLayout> SatinColumnViewLayouts();

} // namespace QorSoftware::CanObjViews
