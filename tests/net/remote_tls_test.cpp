// The desktop game's seat through TLS (wss://), as behind a reverse proxy:
// a TLS proxy on loopback, its certificate signed by an authority made for
// the tests, in front of the server's own code. The certificate is
// checked: untrusted, the seat is refused in a sentence; trusted through
// SSL_CERT_FILE, two seats open a match and are dealt their cards.
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>

#include "loopback_servers.h"
#include "net/remote_seat.h"
#include "server/embedded_server.h"

namespace velvaro {
namespace {

using testing::kWaitMs;

QString tls_file(const char* name) { return QStringLiteral(TLS_DIR "/") + QString::fromLatin1(name); }

// Takes TLS on a loopback port and passes the bytes on to the server's
// plain port, both ways, as nginx or Caddy would.
class TlsProxy {
public:
    explicit TlsProxy(unsigned short target) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificateChain(QSslCertificate::fromPath(tls_file("server.pem")));
        QFile key(tls_file("server.key"));
        key.open(QIODevice::ReadOnly);
        tls.setPrivateKey(QSslKey(&key, QSsl::Rsa));
        server_.setSslConfiguration(tls);
        QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, &server_, [this, target] {
            while (QTcpSocket* outside = server_.nextPendingConnection()) {
                auto* inside = new QTcpSocket(outside);
                const auto pass_out = [outside, inside] { inside->write(outside->readAll()); };
                QObject::connect(outside, &QTcpSocket::readyRead, inside, pass_out);
                QObject::connect(inside, &QTcpSocket::connected, outside, pass_out);
                QObject::connect(inside, &QTcpSocket::readyRead, outside,
                                 [outside, inside] { outside->write(inside->readAll()); });
                QObject::connect(inside, &QTcpSocket::disconnected, outside,
                                 [outside] { outside->disconnectFromHost(); });
                QObject::connect(outside, &QTcpSocket::disconnected, outside, [outside, inside] {
                    inside->disconnectFromHost();
                    outside->deleteLater();
                });
                inside->connectToHost(QHostAddress::LocalHost, target);
            }
        });
        server_.listen(QHostAddress::LocalHost);
    }
    unsigned short port() const { return server_.serverPort(); }
    QUrl url() const { return QUrl(QStringLiteral("wss://localhost:%1/ws").arg(port())); }

private:
    QSslServer server_;
};

// Sets an environment variable for the life of the object.
struct Environment {
    Environment(const char* name, const QByteArray& value) : name_(name) { qputenv(name, value); }
    ~Environment() { qunsetenv(name_); }
    const char* name_;
};

TEST(RemoteTls, AnUntrustedCertificateIsRefusedAndATrustedOnePlays) {
    ASSERT_TRUE(QSslSocket::supportsSsl());
    server::EmbeddedServer server({});
    TlsProxy proxy(server.port());
    ASSERT_NE(proxy.port(), 0);
    ASSERT_TRUE(RemoteSeat::usable_address(proxy.url()));
    EXPECT_TRUE(RemoteSeat::usable_address(QUrl(QStringLiteral("wss://velvaro.example/ws"))));
    {
        RemoteSeat seat(proxy.url(), QStringLiteral("Ann"));
        QSignalSpy failed(&seat, &RemoteSeat::failed);
        QSignalSpy token(&seat, &RemoteSeat::token_given);
        seat.create_friend();
        ASSERT_TRUE(failed.wait(kWaitMs));
        EXPECT_TRUE(failed.at(0).at(0).toString().contains(QStringLiteral("could not be reached")))
            << failed.at(0).at(0).toString().toStdString();
        EXPECT_EQ(token.count(), 0);
    }
    const Environment trusted("SSL_CERT_FILE", tls_file("ca.pem").toLocal8Bit());
    RemoteSeat ann(proxy.url(), QStringLiteral("Ann")), bob(proxy.url(), QStringLiteral("Bob"));
    QSignalSpy failed(&ann, &RemoteSeat::failed);
    const QString code = testing::started_match(ann, bob);
    ASSERT_FALSE(code.isEmpty()) << (failed.isEmpty() ? std::string() : failed.at(0).at(0).toString().toStdString());
    QDeadlineTimer bound(kWaitMs);
    while (ann.inbox().empty() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_FALSE(ann.inbox().empty());
    EXPECT_TRUE(std::holds_alternative<to_seat::Deal>(ann.inbox().front()));
}

}  // namespace
}  // namespace velvaro
