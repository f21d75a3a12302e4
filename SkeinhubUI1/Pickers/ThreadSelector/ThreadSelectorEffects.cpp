// The effect controls of the larger selector and the rule by which the held effect
// joins the chosen thread.
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Qh4/Drawing/ThreadEffectInfo.h"
#include "SkeinhubUI1/Core/MeasurementEditHelper.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ColorDataView.h"

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using QorSoftware::Qh4::CEmbThread;
using QorSoftware::Qh4::ColourEffectType;
using QorSoftware::Qh4::IColourEffect;
using namespace QorSoftware::Qh4;

namespace {

// Position i here, in kFlagKeys and in m_flags means the same effect, so the tables must keep one
// order. DualNeedle, the third, is announced as isDualThread.
constexpr ColourEffectType kFlagTypes[6] = {ColourEffectType::PuffyFoam,     ColourEffectType::TwinNeedle,
                                            ColourEffectType::DualNeedle,    ColourEffectType::WingNeedle,
                                            ColourEffectType::FeltingNeedle, ColourEffectType::CutworkNeedle};
// The effect buttons of the larger layout bind to these exact names; a key renamed here must be
// renamed there too.
constexpr const char* kFlagKeys[6] = {"isPuffyFoam", "isTwinNeedle", "isDualThread",
                                      "isWingNeedle", "isFeltingNeedle", "isCutworkNeedle"};

// The size pop-ups are built only by the larger layout, hence the 0 for an absent one.
int64_t SelectedTag(const std::shared_ptr<AppKit::PopUpButton>& popup) { return popup ? popup->SelectedTag() : 0; }

// The presets of a size pop-up, titled in the selector's unit, the first chosen.
void FillSizes(const std::shared_ptr<AppKit::PopUpButton>& popup, int32_t count, int32_t (*size)(int32_t), bool isMetric)
{
    if (!popup)
        return;
    popup->RemoveAllItems();
    const auto type = MmFormatterType(isMetric ? QorSoftware::EmbroideryEditing::MmFormatterHiPrecision : QorSoftware::EmbroideryEditing::MmFormatterInches);
    for (int32_t i = 0; i < count; ++i) {
        // Sizes are counted in tenths of a millimetre: 25 is titled from 2.5 mm in the chosen
        // unit, while the tag keeps 25. The effects read the tag, so rounding in an inch title
        // never reaches them.
        const int32_t tenths = size(i);
        auto item = popup->AddItemWithTitle(QorMeasurementGetValueString(float(tenths) / 10.0f, type, false));
        if (item)
            item->SetTag(tenths);
    }
    popup->SelectItemAtIndex(0);
}

// The held effect is const, so a change is made on a copy that then replaces it. Gives null for
// another type or when no effect is held, which lets callers try one type after the other.
template <class E> std::shared_ptr<E> CopyOf(const std::shared_ptr<const IColourEffect>& effect)
{
    const auto* e = dynamic_cast<const E*>(effect.get());
    return e ? std::make_shared<E>(*e) : nullptr;
}

} // namespace

// Skips the observed write when the flag already has the value. The index must be 0 to 5, as there
// is no range check.
void ThreadSelectorViewController::SetFlag(int index, bool on)
{
    if (m_flags[index] != on)
        Foundation::SetObserved(*this, kFlagKeys[index], m_flags[index], on);
}

void ThreadSelectorViewController::setCutworkNeedleType(uint64_t type)
{
    Foundation::SetObserved(*this, "cutworkNeedleType", m_cutworkNeedleType, type);
}

void ThreadSelectorViewController::initEffectControls()
{
    FillSizes(ctrlPuffyFoamPopup(), Drawing::CThreadEffectInfo::GetPfSizeCount(), &Drawing::CThreadEffectInfo::GetPfSize,
              m_isMetric);
    FillSizes(ctrlTwinNeedlePopup(), Drawing::CThreadEffectInfo::GetGapCount(), &Drawing::CThreadEffectInfo::GetGapSize,
              m_isMetric);
}

// Carries the held effect out to the controls; updateThreadEffect goes the other way. With no
// effect held, all six flags go off and the sizes and second threads stay as they were.
void ThreadSelectorViewController::updateEffectControls()
{
    const auto type = m_threadEffect ? QorSoftware::optional<ColourEffectType>(m_threadEffect->Type())
                                     : QorSoftware::optional<ColourEffectType>();
    for (int i = 0; i < 6; ++i)
        SetFlag(i, type && *type == kFlagTypes[i]);
    if (const auto* foam = dynamic_cast<const CE_PuffyFoam*>(m_threadEffect.get())) {
        if (const auto popup = ctrlPuffyFoamPopup())
            popup->SelectItemWithTag(foam->height);
    } else if (const auto* twin = dynamic_cast<const CE_TwinNeedle*>(m_threadEffect.get())) {
        const auto view = ctrlTwinNeedleColor();
        const auto popup = ctrlTwinNeedlePopup();
        // Width and second thread are shown together or not at all, matching updateThreadEffect,
        // which also needs both controls before it reads either.
        if (view && popup) {
            popup->SelectItemWithTag(twin->width);
            view->setEmbThread(twin->secondThread);
        }
    } else if (const auto* dual = dynamic_cast<const CE_DualNeedle*>(m_threadEffect.get())) {
        if (const auto view = ctrlDualThreadColor())
            view->setEmbThread(dual->secondThread);
    } else if (const auto* cut = dynamic_cast<const CE_CutworkNeedle*>(m_threadEffect.get())) {
        setCutworkNeedleType(cut->needleType);
    }
}

