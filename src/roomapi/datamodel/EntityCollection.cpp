#include "roomapi/datamodel/EntityCollection.h"

#include "platform/core/Error.h"
#include "roomapi/datamodel/FieldConversion.h"

#include <QMetaMethod>
#include <QVarLengthArray>
#include <algorithm>

namespace roomapi {

using platform::amf::Value;

EntityCollection::EntityCollection(QString tableName, RowFactory makeRow, bool primary, QObject* parent)
    : QAbstractListModel(parent), m_tableName(std::move(tableName)), m_makeRow(std::move(makeRow)),
      m_primary(primary) {}

EntityCollection::~EntityCollection() {
    for (const auto& row : m_rows)
        row->removeHolder(this);
    if (m_primary)
        for (const auto& made : m_made)
            if (auto row = made.lock())
                row->releaseLinks();
}

EntityCollection* EntityCollection::makeChildList(const QString& tableName, const QString& sortField,
                                                  QObject* parent) {
    auto* list = new EntityCollection(tableName, {}, false, parent);
    if (!sortField.isEmpty()) {
        list->m_sortField = sortField;
        const TableSchema* schema = tableSchema(tableName);
        list->m_sortInfo = schema ? schema->field(sortField) : nullptr;
        if (list->m_sortInfo && !list->m_sortInfo->read)
            list->m_sortInfo = nullptr;
    }
    return list;
}

std::unique_ptr<EntityCollection> EntityCollection::makeListOf(const QString& tableName, const Rows& rows) {
    auto list = std::make_unique<EntityCollection>(tableName);
    for (const auto& row : rows)
        list->insertAt(list->count(), row);
    return list;
}

void EntityCollection::Setup(RoomOwner* owner) {
    m_owner = owner;
}

void EntityCollection::Destroy(RoomOwner*) {
    Clear();
}

void EntityCollection::Clear() {
    while (!m_rows.empty())
        removeRowAt(count() - 1);
    compactMade();
}

// ---- lookup ---------------------------------------------------------------------------------------

int EntityCollection::GetIndexByID(int id) const {
    if (!m_primary)
        return GetIndexByIDUsingTraverse(id);
    // The rows of a key frame name the same parent many times in a row, or the parents one after
    // another; a table never holds two rows with one ID, so the row found last and the one after it
    // need no lookup.
    if (m_lastFound < m_rows.size() && m_rows[m_lastFound]->ID() == id)
        return int(m_lastFound);
    if (m_lastFound + 1 < m_rows.size() && m_rows[m_lastFound + 1]->ID() == id)
        return int(++m_lastFound);
    // Rows that came out of ascending ID order are found as fast as the others.
    const auto arrival = m_arrivalOfID.constFind(id);
    if (arrival == m_arrivalOfID.cend())
        return -1;
    const auto found = std::lower_bound(m_arrivals.begin(), m_arrivals.end(), *arrival);
    if (found == m_arrivals.end() || *found != *arrival)
        return -1;
    m_lastFound = std::size_t(found - m_arrivals.begin());
    return int(m_lastFound);
}

int EntityCollection::GetIndexByIDUsingTraverse(int id) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i]->ID() == id)
            return int(i);
    return -1;
}

