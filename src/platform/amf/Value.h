#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

class QDateTime;
class QDebug;

namespace platform::amf {

// What a value is. AMF0 and AMF3 map onto one set of kinds; the kinds each format lacks are
// converted when written (see the writers).
enum class Type : quint8 {
    Undefined,
    Null,
    Bool,
    Int,    // AMF3 integer (U29); the writers send values outside the 29-bit range as doubles
    Double, // AMF0 number, AMF3 double
    String,
    Date,        // milliseconds since the epoch (UTC) as a double; AMF0 time zone kept alongside
    XmlDocument, // AMF0 0x0F, AMF3 0x07 (legacy XMLDocument)
    Xml,         // AMF3 0x0B (E4X XML)
    ByteArray,
    Object,     // anonymous or typed object: traits + sealed values + dynamic members
    EcmaArray,  // AMF0 ECMA array: ordered associative part only
    Array,      // AMF0 strict array or AMF3 array: dense part + ordered associative part
    Vector,     // AMF3 vector of int, uint, double or objects
    Dictionary, // AMF3 dictionary: ordered (key value, value) pairs
};

enum class VectorKind : quint8 { Int, UInt, Double, Object };

// The class description of an object, shared by every object decoded with the same traits.
struct Traits {
    QString className;       // empty for anonymous objects
    QStringList sealedNames; // in wire order
    bool dynamic = true;
    bool externalizable = false;

    bool operator==(const Traits&) const = default;
};

class Value;
namespace detail {
struct Node;
struct ObjectNode;
struct ArrayNode;
struct VectorNode;
struct DictionaryNode;
} // namespace detail

// One AMF value. Scalars are held by value; objects, arrays, vectors and dictionaries are held
// through a shared node, so copying a Value copies the handle and changes made through one copy
// (set, append) are seen by every other: AMF references alias, as they do on the wire.
//
// Decoded graphs may contain back references to a container that was still being decoded (legal
// self-references). Those edges are held weakly so a decoded value never leaks through a
// reference cycle; reading such a member returns a normal (strong) handle, or undefined once the
// container has been released. Values built by hand should not form strong cycles.
class Value {
public:
    using Member = std::pair<QString, Value>;
    using Entry = std::pair<Value, Value>; // dictionary (key, value)