// Works as a toggle: the type already held is dropped, another one replaces it. New sizes come
// from the pop-ups, so the effect starts with what the user sees there.
void ThreadSelectorViewController::SwitchEffect(ColourEffectType type)
{
    // Back from a needle range to the last ordinary one. On that range already, the
    // thread the user chose stays chosen: choosing the range again would put the
    // initial thread back and sew the effect's second thread in it instead.
    const auto shown = selectedManufacturer();
    if (!shown || shown->description() != m_strLastSelectedManufacturer)
        setSelectedManufacturerByName(m_strLastSelectedManufacturer);
    if (m_threadEffect && m_threadEffect->Type() == type) {
        m_threadEffect.reset();
    } else {
        // Read only after the range has been restored above, so the second thread is taken from
        // the ordinary range and not from a needle range. With nothing selected, a default thread
        // is used.
        const auto current = selectedThread();
        const CEmbThread second = current ? *current : CEmbThread();
        switch (type) {
        case ColourEffectType::PuffyFoam: {
            auto foam = std::make_shared<CE_PuffyFoam>();
            foam->height = uint16_t(SelectedTag(ctrlPuffyFoamPopup()));
            m_threadEffect = foam;
            break;
        }
        case ColourEffectType::TwinNeedle: {
            auto twin = std::make_shared<CE_TwinNeedle>();
            twin->width = uint16_t(SelectedTag(ctrlTwinNeedlePopup()));
            twin->SetSecondThread(second);
            m_threadEffect = twin;
            break;
        }
        case ColourEffectType::DualNeedle: {
            auto dual = std::make_shared<CE_DualNeedle>();
            dual->SetSecondThread(second);
            m_threadEffect = dual;
            break;
        }
        case ColourEffectType::WingNeedle: {
            auto wing = std::make_shared<CE_WingNeedle>();
            wing->width = uint16_t(kWingNeedleWidth);
            m_threadEffect = wing;
            break;
        }
        default: break;
        }
    }
    // The controls must follow the new effect first: updateThreadEffect later reads the second
    // thread back from the colour view, and an old colour left there would overwrite the one set
    // here.
    updateEffectControls();
    doTableViewSelectionDidChange();
}

// Also a toggle, but each of these effects has a thread range of its own: switching on selects
// that range, switching off returns to the last ordinary one. Any type other than FeltingNeedle is
// treated as cutwork, so callers must pass one of the two.
void ThreadSelectorViewController::SwitchNeedleRange(ColourEffectType type)
{
    if (m_threadEffect && m_threadEffect->Type() == type) {
        m_threadEffect.reset();
        setSelectedManufacturerByName(m_strLastSelectedManufacturer);
    } else {
        if (type == ColourEffectType::FeltingNeedle)
            m_threadEffect = std::make_shared<CE_FeltingNeedle>();
        else
            m_threadEffect = std::make_shared<CE_CutworkNeedle>();
        // The selector is widened from the user's own ranges to all of them before the needle
        // range is picked by name, since the user's own need not include it.
        if (!m_isAllThreadRanges) {
            setIsAllThreadRanges(1);
            threadRangesDidChange(nullptr);
        }
        setSelectedManufacturerByName(std::string(type == ColourEffectType::FeltingNeedle ? kFeltingNeedleRange
                                                                                          : kCutworkNeedleRange));
    }
    updateEffectControls();
    doTableViewSelectionDidChange();
}

void ThreadSelectorViewController::clickPuffyFoam(const std::shared_ptr<Foundation::Object>&) { SwitchEffect(ColourEffectType::PuffyFoam); }
void ThreadSelectorViewController::clickTwinNeedle(const std::shared_ptr<Foundation::Object>&) { SwitchEffect(ColourEffectType::TwinNeedle); }
void ThreadSelectorViewController::clickDualThread(const std::shared_ptr<Foundation::Object>&) { SwitchEffect(ColourEffectType::DualNeedle); }
void ThreadSelectorViewController::clickWingNeedle(const std::shared_ptr<Foundation::Object>&) { SwitchEffect(ColourEffectType::WingNeedle); }
void ThreadSelectorViewController::clickFeltingNeedle(const std::shared_ptr<Foundation::Object>&)
{
    SwitchNeedleRange(ColourEffectType::FeltingNeedle);
}
void ThreadSelectorViewController::clickCutworkNeedle(const std::shared_ptr<Foundation::Object>&)
{
    SwitchNeedleRange(ColourEffectType::CutworkNeedle);
}

