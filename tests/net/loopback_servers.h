#pragma once
// What the network tests set up on loopback: a port nobody listens on, a
// server of another version, and a friend's match that already has both
// its players. Every wait ends on a signal, bounded by kWaitMs.
#include <QSignalSpy>
#include <QTcpServer>
#include <QtWebSockets/QWebSocket>
#include <QtWebSockets/QWebSocketServer>
#include <memory>

#include "net/remote_seat.h"

namespace velvaro::testing {

inline constexpr int kWaitMs = 30'000;

// A port no one listens on: taken, then given back.
inline unsigned short closed_port() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    const unsigned short port = s.serverPort();
    s.close();
    return port;
}

// A server that answers every hello as one of another version would.
inline std::unique_ptr<QWebSocketServer> other_version_server() {
    auto other = std::make_unique<QWebSocketServer>(QStringLiteral("other"), QWebSocketServer::NonSecureMode);
    if (!other->listen(QHostAddress::LocalHost)) return nullptr;
    QWebSocketServer* s = other.get();
    QObject::connect(s, &QWebSocketServer::newConnection, s, [s] {
        QWebSocket* socket = s->nextPendingConnection();
        // Ours to free: gone with the server, or when its client closes.
        socket->setParent(s);
        QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [socket](const QString&) {
            socket->sendTextMessage(QStringLiteral(
                R"({"type":"error","code":"bad_protocol","message":"this server speaks protocol 2 only"})"));
        });
    });
    return other;
}

// ann opens a friend's match and bob joins it: its code, empty if it failed.
inline QString started_match(RemoteSeat& ann, RemoteSeat& bob) {
    QSignalSpy created(&ann, &RemoteSeat::created);
    ann.create_friend();
    if (!created.wait(kWaitMs)) return {};
    const QString code = created.at(0).at(0).toString();
    QSignalSpy started(&bob, &RemoteSeat::match_started);
    bob.join(code);
    return started.wait(kWaitMs) ? code : QString();
}

}  // namespace velvaro::testing
