/*
 * Builds AMF values, converts them to plain C++ and Qt types, and reads and edits their members
 * and elements. The container factories fill a node and hand it to fromNode, which pairs it with
 * the type tag that the accessors later rely on when they cast. Containers are shared handles, so
 * an edit through one copy shows in the others. Back references are stored weakly, and readers
 * such as get, at and elements turn them into strong handles on the way out; an expired one reads
 * as undefined.
 */
#include "platform/amf/Value.h"

#include "platform/amf/ValueNodes.h"
#include "platform/amf/ValueText.h"
#include "platform/core/Error.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace platform::amf {

namespace detail {

QString numberText(double d) {
    if (std::isnan(d))
        return QStringLiteral("NaN");
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Negative zero compares equal to 0 as well, so it is printed without a sign.
    if (d == 0)
        return QStringLiteral("0");
    // Whole numbers below 1e21 are written out in full, so 1e20 gives 100000000000000000000 and
    // 3.0 gives 3. Larger ones and fractions take the shortest form that parses back to the same
    // double.
    if (d == std::trunc(d) && std::fabs(d) < 1e21)
        return QString::number(d, 'f', 0);
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

QString isoDate(double ms) {
    // The limit is 100,000,000 days of 86,400,000 ms on either side of the epoch. Checking it
    // first also keeps the cast to qint64 below defined, since NaN, infinities and huge values
    // never reach it.
    if (!std::isfinite(ms) || std::fabs(ms) > 8.64e15)
        return QStringLiteral("Invalid Date");
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC).toString(Qt::ISODateWithMs);
}

} // namespace detail

using namespace detail;

namespace {

// One immutable instance serves every plain object: no class name, no sealed names, dynamic.
// Because it is shared, code that needs different traits must give the node a new Traits, as set()
// does.
std::shared_ptr<const Traits> anonymousTraits() {
    static const auto traits = std::make_shared<const Traits>();
    return traits;
}

double parseNumber(const QString& s) {
    const QString t = s.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const qulonglong v = t.mid(2).toULongLong(&ok, 16);
        // A bare "0x" leaves no digits to parse, so ok is false and the result is NaN rather than
        // 0.
        return ok ? double(v) : std::nan("");
    }
    const double d = t.toDouble(&ok);
    return ok ? d : std::nan("");
}

} // namespace

// ---- construction ---------------------------------------------------------------------------------

Value Value::date(double msSinceEpoch, qint16 timezoneMinutes) {
    return Value(Type::Date, DateData{msSinceEpoch, timezoneMinutes});
}

