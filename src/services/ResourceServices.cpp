/*
 * Requests text bundles per locale from a gateway client, and turns each reply into a bundle that
 * is added to the shared resource manager and then announced with a LOADED event. Separately, it
 * builds bundles from the built-in English texts, using the session's registry for the list of
 * keys. Initialize() must come first, since loading, populating and dumping all need the session.
 * The session is held as a plain pointer and not owned, so it has to outlive its use here.
 */
#include "services/ResourceServices.h"

#include "platform/core/Logging.h"
#include "platform/resources/ResourceManager.h"
#include "services/ErrorServices.h"
#include "services/ISession.h"
#include "services/Resources.h"
#include "services/boundary/ResourcesService.h"
#include "services/errors/VariableNullError.h"
#include "services/events/ResourceEvent.h"

namespace services {

ResourceServices::ResourceServices() = default;

ResourceServices::~ResourceServices() = default;

void ResourceServices::Initialize(ISession& session) {
    ErrorServices::guard([&] { m_session = &session; });
}

void ResourceServices::LoadResources(const QStringList& locales) {
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(m_session, QStringLiteral("session"));
        auto client = std::make_unique<boundary::ResourcesService>();
        client->Initialize(*m_session);
        // The empty QString is passed as the first argument, ahead of the locale. The callback
        // captures this object, and replies are handled one by one in GetLocaleResources_Result.
        for (const QString& locale : locales)
            client->GetLocaleResources(QString(), locale, [this](const boundary::ResourceBundleInfo& r) {
                GetLocaleResources_Result(r);
            });
        // Moving the pointer does not move the client itself, so requests already made on it stay
        // valid.
        m_clients.push_back(std::move(client));
    });
}

void ResourceServices::GetLocaleResources_Result(const boundary::ResourceBundleInfo& reply) {
    ErrorServices::guard([&] {
        // A reply without a resource list is an error, and neither adds a bundle nor sends the
        // event; a list that is present but empty does both.
        if (!reply.Resources)
            throw errors::VariableNullError(QStringLiteral("Resources"));
        ResourceBundle bundle{reply.Locale, reply.Name, {}};
        for (const boundary::ResourcePairInfo& p : *reply.Resources)
            bundle.content.insert(p.Key, p.Value); // a later entry of the same key wins
        // The bundle is added before the event goes out, so a LOADED listener can already look up
        // the new texts.
        platform::ResourceManager::instance().addResourceBundle(bundle.locale, bundle.name, bundle.content);
        events::ResourceEvent loaded(events::ResourceEvent::LOADED, reply.Locale);
        dispatchEvent(loaded);
    });
}

ResourceBundle ResourceServices::GetEnglishBundle() {
    ResourceBundle bundle{ENGLISH_LOCALE, Resources::BUNDLE_NAME, {}};
    Populate(bundle);
    return bundle;
}

// Starts from the same English texts and puts brackets around them: "Save" becomes "[Save]". On
// screen, text without brackets then did not come from this bundle. Empty texts stay empty.
ResourceBundle ResourceServices::GetGermanBundle() {
    ResourceBundle bundle{TEST_LOCALE, Resources::BUNDLE_NAME, {}};
    Populate(bundle);
    for (QString& text : bundle.content) {
        if (!text.isEmpty())
            text = QLatin1Char('[') + text + QLatin1Char(']');
    }
    return bundle;
}

// Inserting replaces a text already stored under the key.
void ResourceServices::Set(ResourceBundle& bundle, const ResourcePair& pair, const QString& text) {
    ErrorServices::guard([&] { bundle.content.insert(pair.Key(), text); });
}

void ResourceServices::Populate(ResourceBundle& bundle) {
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(m_session, QStringLiteral("session"));
        Resources* registry = m_session->_Resources();
        ErrorServices::EnsureVariableNotNull(registry, QStringLiteral("_Resources"));
        for (const ResourcePair* pair : registry->_Properties()) {
            // A null result means there is no built-in text, and the key is left out of the
            // bundle; an empty text is not null and is kept.
            const QString english = Resources::englishText(pair->Key());
            if (!english.isNull())
                Set(bundle, *pair, english);
        }
    });
}

// The texts come from the resource manager, not from the pairs' own values, so the lines show what
// a lookup gives at this moment.
QStringList ResourceServices::resourceLines() {
    return ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(m_session, QStringLiteral("session"));
        Resources* registry = m_session->_Resources();
        ErrorServices::EnsureVariableNotNull(registry, QStringLiteral("_Resources"));
        QStringList lines;
        const auto& manager = platform::ResourceManager::instance();
        for (const ResourcePair* pair : registry->_Properties()) {
            const QString text = manager.getString(Resources::BUNDLE_NAME, pair->Key());
            // An empty text leaves nothing after the tab, which keeps it distinct from a missing
            // one.
            lines << pair->Key() + QLatin1Char('\t') + (text.isNull() ? QStringLiteral("null") : text);
        }
        return lines;
    });
}

void ResourceServices::PrintResources() {
    ErrorServices::guard([&] {
        // Without noquote() the line would be printed in quotes with its tab escaped.
        for (const QString& line : resourceLines())
            qCDebug(lcResources).noquote() << line;
    });
}

} // namespace services
