// What goes wrong before a seat is taken is said in a sentence a person
// understands, and the seat closes: a wrong address, nobody answering, a
// wrong code, a match that has both its players, a server of another version.
#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "net/loopback_servers.h"
#include "server/embedded_server.h"

namespace velvaro {
namespace {

using testing::closed_port;
using testing::kWaitMs;

QUrl address(unsigned short port) { return QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)); }

// The sentence a seat fails with, after start(seat).
QString failure(RemoteSeat& seat, const std::function<void(RemoteSeat&)>& start) {
    // The spy must exist before start runs, or a failure could go unrecorded.
    QSignalSpy failed(&seat, &RemoteSeat::failed);
    start(seat);
    // wait() counts only signals that arrive while it runs, so the failure has to come through the
    // event loop after start has returned. On a timeout the empty string contains none of the
    // expected words, and the caller's own check fails.
    if (!failed.wait(kWaitMs)) return {};
    // EXPECT and not ASSERT, because an ASSERT returns without a value and this function returns a
    // QString.
    EXPECT_EQ(seat.link(), RemoteSeat::Link::closed);
    return failed.at(0).at(0).toString();
}

TEST(RemoteErrors, BeforeTheSeatIsTakenEachProblemIsSaidInASentence) {
    // Has to be up before the table below is built, since the wrong-code case reads its port
    // there.
    server::EmbeddedServer server({});
    const auto create = [](RemoteSeat& s) { s.create_friend(); };
    const auto join_wrong = [](RemoteSeat& s) { s.join(QStringLiteral("ZZZZZZZ")); };

    // One way to fail: where the seat connects, what it is asked to do, and a fragment that its
    // sentence must contain. The whole sentence is not compared, so words around the fragment may
    // change.
    struct Case {
        const char* what;
        QUrl url;
        std::function<void(RemoteSeat&)> start;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"no port", QUrl(QStringLiteral("ws://127.0.0.1/ws")), create, "is not a server address"},
        {"not a WebSocket address", QUrl(QStringLiteral("http://127.0.0.1:8473/ws")), create,
         "is not a server address"},
        {"nobody listens", address(closed_port()), create, "Nobody answers at 127.0.0.1"},
        {"a wrong code", address(server.port()), join_wrong, "No match waits with the code ZZZZZZZ"},
    };
    for (const Case& c : cases) {
        // All cases share the same checks, including the one inside failure(), so this label is
        // what tells which case broke.
        SCOPED_TRACE(c.what);
        // A new seat for each case, because the one before has ended with its link closed.
        RemoteSeat seat(c.url, QStringLiteral("Ann"));
        EXPECT_TRUE(failure(seat, c.start).contains(QString::fromUtf8(c.says)));
    }
}

TEST(RemoteErrors, AThirdPlayerFindsTheMatchFull) {
    server::EmbeddedServer server({});
    RemoteSeat ann(address(server.port()), QStringLiteral("Ann")), bob(address(server.port()), QStringLiteral("Bob")),
        cat(address(server.port()), QStringLiteral("Cat"));
    const QString code = testing::started_match(ann, bob);
    // Without a code the match never started, and the third player's refusal would prove nothing
    // about a full match.
    ASSERT_FALSE(code.isEmpty());
    // Once a match has started its code is forgotten, so a late friend finds none or a full one.
    const QString said = failure(cat, [&](RemoteSeat& s) { s.join(code); });
    // Either sentence passes, since which one is said depends on whether the code is already
    // forgotten when the join arrives.
    EXPECT_TRUE(said.contains(QStringLiteral("both its players")) || said.contains(QStringLiteral("No match waits")))
        << said.toStdString();
}

TEST(RemoteErrors, AServerOfAnotherVersionIsSaidToBeOne) {
    const auto other = testing::other_version_server();
    ASSERT_TRUE(other);
    RemoteSeat seat(address(other->serverPort()), QStringLiteral("Ann"));
    EXPECT_TRUE(failure(seat, [](RemoteSeat& s) { s.create_friend(); }).contains(QStringLiteral("another version")));
}

// A server whose store fails, played from a script: each connection's
// messages get the answers reply(connection, message type) gives, and
// every message it is sent is kept.
struct ScriptedServer {
    using Reply = std::function<QStringList(int connection, const std::string& type)>;
    // Both handlers copy reply, so it outlives the constructor's argument. Whatever reply itself
    // captures by reference must still outlive the server.
    explicit ScriptedServer(Reply reply) : server(QStringLiteral("scripted"), QWebSocketServer::NonSecureMode) {
        // With no port given the system picks a free one, and url() reads it back.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QWebSocketServer::newConnection, &server, [this, reply] {
            QWebSocket* socket = server.nextPendingConnection();
            // As a child of the server the socket goes when the server does, and the last scene
            // below can fetch it with findChild.
            socket->setParent(&server);
            // Numbered from 1 and copied into the message handler, so a later connection doesn't
            // change the number an earlier one reports.
            const int connection = ++connections;
            // deleteLater and not delete, because the socket is still emitting its own signal at
            // this point.
            QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                             [this, socket, connection, reply](const QString& text) {
                                 const auto m = nlohmann::json::parse(text.toStdString());
                                 // Kept before any answer goes out, so a test that has seen the
                                 // answer can already count the message. An empty list from reply
                                 // leaves the message unanswered.
                                 received.push_back(m);
                                 for (const QString& answer : reply(connection, m.at("type").get<std::string>()))
                                     socket->sendTextMessage(answer);
                             });
        });
    }
    QUrl url() const { return address(server.serverPort()); }
    // A card of 0 counts the type whatever its card. Otherwise the card must match, and a message
    // without one reads as 0: count("play", 18) passes over a play of 3 and any message with no
    // card field.
    int count(const std::string& type, int card = 0) const {
        return static_cast<int>(std::count_if(received.begin(), received.end(), [&](const nlohmann::json& m) {
            return m.at("type") == type && (card == 0 || m.value("card", 0) == card);
        }));
    }
    QWebSocketServer server;
    int connections = 0;
    std::vector<nlohmann::json> received;
};