Value Value::date(const QDateTime& dt) {
    // An invalid QDateTime still becomes a Date, with NaN as its time: toString() then gives
    // "Invalid Date" and toDateTime() an invalid QDateTime.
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
    // Filled in while still mutable; once stored in the node it is reachable only as const. Each
    // call makes its own Traits, so two objects built here never share the pointer even when their
    // names match.
    auto traits = std::make_shared<Traits>();
    traits->className = className;
    traits->dynamic = false;
    auto node = std::make_shared<ObjectNode>();
    for (const auto& [k, v] : members) {
        // sealedNames and sealed run in parallel: index i in one belongs to index i in the other.
        // A repeated name overwrites the earlier value instead of adding a slot, so x=1, y=2, x=3
        // gives names x, y and values 3, 2.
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
    // Without traits the object becomes a plain dynamic one. That has no sealed names, so the
    // resize below drops any sealed values passed in.
    if (!traits)
        traits = anonymousTraits();
    auto node = std::make_shared<ObjectNode>();
    node->sealed.assign(sealedValues.begin(), sealedValues.end());
    // Forces one value per sealed name: with three names and one value, two undefined values are
    // added, and surplus values are cut off. Lookups by name index depend on this match.
    node->sealed.resize(size_t(traits->sealedNames.size()));
    if (traits->dynamic)
        node->dynamic.reserve(dynamicMembers.size());
    // Dynamic members given for traits that are not dynamic are ignored, not reported.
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
    node->makeExternal().external = std::move(body);
    return fromNode(Type::Object, std::move(node));
}

Value Value::externalizableWrapper(const QString& className, const Value& body) {
    // Starts with empty raw bytes and then attaches the body to the same external part, so
    // externalBody() carries the content and not externalData().
    Value v = externalizable(className, {});
    v.objectNode()->makeExternal().body = body;
    return v;
}

Value Value::ecmaArray(std::initializer_list<Member> members) {
    return ecmaArray(QList<Member>(members));
}

Value Value::ecmaArray(const QList<Member>& members) {
    // Only the associative part is filled. The node class is the one arrays use, and the EcmaArray
    // tag is what makes size(), at() and append() treat it as having no dense elements.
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
    // The element type name matters only for object vectors, where an empty name is stored as "*".
    // The items are stored as given, without conversion to the kind.
    if (kind == VectorKind::Object)
        node->typeName = objectTypeName.isEmpty() ? QStringLiteral("*") : objectTypeName;
    node->items.assign(items.begin(), items.end());
    return fromNode(Type::Vector, std::move(node));
}

Value Value::dictionary(QList<Entry> entries, bool weakKeys) {
    auto node = std::make_shared<DictionaryNode>();
    // Only recorded as a flag: the key handles keep whatever strength they arrive with. Entries
    // keep their order, and equal keys are not merged.
    node->weakKeys = weakKeys;
    node->entries.assign(entries.begin(), entries.end());
    return fromNode(Type::Dictionary, std::move(node));
}

// The type must match the concrete node class. objectNode(), arrayNode() and the others check only
// the tag before a static_cast, so a wrong pairing would be undefined behaviour.
Value Value::fromNode(Type type, std::shared_ptr<Node> node) {
    return Value(type, std::move(node));
}

Value Value::strong() const {
    // The lock both tests and pins the node in one step, so it cannot vanish between the check and
    // the new handle. An expired handle becomes undefined and loses its container type.
    if (auto w = std::get_if<std::weak_ptr<Node>>(&m_data)) {
        auto locked = w->lock();
        return locked ? Value(m_type, std::move(locked)) : Value();
    }
    return *this;
}

Value Value::weakened() const {
    // Scalars have no node to release, and a handle that is already weak needs no change, so both
    // are returned as they are.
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

// Returns null for scalars and also for a weak handle whose node is gone. Such a handle still
// reports its container type, so a type test alone does not prove that there is a node.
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
    // Both array types use the same node class, so callers that want dense elements must also
    // check for Type::Array.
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
    // Dates, XML, byte arrays and containers are true whatever they hold, even an invalid date or
    // an empty array.
    default:
        return true;
    }
}

double Value::toDouble(bool* ok) const {
    // ok reflects the type and not the success of parsing: the string "12" returns 12 with ok
    // false, and a Double holding NaN returns NaN with ok true.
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
        // Keeps the low 32 bits, the same wrap as the double path below: 4294967297 becomes 1 and
        // 2147483648 becomes -2147483648.
        return int(quint32(quint64(std::get<qint64>(m_data))));
    }
    const double d = toDouble(ok);
    // Has to come before the arithmetic, because fmod of an infinity is NaN and converting NaN to
    // an integer is undefined.
    if (!std::isfinite(d))
        return 0;
    // ECMAScript ToInt32: truncate, then wrap modulo 2^32.
    double m = std::fmod(std::trunc(d), 4294967296.0);
    // fmod keeps the sign of its input, so negative results are moved into the unsigned range
    // first. For -1.5: truncated to -1, shifted to 4294967295, then read as a signed int, which
    // gives -1.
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
    // NaN needs its own test, since it fails both comparisons below and would reach the cast.
    if (std::isnan(d))
        return 0;
    // The literal rounds to 2^63 as a double, one above the largest qint64, so >= stops every
    // value the cast could not hold. Infinities saturate here and below, whereas toInt() turns
    // them into 0.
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
        // Null and undefined elements leave an empty place between the commas, so [1, null, [2]]
        // gives "1,,[...]". A back reference that has expired comes out of elements() as undefined
        // and is left empty too.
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
    // Tests the stored alternative and not the type tag, so XML and XML document text is returned
    // as UTF-8 just like a string.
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
    // Uses the same range as isoDate(), so a date that prints as "Invalid Date" is also invalid
    // here. The stored time zone is not applied.
    if (!std::isfinite(ms) || std::fabs(ms) > 8.64e15)
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
}

