#include "platform/amf/Value.h"

#include "platform/amf/ValueNodes.h"
#include "platform/core/Error.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QUrl>
#include <cmath>
#include <ostream>
#include <set>
#include <unordered_map>

namespace platform::amf {

// ---- detail::Members ----------------------------------------------------------------------------

namespace detail {

qsizetype Members::indexOf(const QString& key) const {
    if (size() > kIndexThreshold)
        return m_index.value(key, -1);
    for (qsizetype i = 0; i < size(); ++i)
        if (m_items[size_t(i)].first == key)
            return i;
    return -1;
}

const Value* Members::find(const QString& key) const {
    const qsizetype i = indexOf(key);
    return i < 0 ? nullptr : &m_items[size_t(i)].second;
}

void Members::set(const QString& key, const Value& value) {
    const qsizetype i = indexOf(key);
    if (i >= 0) {
        m_items[size_t(i)].second = value;
        return;
    }
    m_items.emplace_back(key, value);
    if (size() == kIndexThreshold + 1)
        rebuildIndex();
    else if (size() > kIndexThreshold + 1)
        m_index.insert(key, size() - 1);
}

bool Members::remove(const QString& key) {
    const qsizetype i = indexOf(key);
    if (i < 0)
        return false;
    m_items.erase(m_items.begin() + i);
    m_index.clear();
    if (size() > kIndexThreshold)
        rebuildIndex();
    return true;
}

void Members::rebuildIndex() {
    m_index.clear();
    m_index.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        m_index.insert(m_items[size_t(i)].first, i);
}

} // namespace detail

using namespace detail;

namespace {

std::shared_ptr<const Traits> anonymousTraits() {
    static const auto traits = std::make_shared<const Traits>();
    return traits;
}

// ActionScript's Number-to-String: integral values without a fraction, others shortest round trip.
QString numberText(double d) {
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (d == 0)
        return QStringLiteral("0");
    if (d == std::trunc(d) && std::fabs(d) < 1e21)
        return QString::number(d, 'f', 0);
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

double parseNumber(const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const qulonglong v = t.mid(2).toULongLong(&ok, 16);
        return ok ? double(v) : std::nan("");
    }
    const double d = t.toDouble(&ok);
    return ok ? d : std::nan("");
}

QString isoDate(double ms) {
    if (!std::isfinite(ms) || std::fabs(ms) > 8.64e15)
        return QStringLiteral("Invalid Date");
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC).toString(Qt::ISODateWithMs);
}

} // namespace

// ---- construction ---------------------------------------------------------------------------------

Value Value::date(double msSinceEpoch, qint16 timezoneMinutes) {
    return Value(Type::Date, DateData{msSinceEpoch, timezoneMinutes});
}

Value Value::date(const QDateTime& dt) {
    return dt.isValid() ? date(double(dt.toMSecsSinceEpoch())) : date(std::nan(""));
}

Value Value::xmlDocument(QString text) {
    return Value(Type::XmlDocument, std::move(text));
}
Value Value::xml(QString text) {
    return Value(Type::Xml, std::move(text));
}
Value Value::byteArray(QByteArray bytes) {
    return Value(Type::ByteArray, std::move(bytes));
}

Value Value::object(std::initializer_list<Member> members) {
    return object(QList<Member>(members));
}

Value Value::object(const QList<Member>& members) {
    auto node = std::make_shared<ObjectNode>();
    node->traits = anonymousTraits();
    for (const auto& [k, v] : members)
        node->dynamic.set(k, v);
    return fromNode(Type::Object, std::move(node));
}

Value Value::typedObject(const QString& className, std::initializer_list<Member> members) {
    return typedObject(className, QList<Member>(members));
}

Value Value::typedObject(const QString& className, const QList<Member>& members) {
    auto traits = std::make_shared<Traits>();
    traits->className = className;
    traits->dynamic = false;
    auto node = std::make_shared<ObjectNode>();
    for (const auto& [k, v] : members) {
        const qsizetype i = traits->sealedNames.indexOf(k);
        if (i >= 0) {
            node->sealed[size_t(i)] = v;
        } else {
            traits->sealedNames.append(k);
            node->sealed.push_back(v);
        }
    }
    node->traits = std::move(traits);
    return fromNode(Type::Object, std::move(node));
}

