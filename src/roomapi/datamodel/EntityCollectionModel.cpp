// The list-model side of EntityCollection: how row changes reach QML views.
#include "roomapi/datamodel/EntityCollection.h"

#include <QMetaMethod>
#include <algorithm>

namespace roomapi {

// Qt may call these with its connection lock held, where asking isSignalConnected() deadlocks, so
// they only mark the answer stale; it is worked out again at the next change of the list.
void EntityCollection::connectNotify(const QMetaMethod& signal) {
    QAbstractListModel::connectNotify(signal);
    m_watchersStale = true;
}

void EntityCollection::disconnectNotify(const QMetaMethod& signal) {
    QAbstractListModel::disconnectNotify(signal);
    m_watchersStale = true;
}

void EntityCollection::updateWatchers() {
    if (!m_watchersStale)
        return;
    m_watchersStale = false;
    auto connected = [this](auto signal) { return isSignalConnected(QMetaMethod::fromSignal(signal)); };
    m_dataWatched = connected(&QAbstractItemModel::dataChanged);
    m_rowsWatched =
        connected(&QAbstractItemModel::rowsAboutToBeInserted) ||
        connected(&QAbstractItemModel::rowsInserted) ||
        connected(&QAbstractItemModel::rowsAboutToBeRemoved) || connected(&QAbstractItemModel::rowsRemoved) ||
        connected(&QAbstractItemModel::rowsAboutToBeMoved) || connected(&QAbstractItemModel::rowsMoved) ||
        connected(&QAbstractItemModel::layoutAboutToBeChanged) ||
        connected(&QAbstractItemModel::layoutChanged) ||
        connected(&QAbstractItemModel::modelAboutToBeReset) || connected(&QAbstractItemModel::modelReset);
}

bool EntityCollection::modelWatched(int firstMoved) {
    updateWatchers();
    // Most child lists are never shown, and the model's own bookkeeping of a change costs more than
    // the change: it is skipped while no view is connected and no index into the list is kept at or
    // after the first row that moves (an index before it stays right). Asking Qt for the kept
    // indexes makes a list, so appends, which move no row, do not ask.
    if (m_rowsWatched)
        return true;
    return firstMoved < count() && !persistentIndexList().isEmpty();
}

void EntityCollection::insertAt(int position, std::shared_ptr<EntityBase> row) {
    const bool watched = modelWatched(position);
    if (watched)
        beginInsertRows(QModelIndex(), position, position);
    row->addHolder(this);
    if (m_primary) {
        // A table only appends, so arrival numbers stay ascending.
        Q_ASSERT(position == count());
        m_arrivals.push_back(m_nextArrival);
        m_arrivalOfID.insert(row->ID(), m_nextArrival++);
    }
    m_rows.insert(m_rows.begin() + position, std::move(row));
    if (watched)
        endInsertRows();
    emit countChanged();
}

std::shared_ptr<EntityBase> EntityCollection::takeAt(int position) {
    const bool watched = modelWatched(position);
    if (watched)
        beginRemoveRows(QModelIndex(), position, position);
    std::shared_ptr<EntityBase> row = std::move(m_rows[std::size_t(position)]);
    m_rows.erase(m_rows.begin() + position);
    if (m_primary) {
        const quint64 arrival = m_arrivals[std::size_t(position)];
        m_arrivals.erase(m_arrivals.begin() + position);
        const auto it = m_arrivalOfID.find(row->ID());
        if (it != m_arrivalOfID.end() && *it == arrival)
            m_arrivalOfID.erase(it);
    }
    row->removeHolder(this);
    if (watched)
        endRemoveRows();
    emit countChanged();
    return row;
}

void EntityCollection::moveRow(int from, int to) {
    const bool watched = modelWatched(std::min(from, to));
    if (watched)
        beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    if (to > from)
        std::rotate(m_rows.begin() + from, m_rows.begin() + from + 1, m_rows.begin() + to + 1);
    else
        std::rotate(m_rows.begin() + to, m_rows.begin() + from, m_rows.begin() + from + 1);
    if (watched)
        endMoveRows();
}

// ---- list model -----------------------------------------------------------------------------------

int EntityCollection::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant EntityCollection::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return QVariant();
    EntityBase* row = at(index.row());
    if (role == EntityRole)
        return QVariant::fromValue(static_cast<QObject*>(row));
    const QHash<int, QByteArray> roles = roleNames();
    const auto it = roles.constFind(role);
    return it == roles.constEnd() ? QVariant() : row->property(it->constData());
}

QHash<int, QByteArray> EntityCollection::roleNames() const {
    if (m_roles.isEmpty()) {
        m_roles.insert(EntityRole, QByteArrayLiteral("entity"));
        if (const TableSchema* schema = tableSchema(m_tableName)) {
            int role = EntityRole + 1;
            for (const FieldInfo& f : schema->fields()) {
                if (f.type == FieldType::List || f.type == FieldType::Reserved)
                    continue;
                m_roles.insert(role, f.name.toUtf8());
                m_roleOfField.insert(f.name, role);
                ++role;
            }
        }
    }
    return m_roles;
}

int EntityCollection::roleOf(const QString& property) const {
    roleNames();
    return m_roleOfField.value(property, -1);
}

} // namespace roomapi
