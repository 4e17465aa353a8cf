#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Observable.h"
#include "roomapi/datamodel/EntitySchema.h"
#include "roomapi/datamodel/RoomOwner.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVarLengthArray>
#include <QVariant>
#include <memory>
#include <typeinfo>
#include <vector>

namespace roomapi {

class EntityCollection;

// Lets go of a row or stream on the event loop rather than at once: the last holder may let go in
// the middle of a report that the object itself is making.
void releaseLater(QObject* object);

// Rows are shared: a child keeps its removed parent, Me keeps its removed row, a failed add leaves
// the links it made. Every row is made through this so that it is released safely.
template <class T> std::shared_ptr<T> makeRow() {
    return std::shared_ptr<T>(new T, [](T* row) { releaseLater(row); });
}

// Base of the rows of the 18 tables. The declared fields of a row class are observable properties
// (reported with old and new value, only when the value changes) and convert what they are given
// to their type. Undeclared fields are kept aside unchanged and without reports, unless the class
// is sealed (a sealed row drops them with a trace). Every list that holds the row reports each change of a
// declared field after the row's own observers have seen it.
class EntityBase : public QObject,
                   public platform::Observable,
                   public std::enable_shared_from_this<EntityBase> {
    Q_OBJECT
    Q_PROPERTY(int ID READ ID NOTIFY IDChanged)
    Q_PROPERTY(roomapi::RoomOwner* HXAPI READ HXAPI NOTIFY HXAPIChanged)
public:
    ~EntityBase() override;

    virtual const TableSchema& schema() const = 0;
    const QString& tableName() const { return schema().name(); }

    int ID() const { return m_id; }
    RoomOwner* HXAPI() const { return m_hxapi.data(); }
    // A copy of the record that made the row, with every later field update written into it too.
    const platform::amf::Value& DynamicObj() const { return m_dynamicObj; }

    // DynamicObj becomes a copy of the record, then each of its fields is assigned by name.
    void ReadFromObject(const platform::amf::Value& record);
    // Assigns the field and the same key of DynamicObj.
    void UpdateProperty(const QString& key, const platform::amf::Value& value);
    virtual void Setup(RoomOwner* owner);
    virtual void Destroy(RoomOwner* owner);

    // A field by name: a declared scalar as an AMF value, an undeclared field as stored, else
    // undefined.
    platform::amf::Value field(const QString& name) const;
    // A row-valued field by name (declared, or an undeclared parent that linking set), or null.
    EntityBase* rowField(const QString& name) const;
    EntityCollection* childList(const QString& name) const;
    QStringList undeclaredFields() const;

    template <class T = EntityBase> std::shared_ptr<T> shared() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

signals:
    void IDChanged();
    void HXAPIChanged();

protected:
    EntityBase();

    // Qt may call this with its connection lock held: it only takes note.
    void connectNotify(const QMetaMethod& signal) override;

    void setID(int value);
    // For the generated list getters: a list just made takes the children linked before it existed.
    void adoptPendingChildren(EntityCollection* list) const;
    // Called as each child list is made, before it takes those children: a row class that follows
    // one of its lists starts following it here, so lists nobody follows or fills are never made.
    virtual void childListMade(EntityCollection& list) { Q_UNUSED(list); }

    template <class Obj, class T, class V>
    void writeField(Obj* self, T& field, V&& value, const char* name, void (Obj::*notify)()) {
        if (sameValue(field, value))
            return;
        T old = std::move(field);
        field = std::forward<V>(value);
        if (signalsWanted())
            (self->*notify)();
        if (wantsReports(name))
            reportChange(name, toVariant(old), toVariant(field));
    }

    // Row-valued fields keep their row alive; the old one lives until the reports are made.
    template <class Obj, class T>
    void writeRow(Obj* self, std::shared_ptr<T>& field, std::shared_ptr<T> value, const char* name,
                  void (Obj::*notify)()) {
        if (field == value)
            return;
        std::shared_ptr<T> old = std::move(field);
        field = std::move(value);
        if (signalsWanted())
            (self->*notify)();
        if (wantsReports(name))
            reportChange(name, toVariant(old.get()), toVariant(field.get()));
    }

    static QVariant toVariant(const platform::amf::Value& v) { return QVariant::fromValue(v); }
    template <class T> static QVariant toVariant(const T& v) { return platform::Observable::toVariant(v); }

private:
    friend class EntityCollection;

    struct Undeclared {
        QString name;
        platform::amf::Value value;
        std::shared_ptr<EntityBase> row; // an undeclared parent, set by linking
    };

    static bool sameValue(double a, double b) { return a == b || (a != a && b != b); }
    static bool sameValue(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }
    static bool sameValue(const QDateTime& a, const QDateTime& b) {
        return a.isValid() == b.isValid() && (!a.isValid() || a == b);
    }
    static bool sameValue(const platform::amf::Value& a, const platform::amf::Value& b) {
        // Objects are told apart by identity, as the server's records are.
        if (a.isComplex() || b.isComplex())
            return a.isSameNode(b);
        return a == b;
    }
    template <class T> static bool sameValue(const T& a, const T& b) { return a == b; }

    // Whether a change of a field has anyone to reach: an observer of the row, or a list holding it
    // that is sorted, shown or observed (most lists are none of these).
    bool wantsReports(const char* name) const;
    void reportChange(const char* name, const QVariant& oldValue, const QVariant& newValue);

    // declared, when given, holds the declared field (or null) of each member's name, in order.
    void readRecord(const platform::amf::Value& record, const platform::amf::MemberView& members,
                    const FieldInfo* const* declared = nullptr);
    void assignField(const QString& name, const platform::amf::Value& value) {
        assignField(schema().field(name), name, value);
    }
    // f is the declared field of that name, or null.
    void assignField(const FieldInfo* f, const QString& name, const platform::amf::Value& value);
    void setRowField(const QString& name, std::shared_ptr<EntityBase> row) {
        setRowField(schema().field(name), name, std::move(row));
    }
    void setRowField(const FieldInfo* f, const QString& name, std::shared_ptr<EntityBase> row);
    void ignoreUndeclared(const QString& name) const;
    Undeclared* undeclared(const QString& name);
    const Undeclared* undeclared(const QString& name) const;

    // Children linked to this row while the unsorted list that is to hold them does not exist yet,
    // in the order they came. Most such lists are never asked for, and one list object per parent
    // and kind of child costs more than the children; the list takes them when it is made.
    void addPendingChild(const FieldInfo* list, std::shared_ptr<EntityBase> child) {
        if (m_pendingChildren.empty())
            m_pendingChildren.reserve(4);
        m_pendingChildren.emplace_back(list, std::move(child));
    }
    void removePendingChild(const FieldInfo* list, const EntityBase& child);

    // The lists that hold the row (once per holding), told of every field change.
    void addHolder(EntityCollection* list) {
        m_holders.push_back(list);
        m_everHeld = true;
    }
    bool signalsWanted() const { return m_connected || m_everHeld; }
    void removeHolder(EntityCollection* list);
    // Drops every row reference and empties the child lists without reports, when the database
    // goes, so rows that refer to each other do not keep each other alive.
    void releaseLinks();

    int m_id = 0;
    QPointer<RoomOwner> m_hxapi;
    platform::amf::Value m_dynamicObj;
    std::vector<Undeclared> m_undeclared;
    mutable std::vector<std::pair<const FieldInfo*, std::shared_ptr<EntityBase>>> m_pendingChildren;
    // A row is held by its table and by one list per parent: kept inline, it costs no allocation.
    using Holders = QVarLengthArray<EntityCollection*, 4>;
    Holders m_holders;
    // A row that no list has held yet cannot be reached by a view or a service, so until one does
    // (or something connects to it, which its factory may) its signals have no one to reach and are
    // not emitted: a key frame fills tens of thousands of fields of rows on their way in.
    bool m_connected = false;
    bool m_everHeld = false;
};

// For the generated link functions: the parent as the field's row class, or the TypeError when a
// factory made a row of another class for that table.
template <class T>
std::shared_ptr<T> castRow(std::shared_ptr<EntityBase> row, const EntityBase& child, const QString& field);

void refuseRow(const EntityBase& row, const EntityBase& child, const QString& field);

template <class T>
std::shared_ptr<T> castRow(std::shared_ptr<EntityBase> row, const EntityBase& child, const QString& field) {
    if (!row)
        return nullptr;
    const EntityBase& made = *row;
    if (typeid(made) == typeid(T)) // the factory's own class: no search of the class tree
        return std::static_pointer_cast<T>(std::move(row));
    auto typed = std::dynamic_pointer_cast<T>(row);
    if (!typed)
        refuseRow(*row, child, field);
    return typed;
}

} // namespace roomapi
