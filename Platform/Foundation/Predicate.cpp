/*
 * Turns a predicate format string into a tree of nodes and tests values against it. The text is
 * cut into tokens, a recursive descent parser builds the tree while taking placeholder arguments
 * from left to right, and evaluation walks the finished tree without changing it. Syntax and
 * argument errors throw PredicateError during parsing, with a byte offset into the format. A
 * comparison resolves both operands against the tested value first and then applies its operator;
 * operands that do not fit the operator mostly give false instead of an error. A predicate can
 * also wrap a block, which then takes the place of the tree.
 */
#include "Platform/Foundation/Predicate.h"

#include "Platform/Foundation/SortDescriptor.h"
#include "Platform/Foundation/TextComparison.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace QorPlatform::Foundation {

namespace detail {

// NOT IN has no entry here: the parser builds an In comparison under a Not node, while "!=" has
// its own NotEqual.
enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, BeginsWith, EndsWith, Contains, Like, In, Between };

// One operand. `kind` decides which field counts: keyPath for KeyPath, constant for Constant,
// items for Aggregate, and none for Self. A default Expression is the constant nil.
struct Expression {
    enum class Kind { KeyPath, Constant, Self, Aggregate } kind = Kind::Constant;
    std::string keyPath;
    Value constant;
    std::vector<Expression> items;
};

// And, Or and Not use only `children`; Comparison uses only the operands, operator and flags. A
// Not node must have exactly one child, because evaluation reads children[0] unchecked.
struct PredicateNode {
    enum class Type { True, False, And, Or, Not, Comparison } type = Type::True;
    std::vector<std::shared_ptr<const PredicateNode>> children;
    Expression lhs, rhs;
    Op op = Op::Equal;
    bool caseInsensitive = false, diacriticInsensitive = false;
    // A constant text on the right, folded once at parse time.
    bool rhsFolded = false;
    // Valid only while rhsFolded is set, and made with this node's own two flags. Changing a flag
    // afterwards would leave it out of step with the left side, which is folded at each
    // evaluation.
    std::u32string foldedRhs;
};

} // namespace detail

namespace {

using detail::Expression;
using detail::Op;
using detail::PredicateNode;
using NodePtr = std::shared_ptr<const PredicateNode>;

// `text` holds the unescaped content of a quoted text, the spelling of a word or symbol, the
// letter of a placeholder, or the inside of an option bracket. `number` is set for Number only,
// and `at` is the byte offset used in error messages.
struct Token {
    enum class Kind { Word, Text, Number, Symbol, Placeholder, Options, End } kind = Kind::End;
    std::string text;
    Value number;
    std::size_t at = 0;
};

[[noreturn]] void Fail(const std::string& what, std::size_t at)
{
    throw PredicateError("predicate format: " + what + " at offset " + std::to_string(at));
}

// The casts matter: the <cctype> functions are undefined for negative char values, which bytes of
// non-ASCII text can be.
bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '$' || c == '#'; }
// A dot may continue a word but not start one, so "model.width" arrives as a single Word and
// becomes one key path.
bool IsWordChar(char c) { return IsWordStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '.'; }

