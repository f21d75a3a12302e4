#pragma once
// The pages of a keyed assistant, in insertion order, and the one that is active. Keys
// are unique: a second page with a key already used is refused with an alert. Every
// change of the list keeps the active index inside it (0 when empty), and the lookups
// by index answer nothing outside the list.
#include "SkeinhubUI1/Assistants/PageContainer/AssistantPageController.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class __attribute__((visibility("default"))) PageContainer : public QorPlatform::Foundation::Object {
    QOR_OBJECT(PageContainer, QorPlatform::Foundation::Object)
public:
    using Page = std::shared_ptr<AssistantPageController>;
    static constexpr const char* kDuplicateKeyMessage = "Internal error - The key string '%@' is being used.";

    PageContainer() = default;

    // Appends the page and makes it active; a page without one, or with a key in use, is
    // not added.
    void addPage(const Page& page);
    void removePageAtIndex(size_t index);
    void removeAll();

    bool keyIsExist(const std::string& key) const;
    // Empty outside the list.
    std::string keyStringAtIndex(size_t index) const;
    // The first page with the key; 0 when none has it.
    size_t indextByKeyString(const std::string& key) const;
    Page pageByKeyString(const std::string& key) const;
    size_t countOfItems() const { return m_pages.size(); }
    // None outside the list.
    Page pageAtIndex(size_t index) const;
    Page activePage() const { return pageAtIndex(m_activeIndex); }
    // Moves on; none (the index left at the end) past the last page.
    Page nextPage();
    // None at the first page, which stays active.
    Page previousPage();

    void resetAll();
    void resetPageAtIndex(size_t index);
    // Every page after the one with the key.
    void resetAllPagesByKeyString(const std::string& key);

    size_t activeIndex() const { return m_activeIndex; }
    void setActiveIndex(size_t index) { m_activeIndex = index; }

private:
    std::vector<Page> m_pages;
    size_t m_activeIndex = 0;
};
