// What goes wrong before a seat is taken is said in a sentence a person
// understands, and the seat closes: a wrong address, nobody answering, a
// wrong code, a match that has both its players, a server of another version.
#include <gtest/gtest.h>

#include "net/loopback_servers.h"
#include "server/embedded_server.h"

namespace velvaro {
namespace {

using testing::closed_port;
using testing::kWaitMs;

QUrl address(unsigned short port) { return QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)); }

// The sentence a seat fails with, after start(seat).
QString failure(RemoteSeat& seat, const std::function<void(RemoteSeat&)>& start) {
    QSignalSpy failed(&seat, &RemoteSeat::failed);
    start(seat);
    if (!failed.wait(kWaitMs)) return {};
    EXPECT_EQ(seat.link(), RemoteSeat::Link::closed);
    return failed.at(0).at(0).toString();
}

TEST(RemoteErrors, BeforeTheSeatIsTakenEachProblemIsSaidInASentence) {
    server::EmbeddedServer server({});
    const auto create = [](RemoteSeat& s) { s.create_friend(); };
    const auto join_wrong = [](RemoteSeat& s) { s.join(QStringLiteral("ZZZZZZZ")); };

    struct Case {
        const char* what;
        QUrl url;
        std::function<void(RemoteSeat&)> start;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"no port", QUrl(QStringLiteral("ws://127.0.0.1/ws")), create, "is not a server address"},
        {"not a WebSocket address", QUrl(QStringLiteral("http://127.0.0.1:8473/ws")), create, "is not a server address"},
        {"nobody listens", address(closed_port()), create, "Nobody answers at 127.0.0.1"},
        {"a wrong code", address(server.port()), join_wrong, "No match waits with the code ZZZZZZZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoteSeat seat(c.url, QStringLiteral("Ann"));
        EXPECT_TRUE(failure(seat, c.start).contains(QString::fromUtf8(c.says)));
    }
}

TEST(RemoteErrors, AThirdPlayerFindsTheMatchFull) {
    server::EmbeddedServer server({});
    RemoteSeat ann(address(server.port()), QStringLiteral("Ann")), bob(address(server.port()), QStringLiteral("Bob")),
        cat(address(server.port()), QStringLiteral("Cat"));
    const QString code = testing::started_match(ann, bob);
    ASSERT_FALSE(code.isEmpty());
    // Once a match has started its code is forgotten, so a late friend finds none or a full one.
    const QString said = failure(cat, [&](RemoteSeat& s) { s.join(code); });
    EXPECT_TRUE(said.contains(QStringLiteral("both its players")) || said.contains(QStringLiteral("No match waits")))
        << said.toStdString();
}

TEST(RemoteErrors, AServerOfAnotherVersionIsSaidToBeOne) {
    const auto other = testing::other_version_server();
    ASSERT_TRUE(other);
    RemoteSeat seat(address(other->serverPort()), QStringLiteral("Ann"));
    EXPECT_TRUE(failure(seat, [](RemoteSeat& s) { s.create_friend(); }).contains(QStringLiteral("another version")));
}

}  // namespace
}  // namespace velvaro