int EntityCollection::GetIndexByIDUsingBinarySearch(int id) const {
    int low = 0;
    int high = count() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int middleID = m_rows[std::size_t(middle)]->ID();
        if (middleID == id)
            return middle;
        if (id < middleID)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

EntityBase* EntityCollection::GetEntityByID(int id) const {
    const int position = GetIndexByID(id);
    return position < 0 ? nullptr : at(position);
}

std::shared_ptr<EntityBase> EntityCollection::entityByID(int id) const {
    const int position = GetIndexByID(id);
    return position < 0 ? nullptr : m_rows[std::size_t(position)];
}

// ---- row events -----------------------------------------------------------------------------------

void EntityCollection::AddEntity(const Value& record) {
    if (!m_makeRow)
        throw platform::IllegalOperationError(
            QStringLiteral("The list of %1 rows makes no rows").arg(m_tableName));
    if (count() >= MaxRowsPerTable)
        throw platform::Error(QStringLiteral("Table %1 is full: it holds %2 rows, the most a table may hold; "
                                             "the row is refused")
                                  .arg(m_tableName)
                                  .arg(count()));
    std::shared_ptr<EntityBase> row = m_makeRow();
    if (!row)
        throw platform::IllegalOperationError(QStringLiteral("No row class for table %1").arg(m_tableName));
    rememberMade(row);
    const platform::amf::MemberView members(record);
    const TableSchema& schema = row->schema();
    QVarLengthArray<FieldPlan, 16> plans;
    QVarLengthArray<const FieldInfo*, 16> declared;
    for (qsizetype i = 0; i < members.size(); ++i) {
        plans.push_back(fieldPlan(schema, members.name(i), i));
        declared.push_back(plans.back().info);
    }
    row->readRecord(record, members, declared.data());
    if (m_primary && m_arrivalOfID.contains(row->ID()))
        throw platform::Error(QStringLiteral("Table %1 already has a row with ID %2; the row is refused")
                                  .arg(m_tableName)
                                  .arg(row->ID()));
    // Linking reports to observers, which may change the record the view reads: the keys are taken first.
    QVarLengthArray<std::pair<QString, FieldPlan>, 4> keys;
    for (qsizetype i = 0; i < members.size(); ++i)
        if (plans[i].foreignKey)
            keys.push_back({members.name(i), plans[i]});
    for (const auto& [name, plan] : keys)
        linkToParent(*row, name, plan.info, plan.link);
    const int position = count();
    insertAt(position, row);
    report(CollectionChangeEvent::Kind::Add, row.get(), position);
    row->Setup(m_owner);
}

void EntityCollection::RemoveEntityByID(int id) {
    const int position = GetIndexByID(id);
    if (position >= 0)
        removeRowAt(position);
}

void EntityCollection::UpdateEntity(int id, const QString& key, const Value& value) {
    const int position = GetIndexByID(id);
    if (position < 0)
        throw platform::Error(QStringLiteral("Unable to find %1 with ID %2 to set property [%3] = [%4]")
                                  .arg(m_tableName, QString::number(id), key, value.toString()));
    const std::shared_ptr<EntityBase> row = m_rows[std::size_t(position)];
    if (m_primary && key == u"ID") {
        const int newID = convert::toInt(value);
        if (newID != id && m_arrivalOfID.contains(newID))
            throw platform::Error(QStringLiteral("Table %1 already has a row with ID %2; row %3 keeps its ID")
                                      .arg(m_tableName)
                                      .arg(newID)
                                      .arg(id));
        row->UpdateProperty(key, value);
        if (row->ID() != id)
            m_arrivalOfID.insert(row->ID(), m_arrivalOfID.take(id));
        return;
    }
    if (isForeignKey(key)) {
        unlinkFromParent(*row, key);
        row->UpdateProperty(key, value);
        linkToParent(*row, key);
    } else {
        row->UpdateProperty(key, value);
    }
}

void EntityCollection::removeRowAt(int position) {
    const std::shared_ptr<EntityBase> row = m_rows[std::size_t(position)];
    if (m_primary) {
        row->Destroy(m_owner);
        position = positionOf(*row, position); // Destroy's observers may have moved it
    }
    if (position >= 0) {
        takeAt(position);
        report(CollectionChangeEvent::Kind::Remove, row.get(), position);
    }
    if (m_primary)
        for (const QString& key : row->DynamicObj().keys())
            if (isForeignKey(key))
                unlinkFromParent(*row, key);
}

// ---- links between rows ---------------------------------------------------------------------------

namespace {

// A key of 0, below 0 or null links nothing. A text that is no number is none of these: it names
// no row and so fails as a missing parent.
bool namesParent(const Value& v) {
    return !v.isNullOrUndefined() && !(v.toDouble() <= 0);
}

// Whether the key names a parent, as namesParent says, and if so its ID (as Value::toInt gives it).
// Keys are integers or short decimal texts, read here without the general conversion to a number.
bool parentID(const Value& v, int* id) {
    if (v.isInt()) {
        *id = v.toInt();
        return v.toInt64() > 0;
    }
    if (v.isString()) {
        const QString text = v.toString();
        if (!text.isEmpty() && text.size() <= 9 &&
            std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            int n = 0;
            for (QChar c : text)
                n = n * 10 + (c.unicode() - u'0');
            *id = n;
            return n > 0;
        }
    }
    if (!namesParent(v))
        return false;
    *id = v.toInt();
    return true;
}

} // namespace

EntityCollection::ParentLink& EntityCollection::parentLink(const QString& key) {
    if (ParentLink* found = m_parentLinkOf.value(key))
        return *found;
    ParentLink& link = *m_parentLinks.emplace_back(std::make_unique<ParentLink>());
    link.parentName = parentTableOf(key);
    link.listName = m_tableName + QStringLiteral("List");
    link.table = m_directory ? m_directory->GetCollection(link.parentName) : nullptr;
    m_parentLinkOf.insert(key, &link);
    return link;
}

EntityCollection::FieldPlan EntityCollection::fieldPlan(const TableSchema& schema, const QString& name,
                                                        qsizetype position) {
    if (&schema != m_planSchema) {
        m_fieldPlans.clear();
        m_planAt.clear();
        m_planSchema = &schema;
    }
    // The records of a table nearly always name their fields in the same order: the name at the
    // same position last time is tried first, then every name met.
    const bool remembered = position < qsizetype(m_planAt.size());
    if (remembered) {
        // Names read from one string table share their text, so most are matched without comparing it.
        const QString& last = m_planAt[std::size_t(position)].first;
        if ((last.constData() == name.constData() && last.size() == name.size()) || last == name)
            return m_planAt[std::size_t(position)].second;
    }
    FieldPlan plan;
    if (const auto it = m_fieldPlans.constFind(name); it != m_fieldPlans.cend()) {
        plan = *it;
    } else {
        if (m_fieldPlans.size() >= MaxFieldPlans)
            m_fieldPlans.clear();
        plan.info = schema.field(name);
        plan.foreignKey = isForeignKey(name);
        if (plan.foreignKey)
            plan.link = &parentLink(name);
        m_fieldPlans.insert(name, plan);
    }
    if (remembered)
        m_planAt[std::size_t(position)] = {name, plan};
    else if (position == qsizetype(m_planAt.size()) && position < MaxFieldPlans)
        m_planAt.emplace_back(name, plan);
    return plan;
}

void EntityCollection::linkToParent(EntityBase& row, const QString& key, const FieldInfo* info,
                                    ParentLink* known) {
    const Value v = info ? (info->read ? info->read(row) : Value()) : row.field(key);
    int id = 0;
    if (!parentID(v, &id))
        return;
    ParentLink& link = known ? *known : parentLink(key);
    const std::shared_ptr<EntityBase> parent = link.table ? link.table->entityByID(id) : nullptr;
    if (!parent)
        throw platform::Error(QStringLiteral("Unable to find Parent for ") + m_tableName + QLatin1Char('.') +
                              key + QLatin1Char('=') + v.toString());
    if (&row.schema() != link.childSchema) {
        link.childSchema = &row.schema();
        link.parentField = link.childSchema->field(link.parentName);
    }
    if (&parent->schema() != link.parentSchema) {
        link.parentSchema = &parent->schema();
        link.listField = link.parentSchema->field(link.listName);
    }
    // Setting the field reports the change, and an observer may change this table meanwhile, which
    // may point the link at other fields: the one needed afterwards is taken out first. The names
    // never change, and links stay where they are while the table has its directory.
    const FieldInfo* listField = link.listField;
    const QString& parentName = link.parentName;
    const QString& listName = link.listName;
    row.setRowField(link.parentField, parentName, parent);
    if (!listField || !listField->list)
        throw platform::Error(QStringLiteral("Unable to find ") + parentName + QLatin1Char('.') + listName);
    EntityCollection* made = listField->existingList ? listField->existingList(*parent) : nullptr;
    if (!made && listField->existingList && listField->sortField.isEmpty())
        parent->addPendingChild(listField, row.shared()); // the list takes it when it is made
    else
        (made ? made : listField->list(*parent))->addChild(row.shared());
}

void EntityCollection::unlinkFromParent(EntityBase& row, const QString& key) {
    const Value v = row.field(key);
    if (!namesParent(v))
        return;
    const ParentLink link = parentLink(key); // a copy: the report of the field may change the table
    row.setRowField(link.parentName, nullptr);
    const std::shared_ptr<EntityBase> parent = link.table ? link.table->entityByID(v.toInt()) : nullptr;
    if (!parent)
        return;
    const FieldInfo* listField = parent->schema().field(link.listName);
    if (!listField || !listField->list)
        return;
    if (listField->existingList && !listField->existingList(*parent))
        parent->removePendingChild(listField, row);
    else
        listField->list(*parent)->removeChild(row);
}

void EntityCollection::addChild(const std::shared_ptr<EntityBase>& row) {
    const int position = m_sortField.isEmpty() ? count() : sortedPosition(sortValue(*row), -1);
    insertAt(position, row);
    if (!hasEventListener(CollectionChangeEvent::COLLECTION_CHANGE))
        return;
    report(CollectionChangeEvent::Kind::Add, row.get(), position);
    report(CollectionChangeEvent::Kind::Refresh, nullptr, -1);
}

void EntityCollection::removeChild(EntityBase& row) {
    // By the row itself, not by its ID: a list may hold another row with the same ID.
    const int position = positionOf(row);
    if (position < 0)
        return;
    const std::shared_ptr<EntityBase> keep = takeAt(position);
    report(CollectionChangeEvent::Kind::Remove, keep.get(), position);
    report(CollectionChangeEvent::Kind::Refresh, nullptr, -1);
}

// ---- positions ------------------------------------------------------------------------------------

int EntityCollection::positionOf(const EntityBase& row, int hint) const {
    if (hint >= 0 && hint < count() && m_rows[std::size_t(hint)].get() == &row)
        return hint;
    if (m_primary) {
        const int found = GetIndexByID(row.ID());
        if (found >= 0 && m_rows[std::size_t(found)].get() == &row)
            return found;
    } else if (!m_sortField.isEmpty()) {
        const int found = findSorted(row, sortValue(row));
        if (found >= 0)
            return found;
    }
    // Rows tend to leave in the reverse of their arrival, so the end is the place to start.
    for (int i = count() - 1; i >= 0; --i)
        if (m_rows[std::size_t(i)].get() == &row)
            return i;
    return -1;
}

double EntityCollection::sortValue(const EntityBase& row) const {
    return (m_sortInfo ? m_sortInfo->read(row) : row.field(m_sortField)).toDouble();
}

int EntityCollection::sortedPosition(double value, int skipAt) const {
    // After the rows of equal value; the row at skipAt (about to move) counts as absent.
    const int size = count() - (skipAt >= 0 ? 1 : 0);
    int low = 0;
    int high = size;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const int real = (skipAt >= 0 && middle >= skipAt) ? middle + 1 : middle;
        if (sortValue(*m_rows[std::size_t(real)]) <= value)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int EntityCollection::findSorted(const EntityBase& row, double value) const {
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (sortValue(*m_rows[std::size_t(middle)]) < value)
            low = middle + 1;
        else
            high = middle;
    }
    for (int i = low; i < count() && sortValue(*m_rows[std::size_t(i)]) == value; ++i)
        if (m_rows[std::size_t(i)].get() == &row)
            return i;
    return -1;
}

// ---- reports --------------------------------------------------------------------------------------

void EntityCollection::rowChanged(EntityBase& row, const QString& property, const QVariant& oldValue,
                                  const QVariant& newValue) {
    if (!m_sortField.isEmpty() && property == m_sortField) {
        // The list is still in the order of the old value.
        int from = findSorted(row, oldValue.toDouble());
        if (from < 0)
            from = positionOf(row);
        if (from >= 0) {
            const int to = sortedPosition(sortValue(row), from);
            if (to != from) {
                moveRow(from, to);
                report(CollectionChangeEvent::Kind::Move, &row, to, from);
            }
        }
    }
    updateWatchers();
    if (m_dataWatched) {
        const int role = roleOf(property);
        const int position = role >= 0 ? positionOf(row) : -1;
        if (position >= 0)
            emit dataChanged(index(position), index(position), {role});
    }
    if (!hasEventListener(CollectionChangeEvent::COLLECTION_CHANGE))
        return;
    CollectionChangeEvent event(CollectionChangeEvent::Kind::Update);
    event.items.push_back(&row);
    event.property = property;
    event.oldValue = oldValue;
    event.newValue = newValue;
    dispatchEvent(event);
}

void EntityCollection::report(CollectionChangeEvent::Kind kind, EntityBase* row, int location,
                              int oldLocation) {
    if (!hasEventListener(CollectionChangeEvent::COLLECTION_CHANGE))
        return;
    CollectionChangeEvent event(kind, location, oldLocation);
    if (row)
        event.items.push_back(row);
    dispatchEvent(event);
}

void EntityCollection::releaseRows() {
    if (m_rows.empty())
        return;
    beginResetModel();
    Rows rows;
    rows.swap(m_rows);
    m_arrivals.clear();
    m_arrivalOfID.clear();
    for (const auto& row : rows)
        row->removeHolder(this);
    endResetModel();
    emit countChanged();
}

void EntityCollection::rememberMade(const std::shared_ptr<EntityBase>& row) {
    m_made.push_back(row);
    if (m_made.size() >= m_madeCompactAt)
        compactMade();
}

void EntityCollection::compactMade() {
    std::erase_if(m_made, [](const std::weak_ptr<EntityBase>& w) { return w.expired(); });
    m_madeCompactAt = std::max<std::size_t>(1024, 2 * m_made.size());
}

} // namespace roomapi
