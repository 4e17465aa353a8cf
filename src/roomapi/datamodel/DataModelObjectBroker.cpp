#include "roomapi/datamodel/DataModelObjectBroker.h"

#include "roomapi/datamodel/EntityCollection.h"
#include "roomapi/datamodel/EntitySchema.h"

namespace roomapi {

DataModelObjectBroker::~DataModelObjectBroker() = default;

std::unique_ptr<EntityCollection> DataModelObjectBroker::CreateTable(const QString& tableName) {
    return std::make_unique<EntityCollection>(
        tableName, [this, tableName] { return CreateEntity(tableName); }, true);
}

std::shared_ptr<EntityBase> DataModelObjectBroker::CreateEntity(const QString& tableName) {
    const TableSchema* schema = tableSchema(tableName);
    return schema ? schema->create() : nullptr;
}

} // namespace roomapi
