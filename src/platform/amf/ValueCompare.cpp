/*
 * Deep equality for AMF values, entered through operator==. Scalars and text compare by content,
 * while complex values are walked by equal and same calling each other, sharing one set of node
 * pairs for the whole comparison. The first mismatch ends the walk with false. Order counts:
 * members and dictionary entries must match position by position.
 */
#include "platform/amf/Value.h"

#include "platform/amf/ValueNodes.h"

#include <cmath>
#include <set>

namespace platform::amf {

using namespace detail;

namespace {

struct Comparer {
    // Pairs already under comparison are assumed equal, so cyclic and shared graphs terminate.
    std::set<std::pair<const Node*, const Node*>> assumed;

    bool same(const std::vector<Value>& a, const std::vector<Value>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!equal(a[i], b[i]))
                return false;
        return true;
    }

    // Works on the insertion order of the members, so {x: 1, y: 2} and {y: 2, x: 1} are unequal.
    bool same(const Members& a, const Members& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.items().size(); ++i) {
            const auto& x = a.items()[i];
            const auto& y = b.items()[i];
            if (x.first != y.first || !equal(x.second, y.second))
                return false;
        }
        return true;
    }

    bool equal(const Value& a, const Value& b) {
        // No conversion between types takes place: Int 1 differs from Double 1.0, and an ECMA
        // array differs from an Array with the same members.
        if (a.type() != b.type())
            return false;
        switch (a.type()) {
        case Type::Undefined:
        case Type::Null:
            return true;
        case Type::Bool:
            return a.toBool() == b.toBool();
        case Type::Int:
            return a.toInt64() == b.toInt64();
        case Type::Double: {
            const double x = a.toDouble(), y = b.toDouble();
            // NaN is unequal to itself under ==, so two NaNs are matched explicitly; 0.0 and -0.0
            // still count as equal.
            return x == y || (std::isnan(x) && std::isnan(y));
        }
        case Type::Date: {
            const double x = a.dateValue(), y = b.dateValue();
            return x == y || (std::isnan(x) && std::isnan(y));
        }
        case Type::String:
        case Type::Xml:
        case Type::XmlDocument:
            return a.toString() == b.toString();
        case Type::ByteArray:
            return a.toByteArray() == b.toByteArray();
        default:
            break;
        }
        const Node* na = a.node();
        const Node* nb = b.node();
        // Covers one node shared by both sides as well as two values without a node.
        if (na == nb)
            return true;
        if (!na || !nb)
            return false;
        // Has to happen before the children are visited. With a = [a] and b = [b], comparing the
        // elements meets the pair (a, b) again and returns true here instead of recursing without
        // end. Finished pairs can stay in the set, because an unequal pair has already made the
        // whole result false.
        if (!assumed.insert({na, nb}).second)
            return true;
        switch (a.type()) {
        case Type::Object: {
            auto x = a.objectNode(), y = b.objectNode();
            // A wrapper's raw body bytes depend on the tables of the stream it came from; its decoded
            // body is what counts.
            const bool bodies = !x->body().isUndefined() || !y->body().isUndefined();
            return *x->traits == *y->traits &&
                   (bodies ? equal(x->body(), y->body()) : x->external() == y->external()) &&
                   same(x->sealed, y->sealed) && same(x->dynamic, y->dynamic);
        }
        case Type::EcmaArray:
        case Type::Array: {
            auto x = a.arrayNode(), y = b.arrayNode();
            return same(x->dense, y->dense) && same(x->assoc, y->assoc);
        }
        case Type::Vector: {
            auto x = a.vectorNode(), y = b.vectorNode();
            return x->kind == y->kind && x->fixed == y->fixed && x->typeName == y->typeName &&
                   same(x->items, y->items);
        }
        case Type::Dictionary: {
            auto x = a.dictionaryNode(), y = b.dictionaryNode();
            if (x->weakKeys != y->weakKeys || x->entries.size() != y->entries.size())
                return false;
            for (size_t i = 0; i < x->entries.size(); ++i)
                if (!equal(x->entries[i].first, y->entries[i].first) ||
                    !equal(x->entries[i].second, y->entries[i].second))
                    return false;
            return true;
        }
        default:
            return false;
        }
    }
};

} // namespace

bool Value::operator==(const Value& other) const {
    // A new Comparer for each call, since assumed pairs hold only within one comparison.
    Comparer c;
    return c.equal(*this, other);
}

} // namespace platform::amf
