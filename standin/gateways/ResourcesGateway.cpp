/*
 * Answers a client's request for the texts of one locale from bundles held in memory. The
 * constructor fills the map, install() registers a handler that looks the locale up with bundle(),
 * and toValue() turns what it finds into the typed reply. The lookup happens on each call, so a
 * bundle replaced or removed between two calls shows in the next answer.
 */
#include "ResourcesGateway.h"

#include "platform/remoting/server/ServerFault.h"

namespace standin::gateways {

using amf::Value;

ResourcesGateway::ResourcesGateway() {
    m_bundles.insert(QStringLiteral("en_US"),
                     {QStringLiteral("Halvex"),
                      {{QStringLiteral("RoomTitleLabel_Text"), QStringLiteral("Room")},
                       {QStringLiteral("SpeakersQueueTitleLabel_Text"), QStringLiteral("Now Speaking")},
                       {QStringLiteral("TextChatTitleLabel_Text"), QStringLiteral("Chat")},
                       {QStringLiteral("ParticipantsViewTitleLabel_Text"), QStringLiteral("Participants")},
                       {QStringLiteral("ExitRoomButton_Label"), QStringLiteral("Exit Room")}}});
    m_bundles.insert(QStringLiteral("de_DE"),
                     {QStringLiteral("Halvex"),
                      {{QStringLiteral("RoomTitleLabel_Text"), QStringLiteral("Raum")},
                       {QStringLiteral("SpeakersQueueTitleLabel_Text"), QStringLiteral("Es spricht")},
                       {QStringLiteral("TextChatTitleLabel_Text"), QStringLiteral("Chat")},
                       {QStringLiteral("ParticipantsViewTitleLabel_Text"), QStringLiteral("Teilnehmer")},
                       {QStringLiteral("ExitRoomButton_Label"), QStringLiteral("Raum verlassen")}}});
}

// The locale must match the key exactly: "en_us" does not find "en_US". The pointer leads into the
// map, so do not keep it across a change to the bundles.
const ResourceBundle* ResourcesGateway::bundle(const QString& locale) const {
    const auto it = m_bundles.constFind(locale);
    return it == m_bundles.constEnd() ? nullptr : &it.value();
}

Value ResourcesGateway::toValue(const QString& locale, const ResourceBundle& bundle) {
    // An array of pair objects, unlike one object with a member per key, keeps the order and any
    // repeated key.
    QList<Value> pairs;
    pairs.reserve(bundle.pairs.size());
    for (const auto& [key, text] : bundle.pairs)
        pairs.append(
            Value::typedObject(PAIR_CLASS, {{QStringLiteral("Key"), key}, {QStringLiteral("Value"), text}}));
    return Value::typedObject(BUNDLE_CLASS, {{QStringLiteral("Locale"), locale},
                                             {QStringLiteral("Name"), bundle.name},
                                             {QStringLiteral("Resources"), Value::array(pairs)}});
}

void ResourcesGateway::install(const Registrar& add) {
    // The handler captures this, so the gateway must outlive whatever the handler is registered
    // with.
    add(GET_LOCALE_RESOURCES, [this](const QList<Value>& args) {
        const Arguments a(GET_LOCALE_RESOURCES, args);
        a.expectCount(2);
        a.text(0, "clientFileName", true);
        const QString locale = *a.text(1, "locale");
        const ResourceBundle* b = bundle(locale);
        // There is no fallback to another language; the client gets a fault it can tell apart by
        // its code.
        if (!b)
            throw platform::remoting::ServerFault(QStringLiteral("Server.ResourceNotFound"),
                                                  QStringLiteral("No resources for locale '%1'").arg(locale));
        return toValue(locale, *b);
    });
}

} // namespace standin::gateways