Value Value::objectWithTraits(std::shared_ptr<const Traits> traits, QList<Value> sealedValues,
                              const QList<Member>& dynamicMembers) {
    if (!traits)
        traits = anonymousTraits();
    auto node = std::make_shared<ObjectNode>();
    node->sealed.assign(sealedValues.begin(), sealedValues.end());
    node->sealed.resize(size_t(traits->sealedNames.size()));
    if (traits->dynamic)
        for (const auto& [k, v] : dynamicMembers)
            node->dynamic.set(k, v);
    node->traits = std::move(traits);
    return fromNode(Type::Object, std::move(node));
}

Value Value::externalizable(const QString& className, QByteArray body) {
    auto traits = std::make_shared<Traits>();
    traits->className = className;
    traits->dynamic = false;
    traits->externalizable = true;
    auto node = std::make_shared<ObjectNode>();
    node->traits = std::move(traits);
    node->external = std::move(body);
    return fromNode(Type::Object, std::move(node));
}

Value Value::externalizableWrapper(const QString& className, const Value& body) {
    Value v = externalizable(className, {});
    v.objectNode()->body = body;
    return v;
}

Value Value::ecmaArray(std::initializer_list<Member> members) {
    return ecmaArray(QList<Member>(members));
}

Value Value::ecmaArray(const QList<Member>& members) {
    auto node = std::make_shared<ArrayNode>();
    for (const auto& [k, v] : members)
        node->assoc.set(k, v);
    return fromNode(Type::EcmaArray, std::move(node));
}

Value Value::array(std::initializer_list<Value> dense) {
    return array(QList<Value>(dense));
}

Value Value::array(QList<Value> dense, const QList<Member>& associative) {
    auto node = std::make_shared<ArrayNode>();
    node->dense.assign(dense.begin(), dense.end());
    for (const auto& [k, v] : associative)
        node->assoc.set(k, v);
    return fromNode(Type::Array, std::move(node));
}

Value Value::vector(VectorKind kind, QList<Value> items, bool fixed, const QString& objectTypeName) {
    auto node = std::make_shared<VectorNode>();
    node->kind = kind;
    node->fixed = fixed;
    if (kind == VectorKind::Object)
        node->typeName = objectTypeName.isEmpty() ? QStringLiteral("*") : objectTypeName;
    node->items.assign(items.begin(), items.end());
    return fromNode(Type::Vector, std::move(node));
}

Value Value::dictionary(QList<Entry> entries, bool weakKeys) {
    auto node = std::make_shared<DictionaryNode>();
    node->weakKeys = weakKeys;
    node->entries.assign(entries.begin(), entries.end());
    return fromNode(Type::Dictionary, std::move(node));
}

Value Value::fromNode(Type type, std::shared_ptr<Node> node) {
    return Value(type, std::move(node));
}

Value Value::strong() const {
    if (auto w = std::get_if<std::weak_ptr<Node>>(&m_data)) {
        auto locked = w->lock();
        return locked ? Value(m_type, std::move(locked)) : Value();
    }
    return *this;
}

Value Value::weakened() const {
    if (auto p = std::get_if<std::shared_ptr<Node>>(&m_data))
        return Value(m_type, std::weak_ptr<Node>(*p));
    return *this;
}

// ---- node access ----------------------------------------------------------------------------------

bool Value::isComplex() const {
    switch (m_type) {
    case Type::Object:
    case Type::EcmaArray:
    case Type::Array:
    case Type::Vector:
    case Type::Dictionary:
        return true;
    default:
        return false;
    }
}

Node* Value::node() const {
    if (auto p = std::get_if<std::shared_ptr<Node>>(&m_data))
        return p->get();
    if (auto w = std::get_if<std::weak_ptr<Node>>(&m_data)) {
        // The owner of an expired node is gone; a live one is kept alive by whoever holds the graph,
        // so a raw pointer stays valid while the caller holds that graph.
        auto locked = w->lock();
        return locked.get();
    }
    return nullptr;
}

ObjectNode* Value::objectNode() const {
    return m_type == Type::Object ? static_cast<ObjectNode*>(node()) : nullptr;
}

