/*
 * Paints an embroidery thread as a swatch and lets the user swap it through a sheet. The view
 * keeps no thread of its own: composing and opening the selector both ask the delegate afresh, and
 * the composed picture is cached as the view's image. Drawing builds that image when it is absent,
 * so clearing it is how a new thread gets shown. The actions meet in changeThreadImpl, which holds
 * the selector and its sheet until the sheet ends; while the selector is held, no second sheet
 * opens.
 */
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadDisplayView.h"

#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/DrawingHandlerImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ImageHelpers.h"
#include "SkeinhubUI1/Core/NSQorEmbThread.h"
#include "SkeinhubUI1/Core/QorHelpers.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/EffectIcons.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"

#include <cmath>

namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
namespace Graphics = QorPlatform::Graphics;
using Foundation::Value;
using QorSoftware::Qh4::CEmbThread;

// Compares proportions to find which side limits the picture, then halves the room left on the
// other side. A size of 200 by 100 in a 100 by 100 part at the origin gives width 100, height 50
// and y 25.
Foundation::Rect ThreadDisplayFit(Foundation::Size size, Foundation::Rect part)
{
    // Written as a negated test so that a NaN side is turned away along with zero and negative
    // ones. It also keeps zero out of the divisions below.
    if (!(size.width > 0 && size.height > 0 && part.size.width > 0 && part.size.height > 0))
        return Foundation::Rect{part.origin, {0, 0}};
    if (size.width / size.height > part.size.width / part.size.height) {
        const double h = part.size.width * size.height / size.width;
        return Foundation::MakeRect(part.origin.x, part.origin.y + (part.size.height - h) / 2, part.size.width, h);
    }
    const double w = part.size.height * size.width / size.height;
    return Foundation::MakeRect(part.origin.x + (part.size.width - w) / 2, part.origin.y, w, part.size.height);
}

void QORThreadDisplayView::Describe(Foundation::ClassBuilder<QORThreadDisplayView>& c)
{
    c.Action("changeThread:", &QORThreadDisplayView::changeThread)
        .Action("changeThreadWithoutEffects:", &QORThreadDisplayView::changeThreadWithoutEffects)
        .Action("changeThreadWithEffects:", &QORThreadDisplayView::changeThreadWithEffects);
}

QORThreadDisplayView::QORThreadDisplayView(Foundation::Rect frame) : ImageView(frame)
{
    SetImageScaling(AppKit::ImageScaling::ProportionallyUpOrDown);
}

QorSoftware::optional<bool> QORThreadDisplayView::isMetric() const
{
    std::lock_guard lock(m_lock);
    return m_isMetric;
}

void QORThreadDisplayView::setIsMetric(QorSoftware::optional<bool> metric)
{
    std::lock_guard lock(m_lock);
    m_isMetric = metric;
}

// Fills in metric only when no unit was set, so inches chosen earlier stay. It reads m_isMetric
// directly because isMetric() would lock the non-recursive m_lock a second time.
void QORThreadDisplayView::ensureIsMetricIsOK()
{
    std::lock_guard lock(m_lock);
    if (!m_isMetric)
        m_isMetric = true;
}

// Falls back to the zero thread when the delegate is gone, lacks the message or answers another
// type, so callers need no check of their own. shared_from_this() requires the view to be owned by
// a shared_ptr.
CEmbThread QORThreadDisplayView::DelegateThread()
{
    const auto delegate = m_delegate.lock();
    if (!delegate || !delegate->RespondsTo(Foundation::Sel(kThreadDataForView)))
        return NSQorEmbThread::ZeroThread();
    const Value answer = delegate->Perform(Foundation::Sel(kThreadDataForView), Value(shared_from_this()));
    const auto thread = answer.As<NSQorEmbThread>();
    return thread ? thread->embThread() : NSQorEmbThread::ZeroThread();
}

