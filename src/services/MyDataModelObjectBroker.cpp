/*
 * Picks the row type by table name: "SpeakersQueue" gets MySpeakersQueue rows, and other names go
 * to the base class. The match is case-sensitive.
 */
#include "services/MyDataModelObjectBroker.h"

#include "roomapi/datamodel/EntityCollection.h"
#include "services/MySpeakersQueue.h"

namespace services {

namespace {
const QString kSpeakersQueue = QStringLiteral("SpeakersQueue");
}

// The table receives a factory for its rows, which must make the same type as CreateEntity, or
// rows would differ by how they were created.
std::unique_ptr<roomapi::EntityCollection> MyDataModelObjectBroker::CreateTable(const QString& tableName) {
    if (tableName == kSpeakersQueue)
        return std::make_unique<roomapi::EntityCollection>(
            tableName, [] { return roomapi::makeRow<MySpeakersQueue>(); }, true);
    return DataModelObjectBroker::CreateTable(tableName);
}

std::shared_ptr<roomapi::EntityBase> MyDataModelObjectBroker::CreateEntity(const QString& tableName) {
    if (tableName == kSpeakersQueue)
        return roomapi::makeRow<MySpeakersQueue>();
    return DataModelObjectBroker::CreateEntity(tableName);
}

} // namespace services
