#pragma once

#include "roomapi/datamodel/DataModelObjectBroker.h"

namespace services {

// The session's table and row factory: speakers-queue rows are MySpeakersQueue, everything else
// is the room database's own.
class MyDataModelObjectBroker : public roomapi::DataModelObjectBroker {
public:
    std::unique_ptr<roomapi::EntityCollection> CreateTable(const QString& tableName) override;
    std::shared_ptr<roomapi::EntityBase> CreateEntity(const QString& tableName) override;
};

} // namespace services