// Splits the whole format before parsing starts. Quoted text is consumed in one go, so a '%@'
// inside quotes stays literal and takes no argument. The result ends with an End token even for an
// empty format.
std::vector<Token> Tokenize(std::string_view s)
{
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token t;
        t.at = i;
        if (c == '\'' || c == '"') {
            t.kind = Token::Kind::Text;
            std::size_t j = i + 1;
            for (;; ++j) {
                if (j >= s.size())
                    Fail("unterminated quoted text", i);
                if (s[j] == c)
                    break;
                // The character after a backslash is taken here, so an escaped quote does not end
                // the text. \n and \t become control characters; any other escaped character
                // stands for itself.
                if (s[j] == '\\') {
                    if (++j >= s.size())
                        Fail("unterminated quoted text", i);
                    const char e = s[j];
                    t.text.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
                } else {
                    t.text.push_back(s[j]);
                }
            }
            i = j + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '-' && i + 1 < s.size() && (std::isdigit(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '.'))) {
            // A sign is accepted inside a number only straight after e or E: "1e-5" is one token,
            // while "1-5" gives the two numbers 1 and -5.
            std::size_t j = i + 1;
            bool real = false;
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.' || s[j] == 'e' || s[j] == 'E' ||
                                    ((s[j] == '-' || s[j] == '+') && (s[j - 1] == 'e' || s[j - 1] == 'E')))) {
                // Anything but a digit makes the number a double: "3" stays an integer, "3.0" and
                // "3e2" do not. A leading minus is not looked at, so "-3" is an integer too.
                real |= !std::isdigit(static_cast<unsigned char>(s[j]));
                ++j;
            }
            const std::string_view digits = s.substr(i, j - i);
            t.kind = Token::Kind::Number;
            if (real) {
                double d = 0;
                auto r = std::from_chars(digits.data(), digits.data() + digits.size(), d);
                // The loop above accepts loose shapes, so the end pointer must be checked as well:
                // "1.2.3" parses as 1.2 and stops early, which is rejected here.
                if (r.ec != std::errc() || r.ptr != digits.data() + digits.size())
                    Fail("bad number", i);
                t.number = Value(d);
            } else {
                long long n = 0;
                auto r = std::from_chars(digits.data(), digits.data() + digits.size(), n);
                // An integer too large for long long is reported as out of range by from_chars and
                // fails here instead of wrapping or turning into a double.
                if (r.ec != std::errc() || r.ptr != digits.data() + digits.size())
                    Fail("bad number", i);
                t.number = Value(n);
            }
            i = j;
        } else if (IsWordStart(c)) {
            std::size_t j = i;
            while (j < s.size() && IsWordChar(s[j]))
                ++j;
            t.kind = Token::Kind::Word;
            t.text = std::string(s.substr(i, j - i));
            i = j;
        } else if (c == '%') {
            if (i + 1 >= s.size() || std::string_view("K@dfi").find(s[i + 1]) == std::string_view::npos)
                Fail("unknown placeholder", i);
            t.kind = Token::Kind::Placeholder;
            t.text = std::string(1, s[i + 1]);
            i += 2;
        } else if (c == '[') {
            // The bracket content is kept raw up to the first ']'; ParsePrimary checks the
            // letters.
            const std::size_t close = s.find(']', i);
            if (close == std::string_view::npos)
                Fail("unbalanced '['", i);
            t.kind = Token::Kind::Options;
            t.text = std::string(s.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // The first match wins, so two-character symbols must stay ahead of their
            // one-character beginnings. With "<" listed first, "<=" would be read as "<" followed
            // by "=".
            static const char* const kSymbols[] = {"==", "!=", "<>", "<=", "=<", ">=", "=>", "&&", "||",
                                                   "=",  "<",  ">",  "!",  "(",  ")",  "{",  "}",  ","};
            bool found = false;
            for (const char* sym : kSymbols) {
                const std::string_view v(sym);
                if (s.substr(i, v.size()) == v) {
                    t.kind = Token::Kind::Symbol;
                    t.text = sym;
                    i += v.size();
                    found = true;
                    break;
                }
            }
            if (!found)
                Fail(std::string("unknown character '") + c + "'", i);
        }
        out.push_back(std::move(t));
    }
    // Peek() and Next() rely on this last token: the list is never empty, and the parser meets End
    // before it runs out of tokens.
    Token end;
    end.at = s.size();
    out.push_back(end);
    return out;
}

// Takes a copy, so keywords match in any case while the token keeps its spelling, which a key path
// needs.
std::string Upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// One method per precedence level: OR binds loosest, then AND, then NOT, then a single comparison
// or parenthesised group. "NOT a = 1 AND b = 2" therefore becomes And(Not(a = 1), b = 2). The
// arguments are held by reference and must outlive the parser; the nodes receive copies.
class Parser {
public:
    Parser(std::vector<Token> tokens, const ValueArray& arguments) : m_tokens(std::move(tokens)), m_arguments(arguments) {}

