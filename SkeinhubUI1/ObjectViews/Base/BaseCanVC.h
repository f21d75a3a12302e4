#pragma once
// The base of every property view: the unit choice and preview scale its caller sets,
// the limits its layout supplies, the wiring of length fields (and of the other
// controls bound to the view), the removal of all of them when the caller is done, the
// rule for emptied fields and a title that replaces the layout's.
//
// Lengths: objects hold whole 0.1 mm, views float millimetres; a length the user did not
// touch goes back exactly as it was read.
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/ObjectViews/Base/CanObjViewsTypes.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace QorPlatform::AppKit {
class PopUpButton;
} // namespace QorPlatform::AppKit

namespace QorSoftware::CanObjViews {
// A limit the layout does not give leaves that side this far open.
inline constexpr float kOpenLimitMm = 1.0e6f;
// The fill angle as stored and as the user sees it turn opposite ways; the same formula
// goes both ways, in 64 bits so that the most negative angle has a negation.
inline int32_t ConvertFillAngle(int64_t a) { return a > 0 ? int32_t(360 - a % 360) : int32_t((-a) % 360); }
} // namespace QorSoftware::CanObjViews

class BaseCanVC : public QorPlatform::AppKit::ViewController {
    QOR_OBJECT(BaseCanVC, QorPlatform::AppKit::ViewController)
public:
    using ObjectPtr = std::shared_ptr<QorPlatform::Foundation::Object>;
    using FieldPtr = std::shared_ptr<QorPlatform::AppKit::TextField>;
    using StepperPtr = std::shared_ptr<QorPlatform::AppKit::Stepper>;

    static void Describe(QorPlatform::Foundation::ClassBuilder<BaseCanVC>& c);
    explicit BaseCanVC(std::string layoutName);
    ~BaseCanVC() override;

    bool IsMetric() const { return m_isMetric; }
    void SetIsMetric(bool on) { QorPlatform::Foundation::SetObserved(*this, "isMetric", m_isMetric, on); }
    uint32_t Realsize() const { return m_realsize; }
    void SetRealsize(uint32_t v) { QorPlatform::Foundation::SetObserved(*this, "realsize", m_realsize, v); }
    const std::string& AltTitle() const { return m_altTitle; }
    void SetAltTitle(std::string t) { QorPlatform::Foundation::SetObserved(*this, "altTitle", m_altTitle, std::move(t)); }
    FieldPtr TitleTextField() const { return m_titleTextField.lock(); }
    const std::shared_ptr<QorPlatform::Foundation::DictionaryObject>& DictionaryLimits() const { return m_limits; }

    // Views that pass conversions on keep the delegate; the others ignore it.
    virtual bool SetCanObjViewsDelegate(const std::weak_ptr<CanObjViewsDelegate>&) { return false; }

    // Loads the view's layout from the library.
    void LoadView() override;
    // Puts altTitle into the title field; subclasses call it first, then wire their fields.
    void AwakeFromLayout() override;
    // Removes every binding the view made; nothing when it made none.
    virtual void SetViewIsDoneWith();
    const std::shared_ptr<QorMeasurementEditUnbinder>& GetUnbinder();
    bool HasUnbinder() const { return m_unbinder != nullptr; }

    // The layout's limit in millimetres; nothing (logged once per view and key) when the
    // layout lacks it.
    std::optional<float> DictionaryLimit(const std::string& key);
    // The limit, or 0 when missing (as the layouts' callers read it).
    float DictionaryFloatVal(const std::string& key);

    // What gives the key a value when its field is emptied; empty: the old value stays.
    virtual std::function<void()> NullSetterForKey(const std::string& key);
    // A cleared field: the key's default, set later on the main queue.
    void SetNilValueForKey(const std::string& key) override;

    // Wires a length field and stepper to the key in millimetres: formatter type 0 or 2
    // by isMetric, plus 1 for high precision. Missing limit keys leave their side open.
    // A shown value outside the limits is clamped into them.
    std::shared_ptr<NSNumberFormatterWithInchConversion>
    BindLength(bool highPrecision, const FieldPtr& field, const StepperPtr& stepper, const std::string& key,
               float minMm, float maxMm, std::optional<float> valueForEmptyMm = std::nullopt);
    std::shared_ptr<NSNumberFormatterWithInchConversion>
    BindLengthToLimits(bool highPrecision, const FieldPtr& field, const StepperPtr& stepper, const std::string& key,
                       const std::string& minKey, const std::string& maxKey);
    // Any other control binding to a key of the view, removed with the length bindings.
    void BindToSelf(const ObjectPtr& control, const std::string& binding, const std::string& key);
    // A field of whole numbers bound to an integer key, refusing entries below minimum.
    void BindWholeNumber(const FieldPtr& field, const std::string& key, std::optional<double> minimum = std::nullopt);
    // A pop-up's selected index bound to an integer key; a value it has no item for
    // shows no choice (and stays the key's value until the user picks one).
    void BindChoice(const std::shared_ptr<QorPlatform::AppKit::PopUpButton>& popUp, const std::string& key);

    // Length fields: the object's tenths as shown, remembered per key, and back.
    float ShowLength(const std::string& key, int64_t storedTenths) { return m_lengths.Show(key, storedTenths); }
    template <class T> T StoreLength(const std::string& key, float mm) const { return m_lengths.Store<T>(key, mm); }

private:
    bool m_isMetric = true;
    uint32_t m_realsize = 260;
    std::string m_altTitle;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_titleTextField;
    // Kept: nothing else holds the layout's dictionary once it has loaded.
    std::shared_ptr<QorPlatform::Foundation::DictionaryObject> m_limits;
    std::shared_ptr<QorMeasurementEditUnbinder> m_unbinder;
    QorLengthsShown m_lengths;
    std::map<std::string, bool> m_loggedMissing;
};

// One row of a view with many length fields, wired in a loop.
struct MeasurementEditInitializer {
    int highPrecision = 0;
    std::shared_ptr<QorPlatform::AppKit::TextField> textField;
    std::shared_ptr<QorPlatform::AppKit::Stepper> stepper;
    std::string keyPath;
    float minValue = 0;
    float maxValue = 0;
    std::optional<float> valueForEmpty;

    std::shared_ptr<NSNumberFormatterWithInchConversion> SetupFormatter(BaseCanVC& view) const;
};

