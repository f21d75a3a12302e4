#pragma once
// The notes editor's keywords: a two-level tree of categories and their subcategories,
// read from the library's keyword file. Only the elements "Category" and "Subcategory"
// count; a node is named by the first run of text (trimmed, not blank) that comes while
// it waits for its name, so a category's text after its subcategories names it only
// when none came before.
#include "Platform/Foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

class __attribute__((visibility("default"))) Keyword : public QorPlatform::Foundation::Object {
    QOR_OBJECT(Keyword, QorPlatform::Foundation::Object)
public:
    // Empty when the file gives no text.
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::vector<std::shared_ptr<Keyword>>& children() const { return m_children; }
    void addChild(std::shared_ptr<Keyword> child) { m_children.push_back(std::move(child)); }

private:
    std::string m_name;
    std::vector<std::shared_ptr<Keyword>> m_children;
};

using KeywordList = std::vector<std::shared_ptr<Keyword>>;

// The categories in file order; empty for a missing, unreadable or malformed file (with
// a log line), so a broken file never shows half a tree.
KeywordList ReadKeywordCategories(const std::string& path);
KeywordList ReadKeywordCategories(const void* bytes, std::size_t size);
