// What a player pastes into Join a match: the server's address, a browser's
// link (which names the code too), or a bare HOST:PORT, each read into the
// address the seat connects to; and the link a match opened here shows,
// which reads back to the same server and code.
#include <gtest/gtest.h>

#include "net/invitation.h"

namespace velvaro {
namespace {

TEST(Invitation, EachFormAPlayerPastesIsReadIntoTheServerAndTheCode) {
    struct Case {
        const char* typed;
        const char* server;
        const char* code;
    };
    const Case cases[] = {
        {"ws://192.168.1.20:8473/ws", "ws://192.168.1.20:8473/ws", ""},
        {"http://192.168.1.20:8473/#K7PQ2MX", "ws://192.168.1.20:8473/ws", "K7PQ2MX"},
        {"  http://127.0.0.1:25101/?join=K7PQ2MX ", "ws://127.0.0.1:25101/ws", "K7PQ2MX"},
        {"http://velvaro.example/#K7PQ2MX", "ws://velvaro.example:80/ws", "K7PQ2MX"},
        {"https://velvaro.example/#K7PQ2MX", "wss://velvaro.example:443/ws", "K7PQ2MX"},
        {"http://192.168.1.20:8473/", "ws://192.168.1.20:8473/ws", ""},
        {"10.241.0.1:8473", "ws://10.241.0.1:8473/ws", ""},
        {"192.168.1.20", "192.168.1.20", ""},  // no port: left as typed, and refused by the seat
    };
    for (const Case& c : cases) {
        const Invitation read = read_invitation(QString::fromUtf8(c.typed));
        EXPECT_EQ(read.server.toString().toStdString(), c.server) << c.typed;
        EXPECT_EQ(read.code.toStdString(), c.code) << c.typed;
    }
}

TEST(Invitation, TheLinkShownReadsBackToItsServerAndCode) {
    for (const char* server : {"ws://127.0.0.1:25101/ws", "wss://velvaro.example/ws", "ws://10.0.0.2:8473/ws"}) {
        const QString link = invitation_link(QUrl(QString::fromUtf8(server)), QStringLiteral("K7PQ2MX"));
        const Invitation read = read_invitation(link);
        EXPECT_EQ(read.code, QStringLiteral("K7PQ2MX")) << link.toStdString();
        EXPECT_EQ(read.server.host(), QUrl(QString::fromUtf8(server)).host()) << link.toStdString();
        EXPECT_EQ(read.server.scheme(), QUrl(QString::fromUtf8(server)).scheme()) << link.toStdString();
    }
    EXPECT_EQ(invitation_link(QStringLiteral("10.0.0.2"), 8473, QStringLiteral("K7PQ2MX")),
              QStringLiteral("http://10.0.0.2:8473/#K7PQ2MX"));
}

}  // namespace
}  // namespace velvaro