    // The whole format and all arguments must be used up. Tokens left after a complete predicate,
    // as in "a = 1 b", are an error, and so is a surplus argument.
    NodePtr Parse()
    {
        NodePtr root = ParseOr(0);
        if (Peek().kind != Token::Kind::End)
            Fail("unexpected '" + Peek().text + "'", Peek().at);
        if (m_nextArgument != m_arguments.size())
            Fail("more arguments than placeholders", Peek().at);
        return root;
    }

private:
    const Token& Peek() const { return m_tokens[m_position]; }
    // Moves on even from the End token, after which Peek() would read past the list. Code that may
    // consume End must therefore throw on it, as ParseOperator and ParseExpression do.
    Token Next() { return m_tokens[std::min(m_position++, m_tokens.size() - 1)]; }
    bool IsWord(const char* keyword) const { return Peek().kind == Token::Kind::Word && Upper(Peek().text) == keyword; }
    bool IsSymbol(const char* sym) const { return Peek().kind == Token::Kind::Symbol && Peek().text == sym; }

    // Parentheses, NOT and braces each add one level, which bounds the recursion of the parser and
    // of the later tree walks. Chains of AND or OR add none, since they are gathered in a loop
    // into one flat node.
    static void CheckDepth(int depth, std::size_t at)
    {
        if (depth > kMaxPredicateNesting)
            Fail("nesting deeper than " + std::to_string(kMaxPredicateNesting), at);
    }

    NodePtr Compound(PredicateNode::Type type, std::vector<NodePtr> children)
    {
        auto n = std::make_shared<PredicateNode>();
        n->type = type;
        n->children = std::move(children);
        return n;
    }

    NodePtr ParseOr(int depth)
    {
        std::vector<NodePtr> parts{ParseAnd(depth)};
        while (IsWord("OR") || IsSymbol("||")) {
            Next();
            parts.push_back(ParseAnd(depth));
        }
        // A lone part is passed up unwrapped, so "a = 1" yields just its comparison node with no
        // Or or And around it.
        return parts.size() == 1 ? parts[0] : Compound(PredicateNode::Type::Or, std::move(parts));
    }

    NodePtr ParseAnd(int depth)
    {
        std::vector<NodePtr> parts{ParseNot(depth)};
        while (IsWord("AND") || IsSymbol("&&")) {
            Next();
            parts.push_back(ParseNot(depth));
        }
        return parts.size() == 1 ? parts[0] : Compound(PredicateNode::Type::And, std::move(parts));
    }

    NodePtr ParseNot(int depth)
    {
        if (IsWord("NOT") || IsSymbol("!")) {
            // Next() consumes the NOT here, before the recursive call looks at the following
            // token. Recursing into ParseNot rather than ParsePrimary is what permits "NOT NOT a =
            // 1".
            CheckDepth(depth + 1, Next().at);
            return Compound(PredicateNode::Type::Not, {ParseNot(depth + 1)});
        }
        return ParsePrimary(depth);
    }

