#pragma once
// The window that pages through the fill patterns, 12 to a page: pages ("categories")
// built from the system's patterns and the user's own fills, a pop-up of the pages, page
// turning by buttons and swipes that wraps round at both ends, a typed number that jumps
// to its page, and, as a sheet, the chosen number. The manager of the user's fills is a
// subclass over the user source alone.
#include "Platform/AppKit/Controllers.h"
#include "SkeinhubUI1/ObjectViews/OtherUI/FillSelector/FillPatternCollectionVC.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class ArrayController;
class PopUpButton;
class View;
} // namespace QorPlatform::AppKit
namespace QorPlatform::Graphics {
class Image;
}

class FillPatternSelector : public QorPlatform::AppKit::WindowController, public QorFillPatternCollectionViewDelegate {
    QOR_OBJECT(FillPatternSelector, QorPlatform::AppKit::WindowController)
public:
    using Object = QorPlatform::Foundation::Object;
    using Value = QorPlatform::Foundation::Value;
    using ValueArray = QorPlatform::Foundation::ValueArray;
    // Asked three times: the counts ([0] patterns, [1] page names) alone; the name keys
    // and names (as many as counted); the numbers. Names stay valid until copied.
    using PatternSource = void (*)(uint32_t counts[2], int32_t* numbers, int32_t* nameKeys, const char** names);

    static constexpr const char* kLayoutName = "FillPatternSelector";
    static constexpr int32_t kFallbackPattern = 37;
    static constexpr int32_t kFirstUserFill = 501;

    static void Describe(QorPlatform::Foundation::ClassBuilder<FillPatternSelector>& c);
    explicit FillPatternSelector(std::string layoutName = kLayoutName);
    ~FillPatternSelector() override;

    // Where to open before the window loads; the selection after.
    int32_t fillPattern() const { return m_fillPattern; }
    void setFillPattern(int32_t pattern);
    PatternSource fnSystemGetter = nullptr;
    PatternSource fnUserGetter = nullptr;
    const std::string& searchText() const { return m_searchText; }
    // Once loaded, jumps to the text's leading integer (0 when it has none).
    void setSearchText(std::string text);
    // A category record: "pageValues" (up to 12 numbers) and, when the page has one, "description".
    const Value& selectedCategory() const { return m_selectedCategory; }
    void setSelectedCategory(const Value& record);
    int32_t modifyCount() const { return m_modifyCount; }
    void setModifyCount(int32_t n);

    bool hasSelection() const { return selectedPattern() != -1; }
    bool canJumpToMyFills() const;
    // Answered by the manager of the user's fills.
    virtual bool canDeleteMyFill() const { return false; }
    virtual bool canExportMyFill() const { return false; }
    // The grid's selected number, -1 for none.
    int32_t selectedPattern() const;

    // The records in pop-up order. Pages are cut from each source in its order; the
    // user source's entries that are no user numbers (or not above the one before) are
    // rows left empty by a delete, and skipped, so every later fill keeps its number.
    static ValueArray MakeCategories(PatternSource system, PatternSource user);
    static std::vector<int32_t> PageValues(const Value& record);
    static std::optional<std::string> PageDescription(const Value& record);
    const ValueArray& categories() const;
    // Builds the records again (the derived keys are announced around it).
    void fillCategories();
    void fillCollectionViewForCategory(const Value& record);
    void selectPatternForPageChangeWithFillPattern(int32_t pattern, int32_t oldIndex);
    // False, changing nothing, when no page holds the number.
    bool jumpToFillPattern(int32_t pattern);
    // Wraps round at both ends; nothing with no pages.
    void advancePageBy(int32_t step);
    static std::shared_ptr<QorPlatform::Graphics::Image> imageFromPattern(int32_t pattern);

    void clickOK(const std::shared_ptr<Object>& sender);
    void clickCancel(const std::shared_ptr<Object>& sender);
    void btnClickPageBack(const std::shared_ptr<Object>&) { advancePageBy(-1); }
    void btnClickPageForward(const std::shared_ptr<Object>&) { advancePageBy(1); }
    void btnJumpToMyFills(const std::shared_ptr<Object>&) { jumpToFillPattern(kFirstUserFill); }
    void categoryChosen(const std::shared_ptr<Object>& sender);
    void qorFillPatternCollectionViewSwipeWithEvent(QorFillPatternCollectionView& view,
                                                    const QorPlatform::AppKit::Event& swipe) override;

    void WindowDidLoad() override;
    bool AcceptsFirstResponder() const override { return true; }

    std::shared_ptr<FillPatternCollectionVC> fpcv;
    std::shared_ptr<QorPlatform::AppKit::ArrayController> acCategories;
    std::weak_ptr<QorPlatform::AppKit::PopUpButton> categoriesPopup;
    std::weak_ptr<QorPlatform::AppKit::View> placeholderForFillPatternSelector;

protected:
    // Will-change now and did-change when it goes, for the keys that follow the pages
    // and the selection.
    class DerivedKeysChange {
    public:
        explicit DerivedKeysChange(FillPatternSelector& s);
        ~DerivedKeysChange();
        DerivedKeysChange(const DerivedKeysChange&) = delete;
        DerivedKeysChange& operator=(const DerivedKeysChange&) = delete;

    private:
        FillPatternSelector& m_s;
    };
    // Ends the sheet on its parent with the code.
    void EndSheetWith(long code);

private:
    void GridSelectionChanged();
    void ShowCategoryInPopup();
    int32_t m_fillPattern = 0;
    std::string m_searchText;
    Value m_selectedCategory;
    int32_t m_modifyCount = 0;
    bool m_hasAwokenFromNib = false;
    QorPlatform::Foundation::ObservationToken m_gridObserver;
};
