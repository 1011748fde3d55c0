/*
 * Converts between what a player pastes and the socket address a seat opens. Reading tries a web
 * link first, then a bare host and port, and otherwise takes the text as a URL. It reports no
 * error, so the address still needs a check such as RemoteSeat::usable_address.
 */
#include "net/invitation.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace velvaro {

Invitation read_invitation(const QString& text) {
    const QString t = text.trimmed();
    Invitation out;
    const QUrl url(t, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // "localhost:8473" can parse with "localhost" as its scheme, so only http and https count as
    // links.
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty()) {
        // The web table and the seats' socket are served on the same port.
        QUrl ws;
        ws.setScheme(scheme == QLatin1String("https") ? QStringLiteral("wss") : QStringLiteral("ws"));
        ws.setHost(url.host());
        // The port is always written out, since usable_address refuses a ws address without one:
        // plain http gives 80.
        ws.setPort(url.port(scheme == QLatin1String("https") ? 443 : 80));
        ws.setPath(QStringLiteral("/ws"));
        out.server = ws;
        out.code = url.fragment().trimmed();
        // A code in the fragment wins over one in the query.
        if (out.code.isEmpty()) out.code = QUrlQuery(url).queryItemValue(QStringLiteral("join")).trimmed();
        return out;
    }
    // HOST:PORT, as a hosting game shows this computer's addresses.
    static const QRegularExpression host_port(QStringLiteral(R"(^[A-Za-z0-9.\-]+:\d{1,5}$)"));
    if (host_port.match(t).hasMatch()) {
        out.server = QUrl(QStringLiteral("ws://%1/ws").arg(t));
        return out;
    }
    out.server = QUrl(t);
    return out;
}

QString invitation_link(const QString& host, unsigned short port, const QString& code) {
    return QStringLiteral("http://%1:%2/#%3").arg(host).arg(port).arg(code);
}

QString invitation_link(const QUrl& server, const QString& code) {
    const bool secure = server.scheme() == QLatin1String("wss");
    QUrl link;
    link.setScheme(secure ? QStringLiteral("https") : QStringLiteral("http"));
    link.setHost(server.host());
    // port() is -1 when the address names none, and the link then omits it too.
    if (server.port() > 0) link.setPort(server.port());
    link.setPath(QStringLiteral("/"));
    link.setFragment(code);
    return link.toString();
}

}  // namespace velvaro
