#pragma once
// The layouts of the property views: a builder that stacks labelled rows (length field
// with stepper, check box, pop-up, push button) under a title, with the view's limit
// dictionary; and the registration of every layout by name, which checks that each
// limit key a view reads is in its layout's dictionary.
#include "Platform/AppKit/Layout.h"
#include "SkeinhubUI1/Core/LayoutLimits.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
class PopUpButton;
class TextField;
class View;
} // namespace QorPlatform::AppKit

namespace QorSoftware::CanObjViews {

struct ObjectViewLayout {
    std::string name;
    QorPlatform::AppKit::LayoutBuilder builder;
    std::vector<QorLayoutLimit> limits;
    // The limit keys the layout's owner reads.
    std::vector<std::string> keysRead;
};

// Registers the layouts and their limits with the library (a name already known stays
// as it was).
void AddObjectViewLayouts(std::vector<ObjectViewLayout> layouts);
// Registers the layouts of every property view of this library once.
void RegisterObjectViewLayouts();
// The names of the property views' layouts, in order.
const std::vector<std::string>& ObjectViewLayoutNames();

// Stacks rows from the top of a view of a fixed width; Finish sizes the view to them.
class PropertyViewBuilder {
public:
    static constexpr double kWidth = 320, kRowHeight = 28, kMargin = 12, kLabelWidth = 150;

    // The title row; the layout's recorded limits go into a dictionary connected as
    // "dictionaryLimits".
    PropertyViewBuilder(QorPlatform::AppKit::LayoutContext& ctx, const std::string& layoutName, const std::string& title);
    // Rows only (a tab's page, a popover's content).
    explicit PropertyViewBuilder(QorPlatform::AppKit::LayoutContext& ctx) : m_ctx(ctx) {}

    void Length(const std::string& label, const std::string& fieldOutlet, const std::string& stepperOutlet);
    // A whole-number field (its formatter is the owner's).
    void Number(const std::string& label, const std::string& fieldOutlet);
    std::shared_ptr<QorPlatform::AppKit::Button> Check(const std::string& title, const std::string& outlet);
    std::shared_ptr<QorPlatform::AppKit::PopUpButton> PopUp(const std::string& label, const std::string& outlet,
                                                            const std::vector<std::string>& items);
    // Sends the action to the owner; identified for tests, and an outlet when connected.
    std::shared_ptr<QorPlatform::AppKit::Button> Push(const std::string& title, const std::string& action,
                                                      const std::string& identifier, bool connect = false);
    // A row of its own making, of the given height, placed by the builder.
    void Custom(const std::shared_ptr<QorPlatform::AppKit::View>& view, double height);
    // The height the rows need.
    double Height() const;
    // Sizes and returns the stacked view (connected as "view" unless told otherwise), at
    // least minHeight high with the rows at its top.
    std::shared_ptr<QorPlatform::AppKit::View> Finish(bool connectAsView = true, double minHeight = 0);

    QorPlatform::AppKit::LayoutContext& Context() { return m_ctx; }
    double RowWidth() const { return kWidth - 2 * kMargin; }

private:
    void Place(const std::shared_ptr<QorPlatform::AppKit::View>& view, double height);
    QorPlatform::AppKit::LayoutContext& m_ctx;
    // Rows from the top: the view and its height.
    std::vector<std::pair<std::shared_ptr<QorPlatform::AppKit::View>, double>> m_rows;
};

} // namespace QorSoftware::CanObjViews