    NodePtr ParsePrimary(int depth)
    {
        // A parenthesis opens a nested predicate, not a grouped value: ParseExpression rejects
        // "(".
        if (IsSymbol("(")) {
            const std::size_t at = Next().at;
            CheckDepth(depth + 1, at);
            NodePtr inner = ParseOr(depth + 1);
            if (!IsSymbol(")"))
                Fail("unbalanced '('", at);
            Next();
            return inner;
        }
        if (IsWord("TRUEPREDICATE")) {
            Next();
            return Compound(PredicateNode::Type::True, {});
        }
        if (IsWord("FALSEPREDICATE")) {
            Next();
            return Compound(PredicateNode::Type::False, {});
        }
        auto n = std::make_shared<PredicateNode>();
        n->type = PredicateNode::Type::Comparison;
        n->lhs = ParseExpression(depth);
        bool negate = false;
        n->op = ParseOperator(negate);
        // Options stand between the operator and the right operand, as in "name CONTAINS[cd] 'x'".
        // They have to be read before the right side is folded below, because folding uses both
        // flags.
        if (Peek().kind == Token::Kind::Options) {
            const Token t = Next();
            if (t.text.empty())
                Fail("empty options", t.at);
            for (char c : t.text) {
                if (c == 'c')
                    n->caseInsensitive = true;
                else if (c == 'd')
                    n->diacriticInsensitive = true;
                else
                    Fail("unknown option '" + std::string(1, c) + "'", t.at);
            }
        }
        n->rhs = ParseExpression(depth);
        // Only a constant text can be folded ahead, which includes one supplied through %@. A key
        // path may answer something else for each object, and texts inside an aggregate are folded
        // when they are compared.
        if (n->rhs.kind == Expression::Kind::Constant && n->rhs.constant.String()) {
            n->rhsFolded = true;
            n->foldedRhs = FoldedText(*n->rhs.constant.String(), n->caseInsensitive, n->diacriticInsensitive);
        }
        // Wrapping comes last, so the negation covers the complete comparison, options included.
        if (negate)
            return Compound(PredicateNode::Type::Not, {n});
        return n;
    }

    // Consumes the operator and sets `negate` only for "NOT IN", where the recursive call then
    // reads the IN. A NOT before any other word is an unknown operator; "NOT a LIKE b" is handled
    // by ParseNot instead.
    Op ParseOperator(bool& negate)
    {
        const Token t = Next();
        if (t.kind == Token::Kind::Symbol) {
            if (t.text == "=" || t.text == "==")
                return Op::Equal;
            if (t.text == "!=" || t.text == "<>")
                return Op::NotEqual;
            if (t.text == "<")
                return Op::Less;
            if (t.text == "<=" || t.text == "=<")
                return Op::LessEqual;
            if (t.text == ">")
                return Op::Greater;
            if (t.text == ">=" || t.text == "=>")
                return Op::GreaterEqual;
        } else if (t.kind == Token::Kind::Word) {
            const std::string w = Upper(t.text);
            if (w == "BEGINSWITH")
                return Op::BeginsWith;
            if (w == "ENDSWITH")
                return Op::EndsWith;
            if (w == "CONTAINS")
                return Op::Contains;
            if (w == "LIKE")
                return Op::Like;
            if (w == "IN")
                return Op::In;
            if (w == "BETWEEN")
                return Op::Between;
            if (w == "NOT" && !negate && IsWord("IN")) { // "a NOT IN b"
                negate = true;
                return ParseOperator(negate);
            }
        } else if (t.kind == Token::Kind::End) {
            Fail("missing operator", t.at);
        }
        Fail("unknown operator '" + t.text + "'", t.at);
    }

    // Arguments are handed out in the order the placeholders appear, which holds because operands
    // are parsed strictly from left to right.
    Value TakeArgument(std::size_t at)
    {
        if (m_nextArgument >= m_arguments.size())
            Fail("placeholder without an argument", at);
        return m_arguments[m_nextArgument++];
    }

