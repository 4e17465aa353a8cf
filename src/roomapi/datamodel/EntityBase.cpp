#include "roomapi/datamodel/EntityBase.h"

#include "platform/core/Error.h"
#include "roomapi/datamodel/EntityCollection.h"
#include "roomapi/datamodel/FieldConversion.h"

#include <QCoreApplication>
#include <algorithm>

namespace roomapi {

using platform::amf::Value;

void releaseLater(QObject* object) {
    if (!object)
        return;
    if (QCoreApplication::instance())
        object->deleteLater();
    else
        delete object; // no event loop will ever run
}

EntityBase::EntityBase() = default;

EntityBase::~EntityBase() = default;

void EntityBase::setID(int value) {
    writeField(this, m_id, value, "ID", &EntityBase::IDChanged);
}

void EntityBase::ReadFromObject(const Value& record) {
    readRecord(record, platform::amf::MemberView(record));
}

void EntityBase::connectNotify(const QMetaMethod& signal) {
    QObject::connectNotify(signal);
    m_connected = true;
}

void EntityBase::readRecord(const Value& record, const platform::amf::MemberView& members,
                            const FieldInfo* const* declared) {
    if (!record.hasMembers())
        throw platform::FormatError(QStringLiteral("A row of %1 is made from a record, not from %2")
                                        .arg(tableName(), record.toString()));
    m_dynamicObj = convert::copyRecord(record, members);
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (declared)
            assignField(declared[i], members.name(i), members.value(i));
        else
            assignField(members.name(i), members.value(i));
    }
}

void EntityBase::UpdateProperty(const QString& key, const Value& value) {
    if (schema().sealed() && !schema().field(key)) {
        ignoreUndeclared(key);
        return;
    }
    assignField(key, value);
    if (!m_dynamicObj.hasMembers())
        m_dynamicObj = Value::object();
    m_dynamicObj.set(key, convert::deepCopy(value));
}

void EntityBase::Setup(RoomOwner* owner) {
    if (m_hxapi == owner)
        return;
    RoomOwner* old = m_hxapi;
    m_hxapi = owner;
    emit HXAPIChanged();
    if (wantsReports("HXAPI"))
        reportChange("HXAPI", toVariant(old), toVariant(owner));
}

void EntityBase::Destroy(RoomOwner*) {
    Setup(nullptr);
}

Value EntityBase::field(const QString& name) const {
    if (const FieldInfo* f = schema().field(name))
        return f->read ? f->read(*this) : Value();
    if (const Undeclared* u = undeclared(name))
        return u->value;
    return Value();
}

EntityBase* EntityBase::rowField(const QString& name) const {
    if (const FieldInfo* f = schema().field(name))
        return f->row ? f->row(*this) : nullptr;
    const Undeclared* u = undeclared(name);
    return u ? u->row.get() : nullptr;
}

EntityCollection* EntityBase::childList(const QString& name) const {
    const FieldInfo* f = schema().field(name);
    return f && f->list ? f->list(*this) : nullptr;
}

QStringList EntityBase::undeclaredFields() const {
    QStringList names;
    for (const Undeclared& u : m_undeclared)
        names.append(u.name);
    return names;
}

bool EntityBase::wantsReports(const char* name) const {
    return hasEventListener(platform::PropertyChangeEvent::PROPERTY_CHANGE) ||
           std::any_of(m_holders.begin(), m_holders.end(),
                       [name](const EntityCollection* list) { return list->followsRowChanges(name); });
}

void EntityBase::reportChange(const char* name, const QVariant& oldValue, const QVariant& newValue) {
    notifyPropertyChange(this, name, oldValue, newValue);
    if (m_holders.empty())
        return;
    const QString property = QString::fromLatin1(name);
    // A report may change which lists hold the row; each list that still holds it reports once.
    const Holders holders = m_holders;
    for (qsizetype i = 0; i < holders.size(); ++i) {
        if (std::find(holders.begin(), holders.begin() + i, holders[i]) != holders.begin() + i)
            continue;
        if (std::find(m_holders.begin(), m_holders.end(), holders[i]) != m_holders.end())
            holders[i]->rowChanged(*this, property, oldValue, newValue);
    }
}

