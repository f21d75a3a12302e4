/*
 * Turns the model's menus into Qt menus. FillMenu fills a QMenu once and again each time it opens,
 * so the Qt side keeps no state of its own between openings. Refill clears, lets the model update
 * itself and calls AddMenuItems, which walks the items recursively and hands each plain action to
 * a callback. That callback decides what a choice does, so the same walk serves menu bars and
 * context menus.
 */
#include "Platform/AppKit/Qt/QtBackend.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"

#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <functional>

namespace QorPlatform::AppKit::QtBackend {

// Empty without a key equivalent. The names follow TranslateModifiers: Command shows as Ctrl,
// Control as Meta. Command with "S" gives "Ctrl+Shift+S", as the capital alone adds Shift.
QString ShortcutText(const MenuItem& item)
{
    const std::string& key = item.KeyEquivalent();
    if (key.empty())
        return {};
    const uint64_t mask = item.KeyEquivalentModifierMask();
    QString text;
    if (mask & kControlKeyMask)
        text += "Meta+";
    if (mask & kCommandKeyMask)
        text += "Ctrl+";
    if (mask & kAlternateKeyMask)
        text += "Alt+";
    QString k = QString::fromStdString(key);
    // An upper-case key equivalent means Shift.
    if ((mask & kShiftKeyMask) || (k.size() == 1 && k[0].isUpper()))
        text += "Shift+";
    if (key == "\r")
        k = "Return";
    else if (key == "\x1b")
        k = "Esc";
    else if (key == "\x7f" || key == "\b")
        k = "Backspace";
    else if (key == "\t")
        k = "Tab";
    return text + k.toUpper();
}

void AddMenuItems(QMenu& target, const Menu& model, const std::function<void(QAction*, const std::shared_ptr<MenuItem>&)>& bind)
{
    for (const auto& item : model.Items()) {
        if (item->IsHidden())
            continue;
        if (item->IsSeparatorItem()) {
            target.addSeparator();
            continue;
        }
        QString title = QString::fromStdString(item->Title()).replace('&', "&&");
        // Qt menus have no indentation of their own: the level shows as leading spaces.
        if (item->IndentationLevel() > 0)
            title.prepend(QString(4 * item->IndentationLevel(), ' '));
        if (auto sub = item->Submenu()) {
            QMenu* m = target.addMenu(title);
            // Submenus are validated here, before their items are read; they have no opening hook
            // of their own.
            sub->Update();
            AddMenuItems(*m, *sub, bind);
            continue;
        }
        // Shown beside the title after a tab, never registered: the model keeps its key
        // equivalents, so nothing fires twice.
        if (const QString shortcut = ShortcutText(*item); !shortcut.isEmpty())
            title += '\t' + shortcut;
        QAction* a = target.addAction(title);
        a->setEnabled(item->IsEnabled());
        // A mixed state is checkable but unchecked, so it shows an empty box where an off item
        // shows none.
        a->setCheckable(item->State() != kOffState);
        a->setChecked(item->State() == kOnState);
        if (item->Image())
            if (const QImage image = ToolkitImage(*item->Image()); !image.isNull())
                a->setIcon(QIcon(QPixmap::fromImage(image)));
        bind(a, item);
    }
}

namespace {
void Refill(QMenu& target, const std::shared_ptr<Menu>& model)
{
    target.clear();
    model->Update();
    AddMenuItems(target, *model, [](QAction* a, const std::shared_ptr<MenuItem>& item) {
        std::weak_ptr<MenuItem> weak = item;
        // The action holds its item weakly and runs it from a later pass, outside Qt's signal; an
        // item gone from its menu by then does nothing. Wake keeps that pass from waiting.
        QObject::connect(a, &QAction::triggered, [weak] {
            Session::Defer([weak] {
                auto i = weak.lock();
                auto m = i ? i->GetMenu() : nullptr;
                if (m)
                    m->PerformActionForItem(i);
            });
            if (auto* s = Session::Current())
                s->Wake();
        });
    });
}
} // namespace

void FillMenu(QMenu& target, const std::shared_ptr<Menu>& model)
{
    std::weak_ptr<Menu> weak = model;
    QMenu* menu = &target;
    // Validated each time it opens, so titles, states, enabling and hiding keep in step.
    QObject::connect(menu, &QMenu::aboutToShow, [menu, weak] {
        if (auto m = weak.lock())
            Refill(*menu, m);
    });
    // Filled at once too, so the menu has contents before its first opening.
    Refill(target, model);
}

} // namespace QorPlatform::AppKit::QtBackend