    Expression ParseExpression(int depth)
    {
        const Token t = Next();
        Expression e;
        switch (t.kind) {
        case Token::Kind::Text: e.constant = Value(t.text); return e;
        case Token::Kind::Number: e.constant = t.number; return e;
        case Token::Kind::Placeholder: {
            Value arg = TakeArgument(t.at);
            // %K puts the argument in as a key path, while %@ keeps it as a constant of whatever
            // kind it is, so an array passed through %@ can serve as the right side of IN. %d, %i
            // and %f convert the argument first.
            if (t.text == "K") {
                if (!arg.String() || arg.String()->empty())
                    Fail("%K needs a key path", t.at);
                e.kind = Expression::Kind::KeyPath;
                e.keyPath = *arg.String();
            } else if (t.text == "d" || t.text == "i") {
                e.constant = Value(static_cast<long long>(arg.AsInteger()));
            } else if (t.text == "f") {
                e.constant = Value(arg.AsDouble());
            } else {
                e.constant = std::move(arg);
            }
            return e;
        }
        case Token::Kind::Word: {
            const std::string w = Upper(t.text);
            if (w == "YES" || w == "TRUE")
                e.constant = Value(true);
            else if (w == "NO" || w == "FALSE")
                e.constant = Value(false);
            else if (w == "NIL" || w == "NULL")
                e.constant = Value();
            else if (w == "SELF")
                e.kind = Expression::Kind::Self;
            else if (w == "AND" || w == "OR" || w == "NOT" || w == "IN" || w == "LIKE" || w == "CONTAINS" || w == "BETWEEN" ||
                     w == "BEGINSWITH" || w == "ENDSWITH" || w == "TRUEPREDICATE" || w == "FALSEPREDICATE")
                Fail("keyword '" + t.text + "' where a value belongs", t.at);
            else {
                e.kind = Expression::Kind::KeyPath;
                e.keyPath = t.text;
            }
            return e;
        }
        case Token::Kind::Symbol:
            if (t.text == "{") {
                CheckDepth(depth + 1, t.at);
                e.kind = Expression::Kind::Aggregate;
                // "{}" is a valid empty aggregate: IN finds nothing in it and BETWEEN answers
                // false.
                if (IsSymbol("}")) {
                    Next();
                    return e;
                }
                for (;;) {
                    // Items are full expressions, so key paths, placeholders and nested braces may
                    // be mixed. After a comma another item must follow; "{1,}" fails on the
                    // closing brace.
                    e.items.push_back(ParseExpression(depth + 1));
                    if (IsSymbol(",")) {
                        Next();
                        continue;
                    }
                    if (!IsSymbol("}"))
                        Fail("unbalanced '{'", t.at);
                    Next();
                    return e;
                }
            }
            break;
        case Token::Kind::End: Fail("missing value", t.at);
        default: break;
        }
        Fail("unexpected '" + t.text + "'", t.at);
    }

    std::vector<Token> m_tokens;
    const ValueArray& m_arguments;
    std::size_t m_position = 0, m_nextArgument = 0;
};

// Resolves an operand for one tested value. An aggregate is rebuilt on every call because its
// items may be key paths; {low, 10} can differ from object to object.
Value EvaluateExpression(const Expression& e, const Value& object)
{
    switch (e.kind) {
    case Expression::Kind::KeyPath: return ValueAtKeyPath(object, e.keyPath);
    case Expression::Kind::Self: return object;
    case Expression::Kind::Aggregate: {
        ValueArray items;
        items.reserve(e.items.size());
        for (const Expression& item : e.items)
            items.push_back(EvaluateExpression(item, object));
        return Value(std::move(items));
    }
    case Expression::Kind::Constant: break;
    }
    return e.constant;
}

// `*` any run, `?` one character. Greedy with one resume point: linear in practice,
// never exponential.
bool Like(const std::u32string& text, const std::u32string& pattern)
{
    // `star` remembers the last '*' and `resume` where its run currently ends. With text "abcb"
    // and pattern "a*b", the first b matches but leaves "cb" over, so the run grows to "b", then
    // to "bc", and the final b completes the match.
    std::size_t t = 0, p = 0, star = std::u32string::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = t;
        } else if (star != std::u32string::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up, so leftover stars match an empty run. Any other leftover character, '?'
    // included, makes the match fail: the pattern has to cover the whole text.
    while (p < pattern.size() && pattern[p] == U'*')
        ++p;
    return p == pattern.size();
}

// Compares values under one comparison's options: `c` ignores case and `d` ignores diacritics.
// Both affect texts only.
struct Comparer {
    bool c, d;
    std::u32string Fold(const std::string& s) const { return FoldedText(s, c, d); }

