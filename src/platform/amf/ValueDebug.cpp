/*
 * Renders AMF values as one-line text for logs and diagnostics, and names the value types. The
 * work takes two passes over the graph: count first records how often each node is reached, then
 * print writes the text and uses those counts to decide which nodes need a label. Both passes
 * share the state of one DebugPrinter, so print gives correct labels only after count has run on
 * the same root. The stream operators are thin wrappers around toDebugString.
 */
#include "platform/amf/Value.h"

#include "platform/amf/ValueNodes.h"
#include "platform/amf/ValueText.h"

#include <QDebug>
#include <cmath>
#include <ostream>
#include <set>
#include <unordered_map>

namespace platform::amf {

using namespace detail;

namespace {

QString quoted(const QString& s) {
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

// Shows at most the first 32 bytes as space-separated hex pairs; a 33-byte array gives 32 pairs
// and then " ...". Callers print the full size next to it.
QString hexPreview(const QByteArray& b) {
    constexpr qsizetype kMax = 32;
    QString out = QString::fromLatin1(b.left(kMax).toHex(' '));
    if (b.size() > kMax)
        out += QLatin1String(" ...");
    return out;
}

// Shared and cyclic nodes are written in the style of Lisp reader labels: the first occurrence is
// #1=..., later ones are #1#. An array whose only element is itself prints as #1=[#1#].
struct DebugPrinter {
    std::unordered_map<const Node*, int> seen;   // how often each node is reached
    std::unordered_map<const Node*, int> labels; // nodes reached more than once -> label
    std::set<const Node*> printed;
    int nextLabel = 1;

    // Calls f for the direct children only; count supplies the recursion. A node kind or field
    // that print descends into has to be visited here too, or its repeats go uncounted and a cycle
    // through it would never be cut.
    template <typename F> static void forEachChild(const Value& v, F&& f) {
        if (auto o = v.objectNode()) {
            for (const Value& c : o->sealed)
                f(c);
            for (const auto& m : o->dynamic.items())
                f(m.second);
            f(o->body());
        } else if (auto a = v.arrayNode()) {
            for (const Value& c : a->dense)
                f(c);
            for (const auto& m : a->assoc.items())
                f(m.second);
        } else if (auto vec = v.vectorNode()) {
            for (const Value& c : vec->items)
                f(c);
        } else if (auto d = v.dictionaryNode()) {
            for (const auto& [k, c] : d->entries) {
                f(k);
                f(c);
            }
        }
    }

    void count(const Value& v) {
        const Node* n = v.node();
        if (!n)
            return;
        // The count goes up on each arrival, but the children are walked only on the first, which
        // ends cycles and keeps shared subtrees from being counted again through each parent.
        if (seen[n]++ > 0)
            return;
        forEachChild(v, [this](const Value& c) { count(c); });
    }

    QString memberList(const Members& m) {
        QStringList parts;
        for (const auto& [k, v] : m.items())
            parts << k + QLatin1String(": ") + print(v);
        return parts.join(QLatin1String(", "));
    }

    QString print(const Value& v) {
        switch (v.type()) {
        case Type::Undefined:
        case Type::Null:
        case Type::Bool:
        case Type::Int:
            return v.toString();
        case Type::Double: {
            const double d = v.toDouble();
            QString s = numberText(d);
            // Marks integral doubles so they can be told from integers: Double 3 prints as 3.0,
            // Int 3 as 3. Text in exponent form is left alone, as a suffix after the exponent
            // would garble it.
            if (std::isfinite(d) && d == std::trunc(d) && !s.contains(QLatin1Char('e')))
                s += QLatin1String(".0");
            // Negative zero equals 0 in comparisons, so only the sign bit reveals it; the text
            // built above is replaced.
            if (d == 0 && std::signbit(d))
                s = QStringLiteral("-0.0");
            return s;
        }
        case Type::String:
            return quoted(v.toString());
        case Type::Xml:
            return QLatin1String("Xml(") + quoted(v.toString()) + QLatin1Char(')');
        case Type::XmlDocument:
            return QLatin1String("XmlDocument(") + quoted(v.toString()) + QLatin1Char(')');
        case Type::Date: {
            QString s = QStringLiteral("Date(%1 = %2").arg(numberText(v.dateValue()), isoDate(v.dateValue()));
            if (v.dateTimezone() != 0)
                s += QStringLiteral(", tz %1").arg(v.dateTimezone());
            return s + QLatin1Char(')');
        }
        case Type::ByteArray: {
            const QByteArray b = v.toByteArray();
            return QStringLiteral("ByteArray(%1: %2)").arg(b.size()).arg(hexPreview(b));
        }
        default:
            break;
        }
        const Node* n = v.node();
        // A complex type may come without a node, and then there is nothing to descend into.
        if (!n)
            return QStringLiteral("<released>");
        QString label;
        if (seen[n] > 1) {
            auto it = labels.find(n);
            // A printed node with a count above 1 has its label already, because the label is
            // stored before the node enters the printed set; so the iterator is valid here.
            if (printed.count(n))
                return QStringLiteral("#%1#").arg(it->second);
            // Labels are numbered in the order of printing, not of counting, so they rise from
            // left to right in the text.
            it = labels.emplace(n, nextLabel++).first;
            label = QStringLiteral("#%1=").arg(it->second);
        }
        // Must precede body, so that a reference back to this node from inside its own content
        // finds it printed.
        printed.insert(n);
        return label + body(v);
    }

    // Writes the content of a complex value without its label. Children go back through print,
    // which handles labels and cycles; calling body on a child directly would bypass both.
    QString body(const Value& v) {
        if (auto o = v.objectNode()) {
            const Traits& t = *o->traits;
            QString head = t.className;
            // A decoded body takes precedence over the raw bytes, which are previewed only when no
            // decoded form exists.
            if (t.externalizable && !o->body().isUndefined())
                return head + QLatin1Char('(') + print(o->body()) + QLatin1Char(')');
            if (t.externalizable)
                return head + QStringLiteral("(external %1 bytes: %2)")
                                  .arg(o->external().size())
                                  .arg(hexPreview(o->external()));
            // The head shows only what is unusual: a named class is marked when dynamic, an
            // anonymous object when it is not. An anonymous dynamic object is therefore just
            // {...}, an anonymous sealed one sealed{...}.
            if (!t.className.isEmpty() && t.dynamic)
                head += QLatin1String(" dynamic");
            else if (t.className.isEmpty() && !t.dynamic)
                head += QLatin1String("sealed");
            QStringList sealed;
            for (qsizetype i = 0; i < t.sealedNames.size(); ++i)
                sealed << t.sealedNames[i] + QLatin1String(": ") + print(o->sealed[size_t(i)]);
            QString inner = sealed.join(QLatin1String(", "));
            // The bar separates sealed from dynamic members: class P with sealed x = 1 and dynamic
            // y = 2 gives P dynamic{x: 1 | y: 2}. Without sealed members the bar is dropped.
            if (!o->dynamic.isEmpty())
                inner += (inner.isEmpty() ? QString() : QStringLiteral(" | ")) + memberList(o->dynamic);
            return head + QLatin1Char('{') + inner + QLatin1Char('}');
        }
        // Tested before the general array branch because ECMA arrays also have an array node.
        if (v.isEcmaArray())
            return QLatin1String("ecma{") + memberList(v.arrayNode()->assoc) + QLatin1Char('}');
        if (auto a = v.arrayNode()) {
            QStringList parts;
            for (const Value& c : a->dense)
                parts << print(c);
            QString inner = parts.join(QLatin1String(", "));
            // Associative members follow a semicolon, as in [1, 2; k: 3]. With no dense items the
            // semicolon stays, giving [; k: 3].
            if (!a->assoc.isEmpty())
                inner += QLatin1String("; ") + memberList(a->assoc);
            return QLatin1Char('[') + inner + QLatin1Char(']');
        }
        if (auto vec = v.vectorNode()) {
            // Indexed by the numeric value of VectorKind, so the order here must follow the
            // enumerators. The null slot is not read, since object vectors take their own type
            // name.
            static const char* const kinds[] = {"int", "uint", "Number", nullptr};
            const QString elem =
                vec->kind == VectorKind::Object ? vec->typeName : QString::fromLatin1(kinds[int(vec->kind)]);
            QStringList parts;
            for (const Value& c : vec->items)
                parts << print(c);
            // The items are appended after arg has run, so a percent sign in their text is not
            // taken for a placeholder.
            return (vec->fixed ? QStringLiteral("fixed ") : QString()) +
                   QStringLiteral("Vector<%1>[").arg(elem) + parts.join(QLatin1String(", ")) +
                   QLatin1Char(']');
        }
        if (auto d = v.dictionaryNode()) {
            QStringList parts;
            for (const auto& [k, c] : d->entries)
                parts << print(k) + QLatin1String(" => ") + print(c);
            return (d->weakKeys ? QStringLiteral("weak ") : QString()) + QLatin1String("Dictionary{") +
                   parts.join(QLatin1String(", ")) + QLatin1Char('}');
        }
        return {};
    }
};

} // namespace

QString Value::toDebugString() const {
    DebugPrinter p;
    p.count(*this);
    return p.print(*this);
}

const char* typeName(Type type) {
    // There is no default case, so compilers can warn when a new Type lacks a name; values outside
    // the enumeration fall through to "?".
    switch (type) {
    case Type::Undefined:
        return "undefined";
    case Type::Null:
        return "null";
    case Type::Bool:
        return "boolean";
    case Type::Int:
        return "integer";
    case Type::Double:
        return "double";
    case Type::String:
        return "string";
    case Type::Date:
        return "date";
    case Type::XmlDocument:
        return "XML document";
    case Type::Xml:
        return "XML";
    case Type::ByteArray:
        return "byte array";
    case Type::Object:
        return "object";
    case Type::EcmaArray:
        return "ECMA array";
    case Type::Array:
        return "array";
    case Type::Vector:
        return "vector";
    case Type::Dictionary:
        return "dictionary";
    }
    return "?";
}

QDebug operator<<(QDebug debug, const Value& value) {
    // Restores the caller's stream settings on return. Quoting is turned off because the text
    // already carries its own quotes and escapes.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << value.toDebugString();
    return debug;
}

// Has the signature GoogleTest looks up by argument to print a value, so it must stay in the
// namespace of Value.
void PrintTo(const Value& value, std::ostream* os) {
    *os << value.toDebugString().toStdString();
}

} // namespace platform::amf