void QORThreadDisplayView::composeIfNeeded()
{
    if (!m_delegate.lock() || Image())
        return;
    // Only the size is reduced; the origin stays 0 because these are coordinates inside the image.
    // Bounds of 116 by 66 give an image of 100 by 50.
    const Foundation::Rect inset = Foundation::MakeRect(0, 0, std::max(0.0, Bounds().size.width - 2 * kThreadDisplayInset),
                                                        std::max(0.0, Bounds().size.height - 2 * kThreadDisplayInset));
    const double w = inset.size.width, h = inset.size.height;
    if (w < 1 || h < 1)
        return;
    const CEmbThread thread = DelegateThread();
    const auto icon = qorCeForThread(&thread);
    const bool withIcon = qorCeIconHasPicture(icon.get());
    Foundation::Rect left = inset, right{};
    if (withIcon) {
        // For w = 100 the split falls at 70: the thread gets 0 to 67 and the icon 73 to 100. The
        // max calls keep a very narrow view from producing negative widths.
        const double split = w * kThreadDisplaySplit;
        left = Foundation::MakeRect(0, 0, std::max(0.0, split - kThreadDisplaySplitGap), h);
        right = Foundation::MakeRect(split + kThreadDisplaySplitGap, 0, std::max(0.0, w - split - kThreadDisplaySplitGap), h);
    }
    const auto picture = left.size.width >= 1
                             ? QorHelpers::ImageFromEmbThread(&thread, Graphics::SizeF{std::floor(left.size.width), h})
                             : nullptr;
    // Beside an icon the picture keeps its proportions; alone it is drawn over the whole area.
    const Foundation::Rect pictureRect =
        withIcon && picture ? ThreadDisplayFit({picture->Size().width, picture->Size().height}, left) : left;
    const Foundation::Rect iconRect = withIcon ? ThreadDisplayFit({icon->Size().width, icon->Size().height}, right) : right;
    // The handler can run after this method has returned, so it captures by value, and its shared
    // pointers keep both images alive.
    SetImage(Graphics::DrawingHandlerImageRep::ImageWithSize(
        Graphics::SizeF{w, h}, false, [picture, icon, withIcon, pictureRect, iconRect](Graphics::RectF rect) {
            const auto context = Graphics::GraphicsContext::CurrentContext();
            if (!context)
                return false;
            const auto at = [&](const Foundation::Rect& r) {
                return Graphics::RectF{rect.x + r.origin.x, rect.y + r.origin.y, r.size.width, r.size.height};
            };
            if (picture)
                context->DrawImage(*picture, at(pictureRect), Graphics::CompositingOperation::SourceOver, 1.0);
            if (withIcon)
                context->DrawImage(*icon, at(iconRect), Graphics::CompositingOperation::SourceOver, 1.0);
            return true;
        }));
}

void QORThreadDisplayView::DrawRect(const Foundation::Rect& dirty, Graphics::GraphicsContext& ctx)
{
    if (!m_delegate.lock())
        return;
    composeIfNeeded();
    ImageView::DrawRect(dirty, ctx);
}

// The unqualified action opens the plain selector, just as changeThreadWithoutEffects does.
void QORThreadDisplayView::changeThread(const std::shared_ptr<Foundation::Object>& sender) { changeThreadImpl(sender, false); }
void QORThreadDisplayView::changeThreadWithoutEffects(const std::shared_ptr<Foundation::Object>& sender)
{
    changeThreadImpl(sender, false);
}
void QORThreadDisplayView::changeThreadWithEffects(const std::shared_ptr<Foundation::Object>& sender)
{
    changeThreadImpl(sender, true);
}

void QORThreadDisplayView::changeThreadImpl(const std::shared_ptr<Foundation::Object>&, bool withEffects)
{
    const auto delegate = m_delegate.lock();
    if (!delegate || !delegate->RespondsTo(Foundation::Sel(kWindowPopupOwnerForView)) || m_selector)
        return;
    const auto owner = performSelectorIfRespond(delegate, Foundation::Sel(kWindowPopupOwnerForView), Value(shared_from_this()))
                           .As<AppKit::Window>();
    if (!owner)
        return;
    ensureIsMetricIsOK();
    // The unit was filled in just above, but under a separate lock; value_or covers it being
    // cleared in between.
    m_selector = ThreadSelectorViewController::initWithEffects(withEffects, isMetric().value_or(true));
    m_selector->setInitialThread(DelegateThread());
    m_sheet = m_selector->makeSheetWindow();
    std::weak_ptr<QORThreadDisplayView> weak = std::static_pointer_cast<QORThreadDisplayView>(shared_from_this());
    // Holds the view weakly, so an open sheet does not prolong its life; if the view has gone, the
    // answer is dropped.
    owner->BeginSheet(m_sheet, [weak](long code) {
        const auto self = weak.lock();
        if (!self)
            return;
        // Moving both out empties the members before the delegate is called, so the selector can
        // be opened again, while the locals keep the objects alive until the handler ends.
        const auto selector = std::move(self->m_selector);
        const auto sheet = std::move(self->m_sheet);
        if (sheet)
            sheet->OrderOut();
        const auto chosen = selector ? selector->selectedThread() : QorSoftware::optional<CEmbThread>();
        // The delegate hears of a choice only when the sheet ended with code 1 and a thread was
        // selected.
        if (code == 1 && chosen)
            if (const auto d = self->m_delegate.lock(); d && d->RespondsTo(Foundation::Sel(kSetThreadDataForView)))
                d->Perform(Foundation::Sel(kSetThreadDataForView),
                           Value(Foundation::ValueArray{Value(self->shared_from_this()), Value(NSQorEmbThread::fromEmbThread(*chosen))}));
        // Composed again from the delegate's thread, whatever the answer was.
        self->SetImage(nullptr);
        self->SetNeedsDisplay(true);
    });
}
