#pragma once
// Combo boxes: a text field with a list of items, its own or a data source's. Typing
// at the end completes the text from the first item it begins (the completed part
// selected), the button beside the text pops the list up, and Up and Down step through
// the items. The selected item is the one whose text the field shows.
#include "Platform/AppKit/TextField.h"

namespace QorPlatform::AppKit {

class ComboBox;

class ComboBoxDataSource {
public:
    virtual ~ComboBoxDataSource() = default;
    virtual std::size_t NumberOfItemsInComboBox(ComboBox&) = 0;
    virtual Value ObjectValueForItemAtIndex(ComboBox&, std::size_t index) = 0;
    // Empty: the box completes from the items itself.
    virtual std::string CompletedString(ComboBox&, const std::string& /*partial*/) { return {}; }
};

class ComboBox : public TextField {
    QOR_OBJECT(ComboBox, TextField)
public:
    // The list shows at most this many items: of a longer list, those around the
    // selected item.
    static constexpr std::size_t kMaxListedItems = 1000;

    explicit ComboBox(Rect frame = {});

    bool UsesDataSource() const { return m_usesDataSource; }
    void SetUsesDataSource(bool on) { m_usesDataSource = on; }
    void SetDataSource(const std::shared_ptr<ComboBoxDataSource>& source) { m_dataSource = source; }
    void AddItemWithObjectValue(const Value& v) { m_items.push_back(v); }
    void AddItemsWithObjectValues(const std::vector<Value>& values);
    void RemoveAllItems();
    std::size_t NumberOfItems() const;
    // Nil out of range.
    Value ItemObjectValueAtIndex(std::size_t index) const;
    // -1 when none has the text.
    long IndexOfItemWithStringValue(const std::string& text) const;

    bool Completes() const { return m_completes; }
    void SetCompletes(bool on) { m_completes = on; }
    // What typing `partial` completes to; empty when no item begins with it.
    std::string CompletedString(const std::string& partial);

    // -1 when none is selected.
    long IndexOfSelectedItem() const { return m_selected; }
    Value ObjectValueOfSelectedItem() const;
    // The field shows the item; -1 or an index out of range selects nothing.
    void SelectItemAtIndex(long index);
    void DeselectItemAtIndex(long index);

    Rect ButtonRect() const;
    // Shows the list through the backend; the item chosen is selected and the action sent.
    bool PopUpList();

    void MouseDown(const Event& e) override;
    void KeyDown(const Event& e) override;
    void SetObjectValue(const Value& v) override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

protected:
    Rect TextRect() const override;
    void TextDidChange() override;

private:
    // A choice by the user: the text, the binding and the action.
    void Choose(std::size_t index);
    std::vector<Value> m_items;
    std::weak_ptr<ComboBoxDataSource> m_dataSource;
    bool m_usesDataSource = false, m_completes = false, m_typing = false, m_completing = false;
    long m_selected = -1;
};

} // namespace QorPlatform::AppKit
