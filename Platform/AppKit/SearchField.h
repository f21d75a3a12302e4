#pragma once
// Search fields: a text field with a magnifier and a cancel button. The action goes on
// each change, or only on Return when the whole string is sent; Escape and the cancel
// button clear the text. The "predicate" binding carries a predicate made from the
// text by the format, "$value" standing for the text (nil while the field is empty).
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/Predicate.h"

namespace QorPlatform::AppKit {

class SearchField : public TextField {
    QOR_OBJECT(SearchField, TextField)
public:
    static void Describe(ClassBuilder<SearchField>& c);
    explicit SearchField(Rect frame = {});

    bool SendsWholeSearchString() const { return m_whole; }
    void SetSendsWholeSearchString(bool on) { m_whole = on; }
    // "name contains[cd] $value"; checked here, PredicateError when it does not parse.
    void SetPredicateFormat(const std::string& format);
    const std::string& PredicateFormat() const { return m_format; }
    std::shared_ptr<Foundation::Predicate> Predicate() const;
    // The binding's target; a search field does not take predicates back.
    void SetPredicateFromModel(const std::shared_ptr<Foundation::Predicate>&) {}

    Rect SearchButtonRect() const;
    // Empty while there is no text.
    Rect CancelButtonRect() const;
    // Clears the text and sends the action.
    void Cancel();

    void MouseDown(const Event& e) override;
    void KeyDown(const Event& e) override;
    void DrawRect(const Rect& dirty, Graphics::GraphicsContext& ctx) override;

protected:
    Rect TextRect() const override;
    void TextDidChange() override;

private:
    void Search();
    bool m_whole = false;
    std::string m_format;
};

} // namespace QorPlatform::AppKit
