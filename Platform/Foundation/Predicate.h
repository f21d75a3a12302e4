#pragma once
// Predicates over objects and dictionaries, written in a small format language:
// comparisons (= == != < <= > >=, BEGINSWITH, ENDSWITH, CONTAINS, LIKE, IN, BETWEEN)
// with [c], [d] or [cd] options, AND, OR, NOT, parentheses, TRUEPREDICATE and
// FALSEPREDICATE; %K (a key path), %@, %d and %f arguments, key paths, quoted text and
// numbers. A format outside that set raises PredicateError at the call.
#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace QorPlatform::Foundation {

class PredicateError : public ObjectError {
public:
    using ObjectError::ObjectError;
};

// Deeper nesting of parentheses and NOT is refused.
constexpr int kMaxPredicateNesting = 64;

namespace detail {
struct PredicateNode;
}

class Predicate : public Object {
    QOR_OBJECT(Predicate, Object)
public:
    Predicate() = default;
    // Every placeholder takes one argument, in order; missing or extra arguments raise.
    static std::shared_ptr<Predicate> WithFormat(std::string_view format, const ValueArray& arguments = {});
    static std::shared_ptr<Predicate> WithBlock(std::function<bool(const Value&)> block);
    static std::shared_ptr<Predicate> WithValue(bool value);

    bool Evaluate(const Value& object) const;
    ValueArray FilteredArray(const ValueArray& values) const;
    // The key paths the predicate reads (block predicates read none known).
    std::vector<std::string> KeyPaths() const;

private:
    std::shared_ptr<const detail::PredicateNode> m_root;
    std::function<bool(const Value&)> m_block;
};

} // namespace QorPlatform::Foundation
