#pragma once

#include "services/IResourceServices.h"
#include "services/ResourceBundle.h"

#include <memory>
#include <vector>

namespace services {

class ISession;
class ResourcePair;
namespace boundary {
class ResourcesService;
struct ResourceBundleInfo;
} // namespace boundary

// Loads locale bundles of the library's texts from the resources gateway and adds each to the
// resource bundles; builds the built-in English bundle and its bracketed test copy; dumps the
// session's registry.
class ResourceServices : public IResourceServices {
public:
    static inline const QString ENGLISH_LOCALE = QStringLiteral("en_US");
    static inline const QString TEST_LOCALE = QStringLiteral("de_DE");

    ResourceServices();
    ~ResourceServices() override;

    void Initialize(ISession& session) override;
    // One gateway client and connection per call, one call per locale in the order given.
    void LoadResources(const QStringList& locales) override;

    ISession* session() const { return m_session; }

protected:
    virtual void GetLocaleResources_Result(const boundary::ResourceBundleInfo& reply);
    ResourceBundle GetEnglishBundle();
    ResourceBundle GetGermanBundle();
    void Set(ResourceBundle& bundle, const ResourcePair& pair, const QString& text);
    void Populate(ResourceBundle& bundle);
    // One debug line per pair of the registry: key, tab, the bundles' text ("null" for none).
    void PrintResources();
    QStringList resourceLines();

private:
    ISession* m_session = nullptr;
    // The clients of past loads; each must outlive its replies.
    std::vector<std::unique_ptr<boundary::ResourcesService>> m_clients;
};

} // namespace services
