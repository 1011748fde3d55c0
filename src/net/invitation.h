#pragma once
// What a player pastes to reach a friend's match: the server's own address
// (ws://HOST:PORT/ws), the link a browser opens (http://HOST:PORT/#CODE or
// http://HOST:PORT/?join=CODE, which name the match's code too), or a bare
// HOST:PORT. Read here into the address the seat connects to.
#include <QString>
#include <QUrl>

namespace velvaro {

struct Invitation {
    QUrl server;   // ws://HOST:PORT/ws, or the text as it was when it is none of the above
    QString code;  // the match's code, when the link names one
};

Invitation read_invitation(const QString& text);

// The link to a friend's match on a server: http://HOST:PORT/#CODE, which a
// browser opens and Join a match takes.
QString invitation_link(const QString& host, unsigned short port, const QString& code);
// The same for the server a seat connects to (https for a wss:// one).
QString invitation_link(const QUrl& server, const QString& code);

}  // namespace velvaro