    // Negative, zero, positive, or 2 when the values do not order.
    int Order(const Value& a, const Value& b) const
    {
        if (a.IsNumber() && b.IsNumber()) {
            const double x = a.AsDouble(), y = b.AsDouble();
            // NaN does not order against anything. Without this test both comparisons below would
            // be false and NaN would count as equal to every number.
            if (std::isnan(x) || std::isnan(y))
                return 2;
            return x < y ? -1 : x > y ? 1 : 0;
        }
        if (a.String() && b.String()) {
            // The result is reduced to its sign because callers test for exactly -1 and 1, while
            // compare() may return any negative or positive number.
            const int r = Fold(*a.String()).compare(Fold(*b.String()));
            return r < 0 ? -1 : r > 0 ? 1 : 0;
        }
        if (a.Get<Date>() && b.Get<Date>())
            return CompareValues(a, b);
        return 2;
    }

    // Numbers and texts go through Order(), so numbers compare by value and texts follow the
    // options. Other pairs, including mixed kinds, use Value's own equality.
    bool Equal(const Value& a, const Value& b) const
    {
        if ((a.IsNumber() && b.IsNumber()) || (a.String() && b.String()))
            return Order(a, b) == 0;
        return a == b;
    }

    // Arrays are searched by element and dictionaries by value, not by key. When both sides are
    // texts it is a substring test: 'b' IN 'abc' is true.
    bool Member(const Value& element, const Value& collection) const
    {
        if (const ValueArray* items = collection.Array())
            return std::any_of(items->begin(), items->end(), [&](const Value& v) { return Equal(element, v); });
        if (const ValueDictionary* dict = collection.Dictionary())
            return std::any_of(dict->begin(), dict->end(), [&](const auto& kv) { return Equal(element, kv.second); });
        if (collection.String() && element.String())
            return Fold(*collection.String()).find(Fold(*element.String())) != std::u32string::npos;
        return false;
    }
};

bool EvaluateComparison(const PredicateNode& n, const Value& object)
{
    const Value a = EvaluateExpression(n.lhs, object), b = EvaluateExpression(n.rhs, object);
    const Comparer cmp{n.caseInsensitive, n.diacriticInsensitive};
    const bool texts = a.String() && b.String();
    // Call it only when `b` is a text, since the fallback dereferences b.String(). The stored fold
    // was made with the same flags as `cmp`, so both branches give the same text.
    const auto foldB = [&] { return n.rhsFolded ? n.foldedRhs : cmp.Fold(*b.String()); };
    switch (n.op) {
    case Op::Equal: return cmp.Equal(a, b);
    case Op::NotEqual: return !cmp.Equal(a, b);
    case Op::Less: return cmp.Order(a, b) == -1;
    // The result codes are compared exactly because 2 means "no order". A test such as r >= 0 in
    // GreaterEqual would accept values that cannot be compared.
    case Op::LessEqual: { const int r = cmp.Order(a, b); return r == -1 || r == 0; }
    case Op::Greater: return cmp.Order(a, b) == 1;
    case Op::GreaterEqual: { const int r = cmp.Order(a, b); return r == 1 || r == 0; }
    case Op::BeginsWith:
        if (texts) {
            const std::u32string x = cmp.Fold(*a.String()), y = foldB();
            return x.compare(0, y.size(), y) == 0 && x.size() >= y.size();
        }
        return false;
    case Op::EndsWith:
        if (texts) {
            const std::u32string x = cmp.Fold(*a.String()), y = foldB();
            // The size test must come first: with a longer suffix the subtraction would wrap, and
            // compare() would throw for the position.
            return x.size() >= y.size() && x.compare(x.size() - y.size(), y.size(), y) == 0;
        }
        return false;
    case Op::Contains:
        if (texts)
            return cmp.Fold(*a.String()).find(foldB()) != std::u32string::npos;
        // The operands swap places, as the collection is on the left for CONTAINS and on the right
        // for IN.
        return (a.Array() || a.Dictionary()) && cmp.Member(b, a);
    case Op::Like: return texts && Like(cmp.Fold(*a.String()), foldB());
    case Op::In: return cmp.Member(a, b);
    case Op::Between: {
        const ValueArray* bounds = b.Array();
        if (!bounds || bounds->size() != 2)
            return false;
        // Both bounds are inclusive: 5 BETWEEN {1, 5} gives lo = 1 and hi = 0, which is true. The
        // bounds are not sorted, so 3 BETWEEN {5, 1} gives lo = -1 and is false. A bound that does
        // not order with the value gives 2 and also fails.
        const int lo = cmp.Order(a, (*bounds)[0]), hi = cmp.Order(a, (*bounds)[1]);
        return (lo == 0 || lo == 1) && (hi == 0 || hi == -1);
    }
    }
    return false;
}