    // Scalars.
    Value() = default; // undefined
    Value(std::nullptr_t) : m_type(Type::Null) {}
    Value(bool b) : m_type(Type::Bool), m_data(b) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T v) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(qint64)) {
            if (v > quint64(std::numeric_limits<qint64>::max())) {
                m_type = Type::Double;
                m_data = double(v);
                return;
            }
        }
        m_type = Type::Int;
        m_data = qint64(v);
    }
    template <std::floating_point T> Value(T v) : m_type(Type::Double), m_data(double(v)) {}
    Value(const QString& s) : m_type(Type::String), m_data(s) {}
    Value(QString&& s) : m_type(Type::String), m_data(std::move(s)) {}
    Value(const char* utf8) : Value(QString::fromUtf8(utf8)) {}
    Value(QLatin1StringView s) : Value(QString(s)) {}

    static Value undefined() { return {}; }
    static Value null() { return nullptr; }
    static Value date(double msSinceEpoch, qint16 timezoneMinutes = 0);
    static Value date(const QDateTime& dt);
    static Value xmlDocument(QString text);
    static Value xml(QString text);
    static Value byteArray(QByteArray bytes);

    // Anonymous dynamic object, members in the given order: Value::object({{"Type", "Anonymous"}}).
    static Value object(std::initializer_list<Member> members = {});
    static Value object(const QList<Member>& members);
    // Typed object whose members are its sealed members (not dynamic), as class instances travel.
    static Value typedObject(const QString& className, std::initializer_list<Member> members = {});
    static Value typedObject(const QString& className, const QList<Member>& members);
    // Object with explicit traits: one value per sealed name, then dynamic members (only if the
    // traits are dynamic). Objects built from one Traits pointer share it (the AMF3 writer then
    // sends the traits once per context).
    static Value objectWithTraits(std::shared_ptr<const Traits> traits, QList<Value> sealedValues = {},
                                  const QList<Member>& dynamicMembers = {});
    // Externalizable object: the class name and the raw custom body only that class can read.
    static Value externalizable(const QString& className, QByteArray body);
    // Externalizable wrapper whose body is one AMF3 value (e.g. flex.messaging.io.ArrayCollection).
    static Value externalizableWrapper(const QString& className, const Value& body);
    static Value ecmaArray(std::initializer_list<Member> members = {});
    static Value ecmaArray(const QList<Member>& members);
    static Value array(std::initializer_list<Value> dense = {});
    static Value array(QList<Value> dense, const QList<Member>& associative = {});
    static Value vector(VectorKind kind, QList<Value> items = {}, bool fixed = false,
                        const QString& objectTypeName = {});
    static Value dictionary(QList<Entry> entries = {}, bool weakKeys = false);

    // Type tests.
    Type type() const { return m_type; }
    bool isUndefined() const { return m_type == Type::Undefined; }
    bool isNull() const { return m_type == Type::Null; }
    bool isNullOrUndefined() const { return isNull() || isUndefined(); }
    bool isBool() const { return m_type == Type::Bool; }
    bool isInt() const { return m_type == Type::Int; }
    bool isDouble() const { return m_type == Type::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return m_type == Type::String; }
    bool isDate() const { return m_type == Type::Date; }
    bool isXml() const { return m_type == Type::Xml; }
    bool isXmlDocument() const { return m_type == Type::XmlDocument; }
    bool isByteArray() const { return m_type == Type::ByteArray; }
    bool isObject() const { return m_type == Type::Object; }
    bool isEcmaArray() const { return m_type == Type::EcmaArray; }
    bool isArray() const { return m_type == Type::Array; }
    bool isVector() const { return m_type == Type::Vector; }
    bool isDictionary() const { return m_type == Type::Dictionary; }
    // Object, ECMA array, array, vector or dictionary: held through a shared node.
    bool isComplex() const;
    // Has named members reachable through get/set/keys: object, ECMA array, array.
    bool hasMembers() const { return isObject() || isEcmaArray() || isArray(); }

    // Conversions, with ActionScript's coercion rules so row fields convert as the server meant:
    // toBool: undefined/null/0/NaN/"" are false, everything else true.
    // toDouble: undefined -> NaN, null -> 0, bool -> 0/1, string -> parsed (blank -> 0, junk -> NaN),
    //   date -> ms; *ok is true only for Int and Double.
    // toInt: toDouble, then NaN/Inf -> 0, truncated toward zero, wrapped to 32 bits like int(x).
    // toInt64: as toInt but saturating at the qint64 range instead of wrapping.
    // toString: undefined -> "undefined", null -> "null", numbers as ActionScript prints them
    //   ("3", "1.5", "NaN"), dates as ISO 8601 UTC, XML as its text, arrays joined with ",",
    //   objects as "[object Class]".
    bool toBool() const;
    double toDouble(bool* ok = nullptr) const;
    int toInt(bool* ok = nullptr) const;
    qint64 toInt64(bool* ok = nullptr) const;
    QString toString() const;
    QByteArray toByteArray() const; // ByteArray bytes; strings as UTF-8; otherwise empty
    double dateValue() const;       // ms since epoch for dates, NaN otherwise
    qint16 dateTimezone() const;    // AMF0 time-zone field as received (informational only)
    QDateTime toDateTime() const;   // UTC; invalid for non-dates

    // Objects.
    QString className() const;                    // "" for anonymous and non-objects
    std::shared_ptr<const Traits> traits() const; // objects only, else null
    bool isDynamic() const;
    bool isExternalizable() const;
    QByteArray externalData() const;
    // Collection wrappers (ArrayCollection, ObjectProxy...) are externalizable with a body that is
    // one AMF3 value: that value. Undefined for other objects.
    Value externalBody() const;

    // Named members of objects (sealed then dynamic), ECMA arrays and arrays' associative part.
    // get/operator[] return undefined when missing or when this value has no members.
    Value get(const QString& key) const;
    Value operator[](const QString& key) const { return get(key); }
    Value operator[](const char* key) const { return get(QString::fromUtf8(key)); }
    bool contains(const QString& key) const;
    // The member as stored, without a copy, or null when missing or when this value has no members.
    // A back reference is stored weakly: read it through get(), or make it strong(). Valid while
    // this value lives and is not changed.
    const Value* find(const QString& key) const;
    QStringList keys() const;      // in wire/insertion order
    QList<Member> members() const; // in wire/insertion order
    // Sets a member, keeping its position if present, appending otherwise. Setting an unknown name
    // on a sealed object makes the object dynamic. Throws IllegalOperationError on other types.
    void set(const QString& key, const Value& value);
    bool remove(const QString& key); // dynamic/associative members only

    // Dense elements of arrays and vectors; dictionary entries.
    qsizetype size() const;          // dense length; dictionary entry count; 0 otherwise
    Value at(qsizetype index) const; // undefined when out of range
    Value operator[](int index) const { return at(index); }
    QList<Value> elements() const;
    void append(const Value& value);                 // arrays and vectors
    void setAt(qsizetype index, const Value& value); // arrays grow with undefined; vectors too
    VectorKind vectorKind() const;
    bool isFixedVector() const;
    QString vectorTypeName() const; // vector of objects' element type name ("*" = any)
    QList<Entry> dictionaryEntries() const;
    bool hasWeakKeys() const;

    // A new container with the same traits, members and elements; nested containers are shared,
    // not copied. Other values are returned as they are.
    Value shallowCopy() const;

    // The same node (not merely equal content).
    bool isSameNode(const Value& other) const;

    // Deep equality, for tests: same kinds (Int 1 != Double 1.0), same traits, same member order.
    // Dates compare by time only (the AMF0 time-zone field carries no meaning). NaN equals NaN.
    bool operator==(const Value& other) const;

    // One-line debug form, e.g. Point{x: 1, y: 2.5} [1, "a", null]; aliases and cycles are shown
    // as references instead of being expanded again.
    QString toDebugString() const;

    // QVariant view for QML and JSON: objects become QVariantMap (member order is lost), arrays
    // QVariantList (QVariantMap if they have an associative part), dates QDateTime, undefined an
    // invalid QVariant, null std::nullptr_t. fromVariant builds the reverse (maps in key order).
    QVariant toVariant() const;
    static Value fromVariant(const QVariant& v);

    // For the readers and writers of this library.
    detail::Node* node() const;
    detail::ObjectNode* objectNode() const;
    detail::ArrayNode* arrayNode() const; // EcmaArray and Array
    detail::VectorNode* vectorNode() const;
    detail::DictionaryNode* dictionaryNode() const;
    static Value fromNode(Type type, std::shared_ptr<detail::Node> node);
    Value weakened() const; // a handle that does not keep the node alive
    Value strong() const;   // a handle that does; undefined if the node is gone
    bool isWeak() const { return std::holds_alternative<std::weak_ptr<detail::Node>>(m_data); }

