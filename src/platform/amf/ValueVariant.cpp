/*
 * Converts between AMF values and QVariant in both directions. The way out walks the node graph,
 * reusing the result of a shared node and cutting cycles; the way in recurses over a QVariant tree
 * under a depth limit. A round trip is not exact: XML comes back as a string, and class names,
 * vector kinds and dictionary key types are lost.
 */
#include "platform/amf/Value.h"

#include "platform/amf/ValueNodes.h"
#include "platform/core/Error.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>
#include <set>
#include <unordered_map>

namespace platform::amf {

using namespace detail;

namespace {

struct VariantConverter {
    std::unordered_map<const Node*, QVariant> done;
    std::set<const Node*> inProgress; // a cycle back to one of these becomes an invalid QVariant

    // The result is sorted by key, so the insertion order of the members is lost.
    QVariantMap map(const Members& m) {
        QVariantMap out;
        for (const auto& [k, v] : m.items())
            out.insert(k, convert(v));
        return out;
    }

    QVariant convert(const Value& v) {
        switch (v.type()) {
        case Type::Undefined:
            return {};
        // Null becomes a valid QVariant holding nullptr, while undefined becomes an invalid one;
        // fromVariantAt relies on this difference to tell them apart.
        case Type::Null:
            return QVariant::fromValue(nullptr);
        case Type::Bool:
            return v.toBool();
        case Type::Int: {
            const qint64 i = v.toInt64();
            // Uses a plain int where the number fits: 2147483647 stays an int, 2147483648 becomes
            // a qlonglong.
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                return int(i);
            return QVariant::fromValue<qlonglong>(i);
        }
        case Type::Double:
            return v.toDouble();
        case Type::String:
        case Type::Xml:
        case Type::XmlDocument:
            return v.toString();
        case Type::Date:
            return v.toDateTime();
        case Type::ByteArray:
            return v.toByteArray();
        default:
            break;
        }
        const Node* n = v.node();
        if (!n || inProgress.count(n))
            return {};
        if (auto it = done.find(n); it != done.end())
            return it->second;
        inProgress.insert(n);
        QVariant out;
        // A wrapper with a decoded body is replaced by that body, so the wrapper itself does not
        // appear in the result.
        if (auto o = v.objectNode(); o && !o->body().isUndefined()) {
            out = convert(o->body());
        } else if (o) {
            // Dynamic members go in first, so a sealed member of the same name overwrites them.
            QVariantMap m = map(o->dynamic);
            for (qsizetype i = 0; i < o->traits->sealedNames.size(); ++i)
                m.insert(o->traits->sealedNames[i], convert(o->sealed[size_t(i)]));
            out = m;
        } else if (auto a = v.arrayNode()) {
            // A list has no place for named members, so an array with any of them becomes a map,
            // its dense items keyed by position: [7; k: 8] gives {"0": 7, "k": 8}. An associative
            // key "0" would be overwritten by the dense item.
            if (v.isEcmaArray() || !a->assoc.isEmpty()) {
                QVariantMap m = map(a->assoc);
                for (size_t i = 0; i < a->dense.size(); ++i)
                    m.insert(QString::number(i), convert(a->dense[i]));
                out = m;
            } else {
                QVariantList l;
                l.reserve(qsizetype(a->dense.size()));
                for (const Value& c : a->dense)
                    l << convert(c);
                out = l;
            }
        } else if (auto vec = v.vectorNode()) {
            QVariantList l;
            l.reserve(qsizetype(vec->items.size()));
            for (const Value& c : vec->items)
                l << convert(c);
            out = l;
        } else if (auto d = v.dictionaryNode()) {
            QVariantMap m;
            // Map keys must be strings, so complex keys use their debug text. If two keys give the
            // same text, the later entry wins.
            for (const auto& [k, c] : d->entries)
                m.insert(k.isComplex() ? k.toDebugString() : k.toString(), convert(c));
            out = m;
        }
        // The node moves from inProgress to done only once its result is complete; later
        // references then get the stored copy.
        inProgress.erase(n);
        done.emplace(n, out);
        return out;
    }
};

constexpr int kMaxVariantDepth = 256; // fromVariant input is local, but a nested QVariant may be huge

// The depth is 0 at the root and grows by one per level of nesting. Depth 256 is still accepted;
// 257 throws ArgumentError, which abandons the whole conversion.
Value fromVariantAt(const QVariant& v, int depth) {
    if (depth > kMaxVariantDepth)
        throw ArgumentError(QStringLiteral("QVariant nested too deeply for AMF"));
    if (!v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Nullptr:
        return nullptr;
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Char:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return v.toULongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return Value::byteArray(v.toByteArray());
    // A QDate carries no time, so it becomes the start of that day.
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return Value::date(v.toDateTime());
    case QMetaType::QUrl:
        return v.toUrl().toString();
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QList<Value::Member> members;
        // Reading a hash through a sorted map gives the object a fixed member order, which matters
        // because equality of values depends on that order.
        const QVariantMap m = v.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            members.emplace_back(it.key(), fromVariantAt(it.value(), depth + 1));
        return Value::object(members);
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QList<Value> items;
        for (const QVariant& c : v.toList())
            items << fromVariantAt(c, depth + 1);
        return Value::array(items);
    }
    case QMetaType::QJsonValue:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
    case QMetaType::QJsonDocument: {
        QJsonValue j;
        if (v.typeId() == QMetaType::QJsonValue)
            j = v.toJsonValue();
        else if (v.typeId() == QMetaType::QJsonObject)
            j = v.toJsonObject();
        else if (v.typeId() == QMetaType::QJsonArray)
            j = v.toJsonArray();
        else {
            // A document that holds no array is read as an object, so an empty document becomes an
            // empty object.
            const QJsonDocument doc = v.toJsonDocument();
            j = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        }
        if (j.isNull())
            return nullptr;
        if (j.isUndefined())
            return {};
        // Goes through Qt's own JSON conversion and then the cases above. This step uses up one
        // level of the depth limit.
        return fromVariantAt(j.toVariant(), depth + 1);
    }
    default:
        // Checked before the string conversion, because an enumeration known to the meta-object
        // system also converts to its key name; the number is what gets stored.
        if (v.metaType().flags() & QMetaType::IsEnumeration)
            return v.toLongLong();
        if (v.canConvert<QString>())
            return v.toString();
        // A type with no usable conversion becomes undefined without an error.
        return {};
    }
}

} // namespace

QVariant Value::toVariant() const {
    VariantConverter c;
    return c.convert(*this);
}

Value Value::fromVariant(const QVariant& v) {
    return fromVariantAt(v, 0);
}

} // namespace platform::amf