bool EvaluateNode(const PredicateNode& n, const Value& object)
{
    switch (n.type) {
    case PredicateNode::Type::True: return true;
    case PredicateNode::Type::False: return false;
    case PredicateNode::Type::And:
        // Evaluation stops at the first false child here, and at the first true one for Or, so the
        // key paths of later children are not read.
        return std::all_of(n.children.begin(), n.children.end(), [&](const NodePtr& c) { return EvaluateNode(*c, object); });
    case PredicateNode::Type::Or:
        return std::any_of(n.children.begin(), n.children.end(), [&](const NodePtr& c) { return EvaluateNode(*c, object); });
    case PredicateNode::Type::Not: return !EvaluateNode(*n.children[0], object);
    case PredicateNode::Type::Comparison: return EvaluateComparison(n, object);
    }
    return false;
}

// Adds each path once, in order of first appearance, looking inside aggregates too. A bare SELF
// adds nothing.
void CollectKeyPaths(const Expression& e, std::vector<std::string>& out)
{
    if (e.kind == Expression::Kind::KeyPath && std::find(out.begin(), out.end(), e.keyPath) == out.end())
        out.push_back(e.keyPath);
    for (const Expression& item : e.items)
        CollectKeyPaths(item, out);
}

void CollectKeyPaths(const PredicateNode& n, std::vector<std::string>& out)
{
    if (n.type == PredicateNode::Type::Comparison) {
        CollectKeyPaths(n.lhs, out);
        CollectKeyPaths(n.rhs, out);
    }
    for (const NodePtr& c : n.children)
        CollectKeyPaths(*c, out);
}

} // namespace

// The parser lives only for this statement, so holding `arguments` by reference is enough. An
// empty or blank format throws, since a value is expected first.
std::shared_ptr<Predicate> Predicate::WithFormat(std::string_view format, const ValueArray& arguments)
{
    auto p = std::make_shared<Predicate>();
    p->m_root = Parser(Tokenize(format), arguments).Parse();
    return p;
}

// With an empty function the predicate has neither block nor tree, and Evaluate() answers true for
// everything.
std::shared_ptr<Predicate> Predicate::WithBlock(std::function<bool(const Value&)> block)
{
    auto p = std::make_shared<Predicate>();
    p->m_block = std::move(block);
    return p;
}

std::shared_ptr<Predicate> Predicate::WithValue(bool value)
{
    auto p = std::make_shared<Predicate>();
    auto n = std::make_shared<PredicateNode>();
    n->type = value ? PredicateNode::Type::True : PredicateNode::Type::False;
    p->m_root = n;
    return p;
}

// A block takes precedence over the tree, and a predicate with neither accepts every value.
bool Predicate::Evaluate(const Value& object) const
{
    if (m_block)
        return m_block(object);
    return !m_root || EvaluateNode(*m_root, object);
}

// Keeps the order and the duplicates of the input.
ValueArray Predicate::FilteredArray(const ValueArray& values) const
{
    ValueArray out;
    for (const Value& v : values)
        if (Evaluate(v))
            out.push_back(v);
    return out;
}

// Block predicates answer an empty list, because what a block reads cannot be known from here.
std::vector<std::string> Predicate::KeyPaths() const
{
    std::vector<std::string> out;
    if (m_root)
        CollectKeyPaths(*m_root, out);
    return out;
}

} // namespace QorPlatform::Foundation
