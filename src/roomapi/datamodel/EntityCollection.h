#pragma once

#include "platform/amf/Value.h"
#include "platform/core/Observable.h"
#include "roomapi/datamodel/CollectionChangeEvent.h"
#include "roomapi/datamodel/EntityBase.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace roomapi {

class RoomOwner;

// Where a table finds the tables of its parents: the database it belongs to.
class TableDirectory {
public:
    virtual ~TableDirectory() = default;
    virtual EntityCollection* GetCollection(const QString& tableName) const = 0;
};

// One table of the room database, or a child list inside a row. A table holds its rows in arrival
// order and makes, sets up and destroys them; a child list refers to rows that their own table
// made, in arrival order or kept sorted by one field. Changes go to C++ observers as
// CollectionChangeEvent ("collectionChange") through the dispatcher, and to QML views through the
// list model (role "entity" is the row, and each declared field of the table is a role of its name);
// a refresh needs no model signal, since a list is always in its order. Rows reach QML only as model
// data and properties, which leave them owned by C++.
class EntityCollection : public QAbstractListModel, public platform::Observable {
    Q_OBJECT
    Q_PROPERTY(QString TableName READ TableName NOTIFY TableNameChanged)
    Q_PROPERTY(bool IsPrimaryTable READ IsPrimaryTable NOTIFY IsPrimaryTableChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    using RowFactory = std::function<std::shared_ptr<EntityBase>()>;
    using Rows = std::vector<std::shared_ptr<EntityBase>>;
    static constexpr int EntityRole = Qt::UserRole;
    // The most rows one table holds. The largest rooms have 5,000 members and key frames of 20,000
    // records in all, so only a server flooding us with adds meets it.
    static constexpr int MaxRowsPerTable = 100'000;

    explicit EntityCollection(QString tableName = QString(), RowFactory makeRow = {}, bool primary = false,
                              QObject* parent = nullptr);
    ~EntityCollection() override;

    // A child list of a row: named after the child table, kept sorted by sortField when given.
    static EntityCollection* makeChildList(const QString& tableName, const QString& sortField,
                                           QObject* parent);
    // A plain list of the given rows in the given order, linked to nothing (a snapshot that a row
    // class derives from one of its lists).
    static std::unique_ptr<EntityCollection> makeListOf(const QString& tableName, const Rows& rows);

    const QString& TableName() const { return m_tableName; }
    bool IsPrimaryTable() const { return m_primary; }
    const QString& sortField() const { return m_sortField; }

    void Setup(RoomOwner* owner);
    void Destroy(RoomOwner* owner);
    // Removes every row, the last first.
    void Clear();

    int GetIndexByID(int id) const;
    int GetIndexByIDUsingTraverse(int id) const;
    int GetIndexByIDUsingBinarySearch(int id) const;
    EntityBase* GetEntityByID(int id) const;
    std::shared_ptr<EntityBase> entityByID(int id) const;

    // Row events of a table: make a row from the record, link it to its parents and append it;
    // destroy, take out and unlink a row; set one field, relinking when it is a foreign key. An add
    // whose ID the table holds already, or that would take it past MaxRowsPerTable, is refused with
    // an error before anything changes, as is an update of ID to an ID another row has.
    void AddEntity(const platform::amf::Value& record);
    void RemoveEntityByID(int id);
    void UpdateEntity(int id, const QString& key, const platform::amf::Value& value);

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    EntityBase* at(int position) const { return m_rows.at(std::size_t(position)).get(); }
    template <class T> T* rowAt(int position) const { return static_cast<T*>(at(position)); }
    const Rows& rows() const { return m_rows; }
    RoomOwner* owner() const { return m_owner.data(); }

    // The tables a primary table finds parents in (set by the database).
    void setDirectory(const TableDirectory* directory) {
        m_directory = directory;
        m_parentLinks.clear();
        m_parentLinkOf.clear();
        m_planSchema = nullptr; // plans point into the links
        m_fieldPlans.clear();
        m_planAt.clear();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void TableNameChanged();
    void IsPrimaryTableChanged();
    void countChanged();

private:
    friend class EntityBase;

    struct ParentLink;
    // info is the declared field of that name in the row's class, when the caller knows it.
    void linkToParent(EntityBase& row, const QString& key, const FieldInfo* info, ParentLink* link);
    void linkToParent(EntityBase& row, const QString& key) {
        linkToParent(row, key, row.schema().field(key), nullptr);
    }
    void unlinkFromParent(EntityBase& row, const QString& key);
    // What a foreign key of this table's rows leads to, worked out once per key name. The fields it
    // sets on the child and the list it fills in the parent are looked up again only when a row of
    // another class comes (a factory may make one).
    struct ParentLink {
        QString parentName; // the key without "ID"
        QString listName;   // this table's name with "List"
        EntityCollection* table = nullptr;
        const TableSchema* childSchema = nullptr;
        const FieldInfo* parentField = nullptr; // parentName in childSchema
        const TableSchema* parentSchema = nullptr;
        const FieldInfo* listField = nullptr; // listName in parentSchema
    };
    ParentLink& parentLink(const QString& key);
    // What a field name of this table's records is, worked out once per name: every record of a
    // key frame repeats the same few names.
    struct FieldPlan {
        const FieldInfo* info = nullptr; // the declared field of the row class, if any
        bool foreignKey = false;
        ParentLink* link = nullptr; // foreign keys: where they lead
    };
    // A server may send any names, so the plans are dropped rather than grown past this.
    static constexpr qsizetype MaxFieldPlans = 256;
    // The plan of the name at that position of a record.
    FieldPlan fieldPlan(const TableSchema& schema, const QString& name, qsizetype position);

    // The list side of linking: places the row and reports it added, then refreshed.
    void addChild(const std::shared_ptr<EntityBase>& row);
    void removeChild(EntityBase& row);
    // Steps 2 to 4 of a removal, for the row at position.
    void removeRowAt(int position);

    void insertAt(int position, std::shared_ptr<EntityBase> row);
    std::shared_ptr<EntityBase> takeAt(int position);
    void moveRow(int from, int to);
    int positionOf(const EntityBase& row, int hint = -1) const;
    int sortedPosition(double value, int skipAt) const;
    int findSorted(const EntityBase& row, double value) const;
    double sortValue(const EntityBase& row) const;

    void rowChanged(EntityBase& row, const QString& property, const QVariant& oldValue,
                    const QVariant& newValue);
    // Whether rowChanged has anything to do for a change of the property: keep the order, tell a
    // view or an observer.
    bool followsRowChanges(const char* property) const {
        return m_watchersStale || m_dataWatched ||
               hasEventListener(CollectionChangeEvent::COLLECTION_CHANGE) ||
               (!m_sortField.isEmpty() && m_sortField == QLatin1StringView(property));
    }
    void report(CollectionChangeEvent::Kind kind, EntityBase* row, int location, int oldLocation = -1);
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;
    void updateWatchers();
    // Whether a change that moves the rows from firstMoved on must go through the model's signals.
    bool modelWatched(int firstMoved);
    int roleOf(const QString& property) const;
    void releaseRows();
    void rememberMade(const std::shared_ptr<EntityBase>& row);
    void compactMade();

    QString m_tableName;
    RowFactory m_makeRow;
    bool m_primary;
    QString m_sortField;
    const FieldInfo* m_sortInfo = nullptr;
    QPointer<RoomOwner> m_owner;
    const TableDirectory* m_directory = nullptr;
    Rows m_rows;
    // Every row this table made that may still live, so that the links between them are undone
    // when the table goes (rows of a removed parent and of a failed add keep each other otherwise).
    std::vector<std::weak_ptr<EntityBase>> m_made;
    // Tables: the arrival number of each row (ascending, one per row of m_rows) and of each ID, so
    // that finding an ID is a hash lookup and a binary search, in whatever order the IDs came.
    std::vector<quint64> m_arrivals;
    QHash<int, quint64> m_arrivalOfID;
    quint64 m_nextArrival = 0;
    mutable std::size_t m_lastFound = 0; // the position GetIndexByID found last, tried first
    std::size_t m_madeCompactAt = 1024;
    // One link per foreign key name (at most one per table), kept where plans can point at them.
    // (Not a deque: an empty one allocates, and every child list has one.)
    std::vector<std::unique_ptr<ParentLink>> m_parentLinks;
    QHash<QString, ParentLink*> m_parentLinkOf;
    const TableSchema* m_planSchema = nullptr; // the row class m_fieldPlans were worked out for
    QHash<QString, FieldPlan> m_fieldPlans;
    std::vector<std::pair<QString, FieldPlan>> m_planAt; // by position in the last records
    bool m_rowsWatched = false;                          // a view follows the rows
    bool m_dataWatched = false;                          // a view follows the fields
    bool m_watchersStale = false; // connections changed since the two flags were worked out
    mutable QHash<int, QByteArray> m_roles;
    mutable QHash<QString, int> m_roleOfField;
};

} // namespace roomapi
