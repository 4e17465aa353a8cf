#pragma once

#include <QString>
#include <memory>

namespace roomapi {

class EntityBase;
class EntityCollection;

// The factory of the database's tables and rows. A derived factory may make its own row class for
// a table (the session makes its own speakers-queue rows); the tables it makes ask it for rows.
class DataModelObjectBroker {
public:
    virtual ~DataModelObjectBroker();

    // A primary table of that name whose rows come from CreateEntity of this factory.
    virtual std::unique_ptr<EntityCollection> CreateTable(const QString& tableName);
    // A new empty row of the table's class, or null for a name outside the 18.
    virtual std::shared_ptr<EntityBase> CreateEntity(const QString& tableName);
};

} // namespace roomapi
