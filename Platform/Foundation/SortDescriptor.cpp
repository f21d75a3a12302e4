/*
 * Orders mixed values and sorts arrays by a list of descriptors, each with a key path, a
 * comparison and a direction. A key path is resolved to a value, values are ranked by kind, and
 * only values of equal rank are compared by content. SortArray resolves the keys up front, sorts
 * indices against them and then moves the elements into place.
 */
#include "Platform/Foundation/SortDescriptor.h"

#include "Platform/Foundation/Object.h"
#include "Platform/Foundation/TextComparison.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace QorPlatform::Foundation {

namespace {

// Rank of a kind in the order of mixed values.
int KindRank(const Value& v)
{
    // Ascending order is nil, numbers, strings, dates, other kinds, NaN. NaN needs a rank of its
    // own: compared by content it would equal every number, and the sort would lose the consistent
    // ordering it relies on.
    if (v.IsNil())
        return 0;
    if (v.IsNumber())
        return std::isnan(v.AsDouble()) ? 5 : 1;
    switch (v.GetKind()) {
    case Value::Kind::String: return 2;
    case Value::Kind::Date: return 3;
    default: return 4;
    }
}

int Sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

} // namespace

int CompareValues(const Value& a, const Value& b, SortComparison comparison)
{
    const int ra = KindRank(a), rb = KindRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 1: {
        const Value::Kind ka = a.GetKind(), kb = b.GetKind();
        const bool integral = (ka == Value::Kind::Integer || ka == Value::Kind::Bool) &&
                              (kb == Value::Kind::Integer || kb == Value::Kind::Bool);
        // Compared as integers because doubles lose precision above 2^53: 9007199254740992 and
        // 9007199254740993 would come out equal.
        if (integral) {
            const int64_t x = a.AsInteger(), y = b.AsInteger();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        return Sign(a.AsDouble() - b.AsDouble());
    }
    case 2: {
        const std::string& x = *a.String();
        const std::string& y = *b.String();
        switch (comparison) {
        case SortComparison::Compare: return Sign(double(x.compare(y)));
        case SortComparison::CaseInsensitive: {
            const std::u32string fx = FoldedText(x, true, false), fy = FoldedText(y, true, false);
            return Sign(double(fx.compare(fy)));
        }
        case SortComparison::LocalizedStandard: return CompareLocalizedStandard(x, y);
        }
        return 0;
    }
    case 3: return Sign(a.Get<Date>()->secondsSince1970 - b.Get<Date>()->secondsSince1970);
    default: return 0; // nil, NaN and others of one rank are equivalent
    }
}

Value ValueAtKeyPath(const Value& element, std::string_view keyPath)
{
    if (keyPath.empty() || keyPath == "self" || keyPath == "SELF")
        return element;
    // An object resolves the whole remaining path itself; only dictionaries are walked here, one
    // step at a time.
    if (auto object = element.AsObject())
        return object->ValueForKeyPath(keyPath);
    const std::size_t dot = keyPath.find('.');
    // For "a.b" the head is "a" and the recursion gets "b"; without a dot the head is the whole
    // path. A missing key, or a step into something that is neither object nor dictionary, gives
    // an empty Value.
    const std::string head(keyPath.substr(0, dot));
    if (const ValueDictionary* d = element.Dictionary()) {
        auto it = d->find(head);
        if (it == d->end())
            return {};
        return dot == std::string_view::npos ? it->second : ValueAtKeyPath(it->second, keyPath.substr(dot + 1));
    }
    return {};
}

Value SortDescriptor::KeyValue(const Value& element) const { return ValueAtKeyPath(element, keyPath); }

int SortDescriptor::Compare(const Value& a, const Value& b) const
{
    const int r = CompareValues(KeyValue(a), KeyValue(b), comparison);
    // Descending reverses the kind ranks too, so nil comes last and NaN first.
    return ascending ? r : -r;
}

void SortArray(ValueArray& values, const std::vector<SortDescriptor>& descriptors)
{
    if (descriptors.empty() || values.size() < 2)
        return;
    // The keys are read once per element, not once per comparison.
    // Case-insensitive text is folded once here and then compared as it is.
    std::vector<SortComparison> comparisons;
    // Folded keys need only a plain comparison. UTF-8 bytes sort in code point order, so this
    // agrees with the char32_t comparison in CompareValues.
    for (const SortDescriptor& d : descriptors)
        comparisons.push_back(d.comparison == SortComparison::CaseInsensitive ? SortComparison::Compare : d.comparison);
    std::vector<std::vector<Value>> keys(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        keys[i].reserve(descriptors.size());
        for (const SortDescriptor& d : descriptors) {
            Value key = d.KeyValue(values[i]);
            if (d.comparison == SortComparison::CaseInsensitive && key.String())
                key = Value(FoldedUtf8(*key.String(), true, false));
            keys[i].push_back(std::move(key));
        }
    }
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorting indices keeps keys and values matched: keys 3, 1, 2 give the order 1, 2, 0. A later
    // descriptor decides only when the earlier ones tie, and elements equal under all of them keep
    // their original order, also when descending, since only the sign of r is flipped.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        for (std::size_t k = 0; k < descriptors.size(); ++k) {
            int r = CompareValues(keys[x][k], keys[y][k], comparisons[k]);
            if (!descriptors[k].ascending)
                r = -r;
            if (r != 0)
                return r < 0;
        }
        return false;
    });
    ValueArray sorted;
    sorted.reserve(values.size());
    // Each index occurs once in the order, so no element is moved from twice.
    for (std::size_t i : order)
        sorted.push_back(std::move(values[i]));
    values = std::move(sorted);
}

} // namespace QorPlatform::Foundation