void EntityBase::assignField(const FieldInfo* f, const QString& name, const Value& value) {
    if (f) {
        if (!f->assign)
            convert::refuse(value.toString(), fieldTypeName(f->type), tableName(), name);
        f->assign(*this, value);
        return;
    }
    if (schema().sealed()) {
        ignoreUndeclared(name);
        return;
    }
    if (Undeclared* u = undeclared(name)) {
        u->value = value;
        u->row.reset();
    } else {
        m_undeclared.push_back({name, value, nullptr});
    }
}

void EntityBase::setRowField(const FieldInfo* f, const QString& name, std::shared_ptr<EntityBase> row) {
    if (f) {
        if (!f->link)
            convert::refuse(row ? QStringLiteral("[object %1]").arg(row->tableName())
                                : QStringLiteral("null"),
                            fieldTypeName(f->type), tableName(), name);
        f->link(*this, std::move(row));
        return;
    }
    if (schema().sealed()) {
        ignoreUndeclared(name);
        return;
    }
    if (Undeclared* u = undeclared(name)) {
        u->row = std::move(row);
        u->value = Value();
    } else {
        m_undeclared.push_back({name, Value(), std::move(row)});
    }
}

// A sealed row has no room for fields it does not declare. Refusing the whole record would stop a
// key frame at the first such row (and every reconnect after it) when the server adds a field, so
// the field is dropped with a trace instead.
void EntityBase::ignoreUndeclared(const QString& name) const {
    qDebug().noquote()
        << QStringLiteral("Cannot create property %1 on %2; the field is ignored.").arg(name, tableName());
}

EntityBase::Undeclared* EntityBase::undeclared(const QString& name) {
    auto it = std::find_if(m_undeclared.begin(), m_undeclared.end(),
                           [&](const Undeclared& u) { return u.name == name; });
    return it == m_undeclared.end() ? nullptr : &*it;
}

const EntityBase::Undeclared* EntityBase::undeclared(const QString& name) const {
    return const_cast<EntityBase*>(this)->undeclared(name);
}

void EntityBase::removeHolder(EntityCollection* list) {
    auto it = std::find(m_holders.begin(), m_holders.end(), list);
    if (it != m_holders.end())
        m_holders.erase(it);
}

void EntityBase::removePendingChild(const FieldInfo* list, const EntityBase& child) {
    // The last one, as a made list takes it out.
    for (auto it = m_pendingChildren.rbegin(); it != m_pendingChildren.rend(); ++it)
        if (it->first == list && it->second.get() == &child) {
            m_pendingChildren.erase(std::next(it).base());
            return;
        }
}

void EntityBase::adoptPendingChildren(EntityCollection* list) const {
    if (m_pendingChildren.empty())
        return;
    std::vector<std::shared_ptr<EntityBase>> children;
    std::erase_if(m_pendingChildren, [&](auto& pending) {
        if (pending.first->table != list->TableName())
            return false;
        children.push_back(std::move(pending.second));
        return true;
    });
    for (const auto& child : children)
        list->addChild(child);
}

void EntityBase::releaseLinks() {
    m_pendingChildren.clear();
    for (const FieldInfo& f : schema().fields()) {
        if (f.release)
            f.release(*this);
        else if (f.existingList)
            if (EntityCollection* list = f.existingList(*this))
                list->releaseRows();
    }
    for (Undeclared& u : m_undeclared)
        u.row.reset();
}

void refuseRow(const EntityBase& row, const EntityBase& child, const QString& field) {
    convert::refuse(QStringLiteral("[object %1]").arg(QString::fromLatin1(row.metaObject()->className())),
                    "row", child.tableName(), field);
}

} // namespace roomapi