ArrayNode* Value::arrayNode() const {
    return (m_type == Type::Array || m_type == Type::EcmaArray) ? static_cast<ArrayNode*>(node()) : nullptr;
}

VectorNode* Value::vectorNode() const {
    return m_type == Type::Vector ? static_cast<VectorNode*>(node()) : nullptr;
}

DictionaryNode* Value::dictionaryNode() const {
    return m_type == Type::Dictionary ? static_cast<DictionaryNode*>(node()) : nullptr;
}

// ---- conversions ----------------------------------------------------------------------------------

bool Value::toBool() const {
    switch (m_type) {
    case Type::Undefined:
    case Type::Null:
        return false;
    case Type::Bool:
        return std::get<bool>(m_data);
    case Type::Int:
        return std::get<qint64>(m_data) != 0;
    case Type::Double: {
        const double d = std::get<double>(m_data);
        return d != 0 && !std::isnan(d);
    }
    case Type::String:
        return !std::get<QString>(m_data).isEmpty();
    default:
        return true;
    }
}

double Value::toDouble(bool* ok) const {
    if (ok)
        *ok = isNumber();
    switch (m_type) {
    case Type::Undefined:
        return std::nan("");
    case Type::Null:
        return 0;
    case Type::Bool:
        return std::get<bool>(m_data) ? 1 : 0;
    case Type::Int:
        return double(std::get<qint64>(m_data));
    case Type::Double:
        return std::get<double>(m_data);
    case Type::String:
        return parseNumber(std::get<QString>(m_data));
    case Type::Date:
        return std::get<DateData>(m_data).ms;
    default:
        return std::nan("");
    }
}

int Value::toInt(bool* ok) const {
    if (m_type == Type::Int) {
        if (ok)
            *ok = true;
        return int(quint32(quint64(std::get<qint64>(m_data))));
    }
    const double d = toDouble(ok);
    if (!std::isfinite(d))
        return 0;
    // ECMAScript ToInt32: truncate, then wrap modulo 2^32.
    double m = std::fmod(std::trunc(d), 4294967296.0);
    if (m < 0)
        m += 4294967296.0;
    return int(quint32(m));
}