const QString kUnavailable = QStringLiteral(
    R"({"type":"error","code":"unavailable","message":"the store cannot take this now"})");

// The server cannot store for now: a new match is refused in words, a seat
// taken back is asked for again later, not given up, and a move kept is
// neither sent again nor left without its play.
TEST(RemoteErrors, AServerThatCannotSaveForNowIsSaidInWordsAndNothingIsSentTwice) {
    // Declared outside the scenes because their replies capture it by reference.
    const QString welcome = QStringLiteral(R"({"type":"welcome","protocol":1,"token":"t0k3n"})");
    {
        SCOPED_TRACE("a new match");
        // The hello is welcomed, so it is the request after it that meets the refusal.
        ScriptedServer store_down([&](int, const std::string& type) {
            return type == "hello" ? QStringList{welcome} : QStringList{kUnavailable};
        });
        RemoteSeat seat(store_down.url(), QStringLiteral("Ann"));
        const QString said = failure(seat, [](RemoteSeat& s) { s.create_friend(); });
        EXPECT_TRUE(said.contains("cannot save matches just now")) << said.toStdString();
        EXPECT_FALSE(said.contains("store cannot take")) << "the server's own words";
    }
    {
        SCOPED_TRACE("a seat taken back");
        // Here even the hello is refused, so the seat never gets as far as being welcomed.
        ScriptedServer store_down([&](int, const std::string&) { return QStringList{kUnavailable}; });
        RemoteSeat seat(store_down.url(), QStringLiteral("Ann"));
        seat.set_retry({1, 2});
        QSignalSpy refused(&seat, &RemoteSeat::refused);
        QSignalSpy failed(&seat, &RemoteSeat::failed);
        seat.resume("t0k3n", "Ann", "Bob");
        // One hello is the first attempt and the other two are repeats, which shows that the seat
        // goes on asking after a repeat is refused too.
        ASSERT_TRUE(QTest::qWaitFor([&] { return store_down.count("hello") >= 3; }, kWaitMs))
            << "the seat was not asked for again";
        EXPECT_EQ(failed.count(), 0);
        ASSERT_FALSE(refused.isEmpty());
        EXPECT_TRUE(refused.at(0).at(0).toString().contains("your seat is taken back as soon as it can"));
        // Each attempt has to carry the original token; a hello without one reads as an empty
        // string and fails here.
        for (const nlohmann::json& hello : store_down.received) EXPECT_EQ(hello.value("token", ""), "t0k3n");
    }
    {
        SCOPED_TRACE("a move kept");
        // The four answers to create bring the seat from an open match to its own turn with 3, 18
        // and 40 legal. Any type not named here, the play included, is refused as unavailable.
        ScriptedServer store_down([&](int, const std::string& type) -> QStringList {
            if (type == "hello") return {welcome};
            if (type == "create")
                return {
                    QStringLiteral(R"({"type":"created","match":"m1","code":"KX7M2QP"})"),
                    QStringLiteral(R"({"type":"match_start","match":"m1","you":"Ann","other":"Bob","first":"you"})"),
                    QStringLiteral(R"({"type":"deal","round":1,"hand":[3,18,40],"trump":35,"deck":34,"leader":"you"})"),
                    QStringLiteral(R"({"type":"turn","legal":[3,18,40],"led":0,"clock_ms":60000})")};
            return {kUnavailable};
        });
        RemoteSeat seat(store_down.url(), QStringLiteral("Ann"));
        QSignalSpy refused(&seat, &RemoteSeat::refused);
        seat.create_friend();
        // The card may go only once the scripted turn has arrived; 18 is one of its legal cards.
        ASSERT_TRUE(QTest::qWaitFor([&] { return seat.received().turn_pending(); }, kWaitMs));
        seat.play(18);
        ASSERT_TRUE(refused.wait(kWaitMs));
        const QString said = refused.at(0).at(0).toString();
        EXPECT_TRUE(said.contains("your move is kept")) << said.toStdString();
        // A refused move must leave the seat in the match, not close it as a refused create does.
        EXPECT_EQ(seat.link(), RemoteSeat::Link::playing);
        // Once stored, its play comes; the card went once.
        QWebSocket* to_seat = store_down.server.findChild<QWebSocket*>();
        ASSERT_TRUE(to_seat);
        to_seat->sendTextMessage(QStringLiteral(R"({"type":"play","by":"you","card":18,"auto":false})"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return seat.received().round().plays_made() == 1; }, kWaitMs));
        // Counted after the play has reached the round, so a card sent again at any time between
        // the refusal and the play would make this 2.
        EXPECT_EQ(store_down.count("play", 18), 1);
    }
}

}  // namespace
}  // namespace velvaro
