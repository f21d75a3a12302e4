/*
 * Builds property views from stacked rows and registers such layouts by name. The builder's row
 * methods make a control, connect it to its outlet and append it to a list; positions wait for
 * Finish, because the total height is known only once the last row is in. Registration splits each
 * layout into its limits, its name and its builder, and the titled constructor later fetches the
 * limits again under the layout's name.
 */
#include "SkeinhubUI1/ObjectViews/Base/ObjectViewLayouts.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"

#include <algorithm>

using namespace QorPlatform;
using QorSoftware::Localization::ProgramLocalizedString;

namespace QorSoftware::CanObjViews {

namespace {
// A function-local static is constructed on first use, so static initialisers in other files can
// add names whatever order they run in.
std::vector<std::string>& Names()
{
    static std::vector<std::string> names;
    return names;
}
} // namespace

void AddObjectViewLayouts(std::vector<ObjectViewLayout> layouts)
{
    std::vector<std::pair<std::string, AppKit::LayoutBuilder>> builders;
    for (ObjectViewLayout& layout : layouts) {
        // The limits are moved out here, but the name is only read, because the next two lines
        // still need it.
        AddQorUIFrameworkLayoutLimits(layout.name, std::move(layout.limits), layout.keysRead);
        Names().push_back(layout.name);
        builders.emplace_back(layout.name, std::move(layout.builder));
    }
    // Handed over after the loop, so the limits of each layout are recorded before the library can
    // run its builder, which looks them up.
    AddQorUIFrameworkLayouts(std::move(builders));
}

const std::vector<std::string>& ObjectViewLayoutNames()
{
    // Registration fills the list as a side effect, so it has to run before the list is returned.
    RegisterObjectViewLayouts();
    return Names();
}

PropertyViewBuilder::PropertyViewBuilder(AppKit::LayoutContext& ctx, const std::string& layoutName,
                                         const std::string& title)
    : m_ctx(ctx)
{
    auto label = ctx.Make<AppKit::TextField>(Foundation::MakeRect(0, 0, RowWidth(), 20));
    label->SetEditable(false);
    label->SetSelectable(false);
    label->SetBezeled(false);
    label->SetDrawsBackground(false);
    label->SetStringValue(ProgramLocalizedString(title));
    ctx.Connect("titleTextField", label);
    Place(label, kRowHeight);
    ctx.Connect("dictionaryLimits", MakeQorLayoutLimitsDictionary(ctx, layoutName));
}

// Only records the row. The height is that of the slot, which may exceed the view's own; Finish
// centres the view in it.
void PropertyViewBuilder::Place(const std::shared_ptr<AppKit::View>& view, double height)
{
    m_rows.emplace_back(view, height);
}

// The row is 320 - 2 * 12 = 296 wide. The label ends 6 short of the field at 150, the field ends
// at 246 and the stepper spans 250 to 265.
void PropertyViewBuilder::Length(const std::string& label, const std::string& fieldOutlet,
                                 const std::string& stepperOutlet)
{
    auto row = m_ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, RowWidth(), kRowHeight));
    row->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(label), Foundation::MakeRect(0, 4, kLabelWidth - 6, 20)));
    auto field = m_ctx.Make<AppKit::TextField>(Foundation::MakeRect(kLabelWidth, 3, 96, 22));
    field->SetIdentifier(fieldOutlet);
    auto stepper = m_ctx.Make<AppKit::Stepper>(Foundation::MakeRect(kLabelWidth + 100, 3, 15, 22));
    stepper->SetIdentifier(stepperOutlet);
    row->AddSubview(field);
    row->AddSubview(stepper);
    m_ctx.Connect(fieldOutlet, field);
    m_ctx.Connect(stepperOutlet, stepper);
    Place(row, kRowHeight);
}