qint64 Value::toInt64(bool* ok) const {
    if (m_type == Type::Int) {
        if (ok)
            *ok = true;
        return std::get<qint64>(m_data);
    }
    const double d = toDouble(ok);
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

QString Value::toString() const {
    switch (m_type) {
    case Type::Undefined:
        return QStringLiteral("undefined");
    case Type::Null:
        return QStringLiteral("null");
    case Type::Bool:
        return std::get<bool>(m_data) ? QStringLiteral("true") : QStringLiteral("false");
    case Type::Int:
        return QString::number(std::get<qint64>(m_data));
    case Type::Double:
        return numberText(std::get<double>(m_data));
    case Type::String:
    case Type::Xml:
    case Type::XmlDocument:
        return std::get<QString>(m_data);
    case Type::Date:
        return isoDate(std::get<DateData>(m_data).ms);
    case Type::ByteArray:
        return QString::fromUtf8(std::get<QByteArray>(m_data));
    case Type::Object: {
        const QString cls = className();
        return QStringLiteral("[object %1]").arg(cls.isEmpty() ? QStringLiteral("Object") : cls);
    }
    case Type::Array:
    case Type::Vector: {
        // Only one level deep: the elements' own toString, as Array.join would, without recursing
        // into nested containers (a cyclic array would otherwise never end).
        QStringList parts;
        for (const Value& v : elements())
            parts << (v.isNullOrUndefined() ? QString()
                      : v.isComplex()       ? QStringLiteral("[...]")
                                            : v.toString());
        return parts.join(QLatin1Char(','));
    }
    case Type::EcmaArray:
        return QString();
    case Type::Dictionary:
        return QStringLiteral("[object Dictionary]");
    }
    return {};
}

QByteArray Value::toByteArray() const {
    if (m_type == Type::ByteArray)
        return std::get<QByteArray>(m_data);
    if (auto s = std::get_if<QString>(&m_data))
        return s->toUtf8();
    return {};
}

double Value::dateValue() const {
    return m_type == Type::Date ? std::get<DateData>(m_data).ms : std::nan("");
}

qint16 Value::dateTimezone() const {
    return m_type == Type::Date ? std::get<DateData>(m_data).timezone : 0;
}

QDateTime Value::toDateTime() const {
    if (m_type != Type::Date)
        return {};
    const double ms = std::get<DateData>(m_data).ms;
    if (!std::isfinite(ms) || std::fabs(ms) > 8.64e15)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
}

// ---- objects and members ---------------------------------------------------------------------------

QString Value::className() const {
    auto o = objectNode();
    return o ? o->traits->className : QString();
}

std::shared_ptr<const Traits> Value::traits() const {
    auto o = objectNode();
    return o ? o->traits : nullptr;
}

bool Value::isDynamic() const {
    auto o = objectNode();
    return o && o->traits->dynamic;
}

bool Value::isExternalizable() const {
    auto o = objectNode();
    return o && o->traits->externalizable;
}

QByteArray Value::externalData() const {
    auto o = objectNode();
    return o ? o->external : QByteArray();
}

Value Value::externalBody() const {
    auto o = objectNode();
    return o ? o->body.strong() : Value();
}

namespace {
Value readOut(const Value& v) {
    return v.isWeak() ? v.strong() : v;
}
} // namespace

Value Value::get(const QString& key) const {
    if (auto o = objectNode()) {
        const qsizetype i = o->traits->sealedNames.indexOf(key);
        if (i >= 0 && size_t(i) < o->sealed.size())
            return readOut(o->sealed[size_t(i)]);
        const Value* v = o->dynamic.find(key);
        return v ? readOut(*v) : Value();
    }
    if (auto a = arrayNode()) {
        const Value* v = a->assoc.find(key);
        return v ? readOut(*v) : Value();
    }
    return {};
}

bool Value::contains(const QString& key) const {
    if (auto o = objectNode())
        return o->traits->sealedNames.contains(key) || o->dynamic.find(key);
    if (auto a = arrayNode())
        return a->assoc.find(key) != nullptr;
    return false;
}

QStringList Value::keys() const {
    QStringList out;
    if (auto o = objectNode()) {
        out = o->traits->sealedNames;
        for (const auto& m : o->dynamic.items())
            out << m.first;
    } else if (auto a = arrayNode()) {
        for (const auto& m : a->assoc.items())
            out << m.first;
    }
    return out;
}

QList<Value::Member> Value::members() const {
    QList<Member> out;
    if (auto o = objectNode()) {
        for (qsizetype i = 0; i < o->traits->sealedNames.size(); ++i)
            out.emplace_back(o->traits->sealedNames[i], readOut(o->sealed[size_t(i)]));
        for (const auto& m : o->dynamic.items())
            out.emplace_back(m.first, readOut(m.second));
    } else if (auto a = arrayNode()) {
        for (const auto& m : a->assoc.items())
            out.emplace_back(m.first, readOut(m.second));
    }
    return out;
}

void Value::set(const QString& key, const Value& value) {
    if (auto o = objectNode()) {
        const qsizetype i = o->traits->sealedNames.indexOf(key);
        if (i >= 0) {
            o->sealed[size_t(i)] = value;
            return;
        }
        if (!o->traits->dynamic) {
            auto t = std::make_shared<Traits>(*o->traits);
            t->dynamic = true;
            o->traits = std::move(t);
        }
        o->dynamic.set(key, value);
        return;
    }
    if (auto a = arrayNode()) {
        a->assoc.set(key, value);
        return;
    }
    throw IllegalOperationError(
        QStringLiteral("Cannot set member '%1' on an AMF %2").arg(key, typeName(m_type)));
}

bool Value::remove(const QString& key) {
    if (auto o = objectNode())
        return o->dynamic.remove(key);
    if (auto a = arrayNode())
        return a->assoc.remove(key);
    return false;
}

// ---- dense elements -------------------------------------------------------------------------------

qsizetype Value::size() const {
    if (m_type == Type::Array)
        return qsizetype(arrayNode()->dense.size());
    if (auto v = vectorNode())
        return qsizetype(v->items.size());
    if (auto d = dictionaryNode())
        return qsizetype(d->entries.size());
    return 0;
}

Value Value::at(qsizetype index) const {
    const std::vector<Value>* items = nullptr;
    if (m_type == Type::Array)
        items = &arrayNode()->dense;
    else if (auto v = vectorNode())
        items = &v->items;
    if (!items || index < 0 || size_t(index) >= items->size())
        return {};
    return readOut((*items)[size_t(index)]);
}

QList<Value> Value::elements() const {
    QList<Value> out;
    const std::vector<Value>* items = nullptr;
    if (m_type == Type::Array)
        items = &arrayNode()->dense;
    else if (auto v = vectorNode())
        items = &v->items;
    if (items) {
        out.reserve(qsizetype(items->size()));
        for (const Value& v : *items)
            out << readOut(v);
    }
    return out;
}

void Value::append(const Value& value) {
    if (m_type == Type::Array && arrayNode())
        arrayNode()->dense.push_back(value);
    else if (auto v = vectorNode())
        v->items.push_back(value);
    else
        throw IllegalOperationError(QStringLiteral("Cannot append to an AMF %1").arg(typeName(m_type)));
}

void Value::setAt(qsizetype index, const Value& value) {
    std::vector<Value>* items = nullptr;
    if (m_type == Type::Array && arrayNode())
        items = &arrayNode()->dense;
    else if (auto v = vectorNode())
        items = &v->items;
    if (!items)
        throw IllegalOperationError(
            QStringLiteral("Cannot set an element of an AMF %1").arg(typeName(m_type)));
    if (index < 0)
        throw ArgumentError(QStringLiteral("Negative array index %1").arg(index));
    if (size_t(index) >= items->size())
        items->resize(size_t(index) + 1);
    (*items)[size_t(index)] = value;
}

VectorKind Value::vectorKind() const {
    auto v = vectorNode();
    return v ? v->kind : VectorKind::Object;
}

bool Value::isFixedVector() const {
    auto v = vectorNode();
    return v && v->fixed;
}

QString Value::vectorTypeName() const {
    auto v = vectorNode();
    return v ? v->typeName : QString();
}

QList<Value::Entry> Value::dictionaryEntries() const {
    QList<Entry> out;
    if (auto d = dictionaryNode())
        for (const auto& [k, v] : d->entries)
            out.emplace_back(readOut(k), readOut(v));
    return out;
}

bool Value::hasWeakKeys() const {
    auto d = dictionaryNode();
    return d && d->weakKeys;
}

bool Value::isSameNode(const Value& other) const {
    Node* a = node();
    return a && a == other.node();
}

// ---- equality -------------------------------------------------------------------------------------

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
        if (na == nb)
            return true;
        if (!na || !nb)
            return false;
        if (!assumed.insert({na, nb}).second)
            return true;
        switch (a.type()) {
        case Type::Object: {
            auto x = a.objectNode(), y = b.objectNode();
            // A wrapper's raw body bytes depend on the tables of the stream it came from; its decoded
            // body is what counts.
            const bool bodies = !x->body.isUndefined() || !y->body.isUndefined();
            return *x->traits == *y->traits &&
                   (bodies ? equal(x->body, y->body) : x->external == y->external) &&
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
    Comparer c;
    return c.equal(*this, other);
}

// ---- debug text -----------------------------------------------------------------------------------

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

QString hexPreview(const QByteArray& b) {
    constexpr qsizetype kMax = 32;
    QString out = QString::fromLatin1(b.left(kMax).toHex(' '));
    if (b.size() > kMax)
        out += QLatin1String(" ...");
    return out;
}

struct DebugPrinter {
    std::unordered_map<const Node*, int> seen;   // how often each node is reached
    std::unordered_map<const Node*, int> labels; // nodes reached more than once -> label
    std::set<const Node*> printed;
    int nextLabel = 1;

    template <typename F> static void forEachChild(const Value& v, F&& f) {
        if (auto o = v.objectNode()) {
            for (const Value& c : o->sealed)
                f(c);
            for (const auto& m : o->dynamic.items())
                f(m.second);
            f(o->body);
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
            if (std::isfinite(d) && d == std::trunc(d) && !s.contains(QLatin1Char('e')))
                s += QLatin1String(".0");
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
        if (!n)
            return QStringLiteral("<released>");
        QString label;
        if (seen[n] > 1) {
            auto it = labels.find(n);
            if (printed.count(n))
                return QStringLiteral("#%1#").arg(it->second);
            it = labels.emplace(n, nextLabel++).first;
            label = QStringLiteral("#%1=").arg(it->second);
        }
        printed.insert(n);
        return label + body(v);
    }

    QString body(const Value& v) {
        if (auto o = v.objectNode()) {
            const Traits& t = *o->traits;
            QString head = t.className;
            if (t.externalizable && !o->body.isUndefined())
                return head + QLatin1Char('(') + print(o->body) + QLatin1Char(')');
            if (t.externalizable)
                return head + QStringLiteral("(external %1 bytes: %2)")
                                  .arg(o->external.size())
                                  .arg(hexPreview(o->external));
            if (!t.className.isEmpty() && t.dynamic)
                head += QLatin1String(" dynamic");
            else if (t.className.isEmpty() && !t.dynamic)
                head += QLatin1String("sealed");
            QStringList sealed;
            for (qsizetype i = 0; i < t.sealedNames.size(); ++i)
                sealed << t.sealedNames[i] + QLatin1String(": ") + print(o->sealed[size_t(i)]);
            QString inner = sealed.join(QLatin1String(", "));
            if (!o->dynamic.isEmpty())
                inner += (inner.isEmpty() ? QString() : QStringLiteral(" | ")) + memberList(o->dynamic);
            return head + QLatin1Char('{') + inner + QLatin1Char('}');
        }
        if (v.isEcmaArray())
            return QLatin1String("ecma{") + memberList(v.arrayNode()->assoc) + QLatin1Char('}');
        if (auto a = v.arrayNode()) {
            QStringList parts;
            for (const Value& c : a->dense)
                parts << print(c);
            QString inner = parts.join(QLatin1String(", "));
            if (!a->assoc.isEmpty())
                inner += QLatin1String("; ") + memberList(a->assoc);
            return QLatin1Char('[') + inner + QLatin1Char(']');
        }
        if (auto vec = v.vectorNode()) {
            static const char* const kinds[] = {"int", "uint", "Number", nullptr};
            const QString elem =
                vec->kind == VectorKind::Object ? vec->typeName : QString::fromLatin1(kinds[int(vec->kind)]);
            QStringList parts;
            for (const Value& c : vec->items)
                parts << print(c);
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

// ---- QVariant -------------------------------------------------------------------------------------

namespace {

struct VariantConverter {
    std::unordered_map<const Node*, QVariant> done;
    std::set<const Node*> inProgress; // a cycle back to one of these becomes an invalid QVariant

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
        case Type::Null:
            return QVariant::fromValue(nullptr);
        case Type::Bool:
            return v.toBool();
        case Type::Int: {
            const qint64 i = v.toInt64();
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
        if (auto o = v.objectNode(); o && !o->body.isUndefined()) {
            out = convert(o->body);
        } else if (o) {
            QVariantMap m = map(o->dynamic);
            for (qsizetype i = 0; i < o->traits->sealedNames.size(); ++i)
                m.insert(o->traits->sealedNames[i], convert(o->sealed[size_t(i)]));
            out = m;
        } else if (auto a = v.arrayNode()) {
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
            for (const auto& [k, c] : d->entries)
                m.insert(k.isComplex() ? k.toDebugString() : k.toString(), convert(c));
            out = m;
        }
        inProgress.erase(n);
        done.emplace(n, out);
        return out;
    }
};

constexpr int kMaxVariantDepth = 256; // fromVariant input is local, but a nested QVariant may be huge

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
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return Value::date(v.toDateTime());
    case QMetaType::QUrl:
        return v.toUrl().toString();
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QList<Value::Member> members;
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
            const QJsonDocument doc = v.toJsonDocument();
            j = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        }
        if (j.isNull())
            return nullptr;
        if (j.isUndefined())
            return {};
        return fromVariantAt(j.toVariant(), depth + 1);
    }
    default:
        if (v.metaType().flags() & QMetaType::IsEnumeration)
            return v.toLongLong();
        if (v.canConvert<QString>())
            return v.toString();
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

// ---- printing -------------------------------------------------------------------------------------

const char* typeName(Type type) {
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
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << value.toDebugString();
    return debug;
}

void PrintTo(const Value& value, std::ostream* os) {
    *os << value.toDebugString().toStdString();
}

} // namespace platform::amf
