#pragma once

#include <QHostAddress>
#include <QString>

namespace standin::web {

// "http://host:port" for a server listening on `address`: a wildcard address is reached through
// the loopback of its family, and IPv6 hosts are bracketed.
QString httpBase(const QHostAddress& address, quint16 port);

} // namespace standin::web