// Works on its own copy of the thread, but is no pure calculation: it can publish a new cutwork
// needle type and can drop the held effect.
CEmbThread ThreadSelectorViewController::MergeEffect(CEmbThread thread)
{
    if (!m_threadEffect)
        return thread;
    // The thread gets a clone, so filling in its colour or needle type leaves the held effect
    // untouched.
    std::shared_ptr<IColourEffect> clone(m_threadEffect->Clone());
    bool needleRange = false;
    if (auto* felt = dynamic_cast<CE_FeltingNeedle*>(clone.get())) {
        // A felting effect takes the thread's first colour, or 0 when the thread has none.
        felt->colour = thread.colours.empty() ? 0 : thread.colours.front().rgb;
        needleRange = true;
    } else if (auto* cut = dynamic_cast<CE_CutworkNeedle*>(clone.get())) {
        // In the cutwork range the chosen row decides the needle: its serial number is turned into
        // the type, which is also announced to the bound field.
        cut->needleType = CutworkNeedleTypeFromCode(thread.serialNumber);
        setCutworkNeedleType(cut->needleType);
        needleRange = true;
    }
    // Threads of the needle ranges are told apart by bringing a colour effect of their own. Other
    // effects skip this test and join any thread.
    if (!thread.colourEffect && needleRange) {
        // A thread of an ordinary range cannot be sewn with a special needle.
        m_threadEffect.reset();
        return thread;
    }
    // Replaces whatever effect the thread came with.
    thread.colourEffect = std::move(clone);
    return thread;
}

// Reads the sizes and second threads back from the controls into a fresh copy of the held effect.
// If a needed control is absent, the held effect stays as it is.
void ThreadSelectorViewController::updateThreadEffect(const std::shared_ptr<Foundation::Object>&)
{
    if (auto foam = CopyOf<CE_PuffyFoam>(m_threadEffect)) {
        if (const auto popup = ctrlPuffyFoamPopup()) {
            foam->height = uint16_t(popup->SelectedTag());
            m_threadEffect = foam;
        }
    } else if (auto twin = CopyOf<CE_TwinNeedle>(m_threadEffect)) {
        const auto view = ctrlTwinNeedleColor();
        const auto popup = ctrlTwinNeedlePopup();
        if (view && popup) {
            twin->width = uint16_t(popup->SelectedTag());
            twin->SetSecondThread(view->embThread());
            m_threadEffect = twin;
        }
    } else if (auto dual = CopyOf<CE_DualNeedle>(m_threadEffect)) {
        if (const auto view = ctrlDualThreadColor()) {
            dual->SetSecondThread(view->embThread());
            m_threadEffect = dual;
        }
    } else if (dynamic_cast<const CE_CutworkNeedle*>(m_threadEffect.get())) {
        // Cutwork has no size to store; the typed number selects a row instead. Type 3 looks for
        // serial number "3", and MergeEffect later derives the needle type from the selected
        // thread.
        setThreadIndexBySerialNumber(std::to_string(m_cutworkNeedleType));
    }
    doTableViewSelectionDidChange();
}

void ThreadSelectorViewController::clickTwinNeedleColor(const std::shared_ptr<Foundation::Object>&)
{
    ChooseSecondThread(ctrlTwinNeedleColor());
}

void ThreadSelectorViewController::clickDualThreadColor(const std::shared_ptr<Foundation::Object>&)
{
    ChooseSecondThread(ctrlDualThreadColor());
}

// Opens a plain selector on the thread shown in the given view. It does nothing until the
// selector's own view sits in a window, or while a second selector is still held.
void ThreadSelectorViewController::ChooseSecondThread(const std::shared_ptr<QorColorDataView>& view)
{
    const auto window = IsViewLoaded() ? GetView()->GetWindow() : nullptr;
    if (!view || !window || m_secondSelector)
        return;
    m_secondSelector = ThreadSelectorViewController::initWithEffects(false, true);
    m_secondSelector->setInitialThread(view->embThread());
    m_secondSheet = m_secondSelector->makeSheetWindow();
    std::weak_ptr<ThreadSelectorViewController> weak = std::static_pointer_cast<ThreadSelectorViewController>(shared_from_this());
    std::weak_ptr<QorColorDataView> weakView = view;
    window->BeginSheet(m_secondSheet, [weak, weakView](long code) {
        const auto self = weak.lock();
        if (!self)
            return;
        // Taken out before the code is examined, so that cancelling also clears the member and the
        // button can open a new sheet.
        const auto second = std::move(self->m_secondSelector);
        self->m_secondSheet.reset();
        const auto shown = weakView.lock();
        if (code != 1 || !second || !shown)
            return;
        // An empty choice (an empty list) hands over the default thread.
        shown->setEmbThread(second->selectedThread().value_or(CEmbThread()));
        // The colour view now shows the new thread, but the held effect still has the old one;
        // this call copies it across.
        self->updateThreadEffect(nullptr);
    });
}
