/*
 * Converts AMF values to the C++ types of row fields and back, and copies whole AMF trees. The
 * scalar conversions lean on the coercions of Value; toDate is the one that can end in refuse.
 * deepCopy and copyRecord share a shortcut for flat records, and anything nested goes to a Copier,
 * made afresh for each call, whose map from source node to copy keeps aliases and ends cycles.
 */
#include "roomapi/datamodel/FieldConversion.h"

#include "platform/core/Error.h"

#include <algorithm>
#include <unordered_map>

namespace roomapi::convert {

using platform::amf::Type;
using platform::amf::Value;

int toInt(const Value& v) {
    return v.toInt();
}
double toNumber(const Value& v) {
    return v.toDouble();
}
bool toBoolean(const Value& v) {
    return v.toBool();
}

// Undefined does not survive a round trip: it becomes the null text here, which fromString turns
// into AMF null.
QString toString(const Value& v) {
    if (v.isNullOrUndefined())
        return QString();
    QString s = v.toString();
    if (s.isNull()) // keep "" apart from null
        s = QString(QLatin1String(""));
    return s;
}

QDateTime toDate(const Value& v, const QString& table, const QString& field) {
    if (v.isNullOrUndefined())
        return QDateTime();
    if (!v.isDate())
        refuse(v.toString(), "Date", table, field);
    return v.toDateTime();
}

void refuse(const QString& valueText, const char* typeName, const QString& table, const QString& field) {
    // One arg() call fills all four places at once, so a %1 inside the value's own text stays as
    // it is. The value abc for field F of table T reads: cannot convert abc to Date for T.F.
    throw platform::Error(QStringLiteral("Type Coercion failed: cannot convert %1 to %2 for %3.%4")
                              .arg(valueText, QLatin1String(typeName), table, field),
                          1034, QStringLiteral("TypeError"));
}

Value fromString(const QString& v) {
    return v.isNull() ? Value::null() : Value(v);
}

Value fromDate(const QDateTime& v) {
    return v.isValid() ? Value::date(v) : Value::null();
}

namespace {

class Copier {
public:
    Value copy(const Value& v) {
        if (!v.isComplex())
            return v;
        const void* node = v.node();
        // With the list [a, a], the first a is copied and finished, and the second finds that
        // entry and gets the same copy.
        if (auto it = m_done.find(node); it != m_done.end())
            // Back edge into a container still being copied: weak, as the decoder makes it.
            return it->second.inProgress ? it->second.copy.weakened() : it->second.copy;
        switch (v.type()) {
        case Type::Object:
            return copyObject(v);
        case Type::EcmaArray:
        case Type::Array:
            return copyArray(v);
        case Type::Vector:
            return copyVector(v);
        case Type::Dictionary:
            return copyDictionary(v);
        default:
            return v;
        }
    }

private:
    struct Entry {
        Value copy;
        bool inProgress = true;
    };

    // Registers the container while it is still empty: a member that points back to it then finds
    // this entry instead of starting the same copy again without end.
    Value begin(const Value& original, Value copy) {
        m_done[original.node()] = Entry{copy, true};
        return copy;
    }
    void finish(const Value& original) { m_done[original.node()].inProgress = false; }

    Value copyObject(const Value& v) {
        if (v.isExternalizable()) {
            const Value body = v.externalBody();
            Value c = body.isUndefined() ? Value::externalizable(v.className(), v.externalData())
                                         : Value::externalizableWrapper(v.className(), copy(body));
            m_done[v.node()] = Entry{c, false};
            return c;
        }
        const QList<Value::Member> members = v.members();
        const auto traits = v.traits();
        const qsizetype sealedCount = traits ? traits->sealedNames.size() : 0;
        // The list holds one placeholder for each sealed name; the loop then writes the members by
        // name. Without traits the count is 0.
        Value c = begin(v, Value::objectWithTraits(traits, QList<Value>(sealedCount)));
        for (const auto& [name, member] : members)
            c.set(name, copy(member));
        finish(v);
        return c;
    }

    Value copyArray(const Value& v) {
        Value c = begin(v, v.isEcmaArray() ? Value::ecmaArray() : Value::array());
        if (v.isArray())
            for (const Value& e : v.elements())
                c.append(copy(e));
        for (const auto& [name, member] : v.members())
            c.set(name, copy(member));
        finish(v);
        return c;
    }

    Value copyVector(const Value& v) {
        const QList<Value> items = v.elements();
        Value c = begin(v, Value::vector(v.vectorKind(), QList<Value>(items.size()), v.isFixedVector(),
                                         v.vectorTypeName()));
        for (qsizetype i = 0; i < items.size(); ++i)
            c.setAt(i, copy(items[i]));
        finish(v);
        return c;
    }

    Value copyDictionary(const Value& v) {
        // Entries can only be given whole, so a dictionary that holds itself loses that edge.
        m_done[v.node()] = Entry{Value(), true};
        QList<Value::Entry> entries;
        // Keys go through the same map as values, so an object that is a key here and a member
        // elsewhere is still one object in the copy.
        for (const auto& [key, value] : v.dictionaryEntries())
            entries.append({copy(key), copy(value)});
        Value c = Value::dictionary(entries, v.hasWeakKeys());
        m_done[v.node()] = Entry{c, false};
        return c;
    }

    std::unordered_map<const void*, Entry> m_done;
};

} // namespace

Value deepCopy(const Value& v) {
    if (!v.isComplex())
        return v;
    if (v.isObject() && !v.isExternalizable())
        return copyRecord(v, platform::amf::MemberView(v));
    return Copier().copy(v);
}

Value copyRecord(const Value& record, const platform::amf::MemberView& members) {
    // Most records hold scalars only: copied in one pass, with no bookkeeping of nodes.
    bool nested = false;
    // The view serves only this test, which stops at the first nested member; the copying reads
    // the record. Both must describe the same object, or a nested member would go unnoticed and be
    // shared.
    for (qsizetype i = 0; i < members.size() && !nested; ++i)
        nested = members.value(i).isComplex();
    if (record.isObject() && !record.isExternalizable() && !nested)
        return record.shallowCopy(); // nothing nested to copy
    return Copier().copy(record);
}

} // namespace roomapi::convert