void PropertyViewBuilder::Number(const std::string& label, const std::string& fieldOutlet)
{
    auto row = m_ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, RowWidth(), kRowHeight));
    row->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(label), Foundation::MakeRect(0, 4, kLabelWidth - 6, 20)));
    auto field = m_ctx.Make<AppKit::TextField>(Foundation::MakeRect(kLabelWidth, 3, 60, 22));
    field->SetIdentifier(fieldOutlet);
    row->AddSubview(field);
    m_ctx.Connect(fieldOutlet, field);
    Place(row, kRowHeight);
}

// The box carries its own title, so it is the row itself and takes no label column.
std::shared_ptr<AppKit::Button> PropertyViewBuilder::Check(const std::string& title, const std::string& outlet)
{
    auto box = m_ctx.Make<AppKit::Button>(Foundation::MakeRect(0, 0, RowWidth(), 22), AppKit::ButtonType::Switch);
    box->SetTitle(ProgramLocalizedString(title));
    box->SetIdentifier(outlet);
    m_ctx.Connect(outlet, box);
    Place(box, kRowHeight);
    return box;
}

std::shared_ptr<AppKit::PopUpButton> PropertyViewBuilder::PopUp(const std::string& label, const std::string& outlet,
                                                                const std::vector<std::string>& items)
{
    auto row = m_ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, RowWidth(), kRowHeight));
    row->AddSubview(AppKit::TextField::Label(ProgramLocalizedString(label), Foundation::MakeRect(0, 4, kLabelWidth - 6, 20)));
    auto popUp = m_ctx.Make<AppKit::PopUpButton>(Foundation::MakeRect(kLabelWidth, 2, RowWidth() - kLabelWidth, 24));
    for (const std::string& item : items)
        popUp->AddItemWithTitle(ProgramLocalizedString(item));
    popUp->SetIdentifier(outlet);
    row->AddSubview(popUp);
    m_ctx.Connect(outlet, popUp);
    Place(row, kRowHeight);
    return popUp;
}

// The identifier doubles as the outlet name when connect is true, so the owner must then have an
// outlet of that name.
std::shared_ptr<AppKit::Button> PropertyViewBuilder::Push(const std::string& title, const std::string& action,
                                                          const std::string& identifier, bool connect)
{
    auto button = m_ctx.Make<AppKit::Button>(Foundation::MakeRect(0, 0, RowWidth(), 26));
    button->SetTitle(ProgramLocalizedString(title));
    m_ctx.SetAction(button, action, m_ctx.Owner());
    button->SetIdentifier(identifier);
    if (connect)
        m_ctx.Connect(identifier, button);
    Place(button, kRowHeight + 4);
    return button;
}

void PropertyViewBuilder::Custom(const std::shared_ptr<AppKit::View>& view, double height) { Place(view, height); }

double PropertyViewBuilder::Height() const
{
    double height = 2 * kMargin;
    for (const auto& row : m_rows)
        height += row.second;
    return height;
}

// With a title and one length row the height is 24 + 2 * 28 = 80. The title's slot starts at 80 -
// 12 - 28 = 40, and its 20 high label sits at 40 + 4 = 44; the second row lands at 12. A larger
// minHeight leaves the spare space below the last row.
std::shared_ptr<AppKit::View> PropertyViewBuilder::Finish(bool connectAsView, double minHeight)
{
    const double height = std::max(Height(), minHeight);
    auto view = m_ctx.Make<AppKit::View>(Foundation::MakeRect(0, 0, kWidth, height));
    // Rows from the top down in a view whose origin is at the bottom.
    double top = height - kMargin;
    for (const auto& [row, rowHeight] : m_rows) {
        top -= rowHeight;
        const auto frame = row->Frame();
        // Only the origin changes; the size is read now, so a control resized after it was added
        // keeps its new size.
        row->SetFrame(Foundation::MakeRect(kMargin, top + (rowHeight - frame.size.height) / 2, frame.size.width,
                                           frame.size.height));
        view->AddSubview(row);
    }
    if (connectAsView)
        m_ctx.Connect("view", view);
    return view;
}

} // namespace QorSoftware::CanObjViews
