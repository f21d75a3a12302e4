/*
 * Turns keyword XML, from a file or from memory, into a list of categories with their
 * subcategories. The parser feeds KeywordReader, which holds at most one open category and one
 * open subcategory and files each away at its end tag. Finish hands the list over if the whole
 * parse succeeded.
 */
#include "SkeinhubUI1/Pickers/SmallEditors/Keyword.h"

#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/XmlParser.h"

namespace {

using namespace QorPlatform;

// For "\n Lace " the first kept position is 2 and the last is 5, so 5 - 2 + 1 = 4 characters
// remain. Once a first one is found, a last one exists too.
std::string Trimmed(const std::string& s)
{
    constexpr const char* kBlank = " \t\r\n";
    const auto first = s.find_first_not_of(kBlank);
    return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(kBlank) - first + 1);
}

// An armed flag means that the open element still waits for its name: the start tag sets it, and
// the first run that is not blank clears it.
class KeywordReader : public Foundation::XmlParserDelegate {
public:
    KeywordList categories;

    void DidStartElement(const std::string& name, const std::vector<std::pair<std::string, std::string>>&) override
    {
        if (name == "Category") {
            m_category = Foundation::Make<Keyword>();
            m_categoryName.clear();
            m_categoryArmed = true;
        } else if (name == "Subcategory") {
            m_subcategory = Foundation::Make<Keyword>();
            m_subcategoryName.clear();
            m_subcategoryArmed = true;
        }
    }
    void FoundCharacters(const std::string& text) override
    {
        const std::string run = Trimmed(text);
        // The blanks and line breaks that lay the file out name nothing.
        if (run.empty())
            return;
        // The subcategory is asked first because it is the inner element; the category gets the
        // text if no subcategory is waiting.
        if (m_subcategory && m_subcategoryArmed) {
            m_subcategoryName += run;
            m_subcategoryArmed = false;
        } else if (m_category && m_categoryArmed) {
            m_categoryName += run;
            m_categoryArmed = false;
        }
    }
    void DidEndElement(const std::string& name) override
    {
        if (name == "Subcategory" && m_subcategory) {
            m_subcategory->setName(m_subcategoryName);
            // Outside every category it is dropped.
            if (m_category)
                m_category->addChild(m_subcategory);
            // Closing it here lets later text reach a category that is still unnamed, and makes a
            // stray end tag do nothing.
            m_subcategory.reset();
            m_subcategoryArmed = false;
        } else if (name == "Category" && m_category) {
            m_category->setName(m_categoryName);
            categories.push_back(m_category);
            m_category.reset();
            m_subcategory.reset();
            m_categoryArmed = m_subcategoryArmed = false;
        }
    }

private:
    std::shared_ptr<Keyword> m_category, m_subcategory;
    std::string m_categoryName, m_subcategoryName;
    bool m_categoryArmed = false, m_subcategoryArmed = false;
};

KeywordList Finish(KeywordReader& reader, const Foundation::XmlParseResult& result, const std::string& what)
{
    // The move is needed because the list is a member reached by reference and would otherwise be
    // copied.
    if (result.ok)
        return std::move(reader.categories);
    Foundation::Log("keywords: %s not read: %s\n", what.c_str(), result.error.c_str());
    return {};
}

} // namespace

KeywordList ReadKeywordCategories(const std::string& path)
{
    KeywordReader reader;
    // The parse is an argument, so it has finished and filled the reader before Finish looks at
    // the list.
    return Finish(reader, Foundation::ParseXmlFile(path, reader), path);
}

KeywordList ReadKeywordCategories(const void* bytes, std::size_t size)
{
    KeywordReader reader;
    return Finish(reader, Foundation::ParseXml(bytes, size, reader), "the keyword text");
}