private:
    struct DateData {
        double ms = 0;
        qint16 timezone = 0;
    };
    using Data = std::variant<std::monostate, bool, qint64, double, DateData, QString, QByteArray,
                              std::shared_ptr<detail::Node>, std::weak_ptr<detail::Node>>;
    Value(Type type, Data data) : m_type(type), m_data(std::move(data)) {}

    Type m_type = Type::Undefined;
    Data m_data;
};

// The named members of a value, read in place in the order members() gives them: no name or value
// is copied, which matters where every record of a key frame is read field by field. A member held
// weakly (a back reference into a container) is given as a strong handle kept by the view. Valid
// while the value lives and is not changed.
class MemberView {
public:
    explicit MemberView(const Value& value);

    qsizetype size() const { return m_sealedCount + m_dynamicCount; }
    bool isEmpty() const { return size() == 0; }
    const QString& name(qsizetype i) const {
        return i < m_sealedCount ? (*m_sealedNames)[i] : m_dynamic[i - m_sealedCount].first;
    }
    const Value& value(qsizetype i) const {
        if (!m_strong.empty())
            return m_strong[std::size_t(i)];
        return i < m_sealedCount ? m_sealed[i] : m_dynamic[i - m_sealedCount].second;
    }

private:
    const QStringList* m_sealedNames = nullptr;
    const Value* m_sealed = nullptr;
    qsizetype m_sealedCount = 0;
    const Value::Member* m_dynamic = nullptr;
    qsizetype m_dynamicCount = 0;
    std::vector<Value> m_strong; // every member, only when one of them is held weakly
};

QDebug operator<<(QDebug debug, const Value& value);
void PrintTo(const Value& value, std::ostream* os); // GoogleTest failure messages
const char* typeName(Type type);

} // namespace platform::amf
