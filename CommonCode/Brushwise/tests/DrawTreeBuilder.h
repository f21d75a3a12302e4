/*
 * Turns tree text into live nodes by recursive descent over one string and one read position. A
 * block loop reads tags up to the closing brace, calls itself for groups and attaches each
 * finished node to its parent. Every helper starts where the one before it stopped, so marks have
 * to be read before points or a group's brace. Errors leave as exceptions, and the half-built tree
 * is then freed by its owning pointers.
 */
#pragma once
// Builds a drawing from the structure dump's one-line form, for tree tests:
// "{ G { B(0,0 0,0 5,5 9,9 10,10 10,10) c*|Left|(0,0 10,0) } C }". A tag may carry
// its dump number (ignored), "*" (selected), "|name|" and its points in brackets.
// Curve and cardinal points are corners; triple paths take whole triples, the middle
// point of each a corner anchor. Malformed text throws std::invalid_argument.
#include "Brushwise/Draw/PathBase.h"
#include "Fundamentals/TextEncodings.h"

#include <cctype>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace QorSoftware::Brushwise::TestSupport {

// Good for one parse: the position only moves forward and is not reset, so a second Root() would
// find no opening brace and throw.
class DrawTreeParser {
public:
    explicit DrawTreeParser(const std::string& text) : m_text(text) {}

    std::unique_ptr<CRoot> Root()
    {
        auto root = std::make_unique<CRoot>();
        SkipSpaces();
        Expect('{');
        Block(*root);
        SkipSpaces();
        // Without this check "{ } G" would pass as an empty root.
        if (m_at != m_text.size())
            Fail("text after the root's block");
        return root;
    }

private:
    // Expects the opening brace to be read already and takes the closing one itself, so after a
    // nested call the position is just past the inner block.
    void Block(CGroupBase& into)
    {
        for (;;) {
            SkipSpaces();
            if (m_at >= m_text.size())
                Fail("an unclosed block");
            // The tag is taken before it is looked at, so an unknown tag is reported at the
            // position after it.
            const char c = m_text[m_at++];
            if (c == '}')
                return;
            std::shared_ptr<CNode> node;
            if (c == 'G') {
                auto group = std::make_shared<CGroup>();
                Marks(*group);
                SkipSpaces();
                Expect('{');
                Block(*group);
                node = group;
            } else if (c == 'B') {
                auto path = std::shared_ptr<CQorBezierPath>(MakeQorBezierPath());
                Marks(*path);
                const std::vector<PointF> p = Points();
                std::vector<StatesBezierPoint> states(p.size(), ControlPoint);
                // Marks indices 1, 4, 7 and so on: six points become two triples, each with its
                // anchor in the middle.
                for (std::size_t i = 1; i < states.size(); i += 3)
                    states[i] = CornerAnchor;
                if (p.size() % 3 != 0)
                    Fail("a triple path of broken triples");
                // A bare "B" is allowed and gives a path without curves.
                if (!p.empty())
                    path->AddCurveWithPointTriples(p.data(), states.data(), p.size());
                node = path;
            } else if (c == 'c' || c == 'C') {
                std::shared_ptr<CPathBase> path;
                // Generic because AddCurve is called on the concrete path type, while the result
                // is kept as a pointer to the common base. The move has to come last, as the lines
                // before it still use the path.
                const auto add = [&](auto made) {
                    Marks(*made);
                    const std::vector<PointF> p = Points();
                    const std::vector<int> corners(p.size(), 1);
                    if (!p.empty())
                        made->AddCurve(p.data(), corners.data(), p.size());
                    path = std::move(made);
                };
                if (c == 'c')
                    add(std::shared_ptr<CQorCurvePath>(MakeQorCurvePath()));
                else
                    add(std::shared_ptr<CCardinalPath>(MakeCardinalPath()));
                node = path;
            } else {
                // Does not return, so a null node never gets to ChildAdd.
                Fail("an unknown tag");
            }
            into.ChildAdd(node);
        }
    }

    // The order is fixed: number, star, name. In "B*2" the 2 is left over, and the block loop then
    // refuses it as a tag.
    void Marks(CNode& node)
    {
        // isdigit is undefined for negative values, which a plain char can hold for bytes of UTF-8
        // text.
        while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == '*') {
            node.AddFlags(kDrawNodeSelected);
            ++m_at;
        }
        if (m_at < m_text.size() && m_text[m_at] == '|') {
            const std::size_t end = m_text.find('|', m_at + 1);
            if (end == std::string::npos)
                Fail("an unclosed name");
            // The name lies between the bars: for "|ab|" at 0 the end is 3 and the length 3 - 0 -
            // 1 = 2.
            node.SetName(Utf8ToUtf16(m_text.substr(m_at + 1, end - m_at - 1)));
            m_at = end + 1;
        }
    }

    std::vector<PointF> Points()
    {
        std::vector<PointF> points;
        // The bracket must follow directly. After a space it is not seen here, and the block loop
        // meets "(" as an unknown tag.
        if (m_at >= m_text.size() || m_text[m_at] != '(')
            return points;
        const std::size_t end = m_text.find(')', m_at);
        if (end == std::string::npos)
            Fail("unclosed points");
        std::string inside = m_text.substr(m_at + 1, end - m_at - 1);
        m_at = end + 1;
        // Commas and spaces count the same, so "0,0 5,5" is read as four values and paired into
        // two points.
        for (char& ch : inside)
            if (ch == ',')
                ch = ' ';
        std::size_t pos = 0;
        std::vector<float> values;
        while (pos < inside.size()) {
            while (pos < inside.size() && inside[pos] == ' ')
                ++pos;
            if (pos >= inside.size())
                break;
            std::size_t used = 0;
            // stof reports how many characters it used, which moves the position on; it throws
            // std::invalid_argument itself where no number starts.
            values.push_back(std::stof(inside.substr(pos), &used));
            pos += used;
        }
        if (values.size() % 2 != 0)
            Fail("an odd count of coordinates");
        for (std::size_t i = 0; i < values.size(); i += 2)
            points.push_back({values[i], values[i + 1]});
        return points;
    }

    void SkipSpaces()
    {
        // Skips spaces only; a tab or line break between tags is an unknown tag.
        while (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
    }
    void Expect(char c)
    {
        if (m_at >= m_text.size() || m_text[m_at] != c)
            Fail(std::string("'") + c + "' expected");
        ++m_at;
    }
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw std::invalid_argument("tree text at " + std::to_string(m_at) + ": " + what);
    }

    std::string m_text;
    std::size_t m_at = 0;
};

inline std::unique_ptr<CRoot> BuildTree(const std::string& text)
{
    return DrawTreeParser(text).Root();
}

} // namespace QorSoftware::Brushwise::TestSupport
