/*
 * Connects to the gateway named in the session's settings and asks it for locale bundles, handing
 * over each reply already parsed; Initialize must run before the first request, since it opens the
 * connection.
 */
#include "services/boundary/ResourcesService.h"

#include "services/ErrorServices.h"
#include "services/ISession.h"
#include "services/Settings.h"

namespace services::boundary {

using platform::amf::Value;

void ResourcesService::Initialize(ISession& session) {
    ErrorServices::guard([&] {
        m_session = &session;
        ErrorServices::EnsureVariableNotNull(session._Settings(), QStringLiteral("_Settings"));
        open(session._Settings()->ResourcesGatewayUrl());
    });
}

void ResourcesService::GetLocaleResources(const QString& clientFileName, const QString& locale,
                                          ResultHandler result, StatusHandler status) {
    ErrorServices::guard([&] {
        ErrorServices::EnsureVariableNotNull(connection(), QStringLiteral("connection"));
        platform::remoting::Responder responder;
        // The reply can arrive after the outer guard has ended, so the handler enters one of its
        // own. A malformed reply throws in fromValue, before `result` is reached.
        responder.onResult = [result = std::move(result)](const Value& reply) {
            ErrorServices::guard([&] {
                const ResourceBundleInfo info = ResourceBundleInfo::fromValue(reply);
                if (result)
                    result(info);
            });
        };
        // Left unset without a `status`, so that the default handler takes the fault.
        if (status)
            responder.onStatus = [status = std::move(status)](const platform::remoting::Fault& f) {
                ErrorServices::guard([&] { status(f); });
            };
        // A null name goes out as an AMF null, an empty but non-null one as an empty text.
        connection()->call(GET_LOCALE_RESOURCES, std::move(responder),
                           clientFileName.isNull() ? Value::null() : Value(clientFileName),
                           locale.isNull() ? Value::null() : Value(locale));
    });
}

} // namespace services::boundary
