// The other candidate measured for the server's sockets: a WebSocket echo on
// Qt WebSockets, one thread, every text frame sent straight back.
//   qt_echo PORT
#include <QCoreApplication>
#include <QWebSocket>
#include <QWebSocketServer>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QWebSocketServer server(QStringLiteral("echo"), QWebSocketServer::NonSecureMode);
    if (!server.listen(QHostAddress::LocalHost, static_cast<quint16>(QString(argv[1]).toUInt()))) return 1;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&server] {
        while (QWebSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QWebSocket::textMessageReceived, s, [s](const QString& m) { s->sendTextMessage(m); });
            QObject::connect(s, &QWebSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return app.exec();
}