// ---- objects and members ---------------------------------------------------------------------------

QString Value::className() const {
    auto o = objectNode();
    // The traits pointer is used unchecked here and in the other object accessors, so every
    // ObjectNode must have one. The factories above set it before the node is handed out.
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
    return o ? o->external() : QByteArray();
}

Value Value::externalBody() const {
    auto o = objectNode();
    // The body may itself be a back reference held weakly, so it is made strong before it leaves.
    return o ? o->body().strong() : Value();
}

namespace {
// Values leaving a container pass through here, so callers get a handle that keeps its node alive,
// or undefined if the node has gone. The weak edge inside the container stays weak.
Value readOut(const Value& v) {
    return v.isWeak() ? v.strong() : v;
}
} // namespace

Value Value::get(const QString& key) const {
    if (auto o = objectNode()) {
        // Sealed names win over dynamic members of the same name. Lookup is a linear search
        // through the names.
        const qsizetype i = o->traits->sealedNames.indexOf(key);
        // A sealed name with no stored value at its index falls through to the dynamic members
        // instead of reading past the end.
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

// Searches in the same order as get() but returns the stored slot itself, so a back reference is
// still weak here. The pointer leads into the node and does not keep it alive.
const Value* Value::find(const QString& key) const {
    if (auto o = objectNode()) {
        const qsizetype i = o->traits->sealedNames.indexOf(key);
        if (i >= 0 && size_t(i) < o->sealed.size())
            return &o->sealed[size_t(i)];
        return o->dynamic.find(key);
    }
    if (auto a = arrayNode())
        return a->assoc.find(key);
    return nullptr;
}

bool Value::contains(const QString& key) const {
    // A sealed name counts as present even when its value is undefined, which get() alone cannot
    // tell apart from a missing member.
    if (auto o = objectNode())
        return o->traits->sealedNames.contains(key) || o->dynamic.find(key);
    if (auto a = arrayNode())
        return a->assoc.find(key) != nullptr;
    return false;
}

QStringList Value::keys() const {
    QStringList out;
    if (auto o = objectNode()) {
        // Sealed names come first, then dynamic ones; members() and MemberView follow the same
        // order.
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
        out.reserve(o->traits->sealedNames.size() + o->dynamic.size());
        for (qsizetype i = 0; i < o->traits->sealedNames.size(); ++i)
            out.emplace_back(o->traits->sealedNames[i], readOut(o->sealed[size_t(i)]));
        for (const auto& m : o->dynamic.items())
            out.emplace_back(m.first, readOut(m.second));
    } else if (auto a = arrayNode()) {
        out.reserve(a->assoc.size());
        for (const auto& m : a->assoc.items())
            out.emplace_back(m.first, readOut(m.second));
    }
    return out;
}

// Borrows raw pointers into the node without owning it, which is why changing or releasing the
// value invalidates the view. A value without members leaves the pointers null and the counts 0,
// so the scans below run over empty ranges.
MemberView::MemberView(const Value& value) {
    if (auto o = value.objectNode()) {
        m_sealedNames = &o->traits->sealedNames;
        m_sealed = o->sealed.data();
        // Takes the shorter of the two lists so that an index below the count is valid in both.
        m_sealedCount = std::min(qsizetype(o->sealed.size()), o->traits->sealedNames.size());
        m_dynamic = o->dynamic.items().data();
        m_dynamicCount = o->dynamic.size();
    } else if (auto a = value.arrayNode()) {
        m_dynamic = a->assoc.items().data();
        m_dynamicCount = a->assoc.size();
    }
    const bool weak =
        std::any_of(m_sealed, m_sealed + m_sealedCount, [](const Value& v) { return v.isWeak(); }) ||
        std::any_of(m_dynamic, m_dynamic + m_dynamicCount,
                    [](const Value::Member& m) { return m.second.isWeak(); });
    // One weak member is enough to copy all of them, because value() switches to m_strong as a
    // whole and uses the same index for it. Without weak members nothing is copied.
    if (weak) {
        m_strong.reserve(std::size_t(size()));
        for (qsizetype i = 0; i < size(); ++i)
            m_strong.push_back(
                readOut(i < m_sealedCount ? m_sealed[i] : m_dynamic[i - m_sealedCount].second));
    }
}

Value Value::shallowCopy() const {
    if (auto o = objectNode()) {
        // The node is rebuilt field by field, so a field added to ObjectNode must be copied here
        // too. Traits can be shared because set() replaces them rather than editing them. A member
        // that refers back to the original object still refers to the original, not to the copy.
        auto node = std::make_shared<ObjectNode>();
        node->traits = o->traits;
        node->sealed = o->sealed;
        node->dynamic = o->dynamic;
        // The external part has a single owner, so the copy gets its own; the values inside it
        // still share their nodes.
        if (o->externalPart)
            node->externalPart = std::make_unique<ExternalPart>(*o->externalPart);
        return fromNode(m_type, std::move(node));
    }
    if (auto a = arrayNode()) {
        auto node = std::make_shared<ArrayNode>(*a);
        return fromNode(m_type, std::move(node));
    }
    if (auto v = vectorNode())
        return fromNode(m_type, std::make_shared<VectorNode>(*v));
    if (auto d = dictionaryNode())
        return fromNode(m_type, std::make_shared<DictionaryNode>(*d));
    // Scalars come back unchanged, and a weak handle whose node is gone becomes undefined.
    return strong();
}

void Value::set(const QString& key, const Value& value) {
    if (auto o = objectNode()) {
        const qsizetype i = o->traits->sealedNames.indexOf(key);
        if (i >= 0) {
            o->sealed[size_t(i)] = value;
            return;
        }
        // The traits may be shared with other objects, including every plain one, so a copy is
        // made dynamic and swapped in. The others stay sealed, and this object no longer shares
        // their traits pointer.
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
    // Scalars, vectors and dictionaries end here, as does a weak object or array handle whose node
    // is gone.
    throw IllegalOperationError(
        QStringLiteral("Cannot set member '%1' on an AMF %2").arg(key, typeName(m_type)));
}

bool Value::remove(const QString& key) {
    // Only dynamic members can go. Sealed slots are laid out by the traits, which other objects
    // may share.
    if (auto o = objectNode())
        return o->dynamic.remove(key);
    if (auto a = arrayNode())
        return a->assoc.remove(key);
    return false;
}

// ---- dense elements -------------------------------------------------------------------------------

qsizetype Value::size() const {
    // Tests for Array alone, so an ECMA array has size 0 however many named members it has.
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
    // Out-of-range indexes and values without dense elements both give undefined, so a caller that
    // must tell them from a stored undefined has to compare with size().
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
    // The node test makes an expired weak handle throw instead of dereferencing null. ECMA arrays
    // throw as well, having no dense part.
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
    // Must precede the cast to size_t, which would turn -1 into a huge index and make the resize
    // below fail.
    if (index < 0)
        throw ArgumentError(QStringLiteral("Negative array index %1").arg(index));
    // Grows just far enough: setting index 5 in an array of 2 gives size 6, with indexes 2 to 4
    // undefined.
    if (size_t(index) >= items->size())
        items->resize(size_t(index) + 1);
    (*items)[size_t(index)] = value;
}

VectorKind Value::vectorKind() const {
    auto v = vectorNode();
    // Object is also the answer for values that are not vectors, so check isVector() first where
    // the difference matters.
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
    // Scalars and expired handles have no node and are never the same, not even as themselves. A
    // weak and a strong handle to one live node do match.
    return a && a == other.node();
}

} // namespace platform::amf
