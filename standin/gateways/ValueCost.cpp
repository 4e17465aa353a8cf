/*
 * Estimates the memory decoded values take and uses that to trim call arguments to a budget.
 * valueCost() runs a Walk, which adds up costs recursively and gives up once its limit is passed.
 * boundedArguments() measures each argument against what the earlier ones left over.
 */
#include "ValueCost.h"

#include <QSet>

namespace standin::gateways {

using amf::Value;

namespace {

constexpr qint64 kHandleBytes = 48;

struct Walk {
    explicit Walk(qint64 stop) : stopAbove(stop) {}
    qint64 stopAbove;
    qint64 total = 0;
    QSet<const void*> seen; // nodes met already: aliases and cycles count once

    bool over() const { return total > stopAbove; }

    void visit(const Value& v) {
        // Charged before the check for known nodes, so each further reference to a shared object
        // still costs a handle, though its content is counted once.
        total += kHandleBytes;
        if (over())
            return;
        switch (v.type()) {
        case amf::Type::String:
        case amf::Type::Xml:
        case amf::Type::XmlDocument:
            // QString holds two bytes per UTF-16 unit: a text of 10 units costs 48 + 20 = 68.
            total += 2 * v.toString().size();
            return;
        case amf::Type::ByteArray:
            total += v.toByteArray().size();
            return;
        default:
            break;
        }
        if (!v.isComplex())
            return;
        const void* node = v.node();
        if (!node || seen.contains(node))
            return;
        // Marked before its children are visited; otherwise an object that contains itself would
        // recurse until the limit stopped it.
        seen.insert(node);
        if (v.isObject())
            total += v.externalData().size();
        for (qsizetype i = 0, n = v.size(); i < n && !over(); ++i)
            visit(v.at(i));
        if (v.isDictionary()) {
            for (const auto& entry : v.dictionaryEntries()) {
                if (over())
                    return;
                visit(entry.first);
                visit(entry.second);
            }
        }
        if (v.hasMembers()) {
            for (const auto& [key, member] : v.members()) {
                if (over())
                    return;
                total += 2 * key.size();
                visit(member);
            }
        }
    }
};

} // namespace

// A result above stopAbove only means "more than that", since the walk broke off; it is not the
// full cost.
qint64 valueCost(const Value& value, qint64 stopAbove) {
    Walk walk(stopAbove);
    walk.visit(value);
    return walk.total;
}

QList<Value> boundedArguments(const QList<Value>& arguments, qint64 budget, bool* truncated) {
    QList<Value> out;
    out.reserve(arguments.size());
    qint64 left = budget;
    bool cut = false;
    for (const Value& a : arguments) {
        Value kept = a;
        if (a.isString() && a.toString().size() > kMaxKeptText) {
            kept = a.toString().left(kMaxKeptText);
            cut = true;
        }
        const qint64 cost = valueCost(kept, left);
        if (cost > left) {
            // The note gives the argument's type and the budget that was left, not the whole
            // budget. With 100 bytes left, a text of 40 units costs 48 + 80 = 128 and is replaced.
            kept = QStringLiteral("(%1 left out: over %2 bytes)")
                       .arg(QLatin1String(amf::typeName(a.type())))
                       .arg(left);
            cut = true;
            left -= valueCost(kept, budget);
        } else {
            left -= cost;
        }
        out.append(kept);
    }
    if (truncated)
        *truncated = cut;
    return out;
}

} // namespace standin::gateways
