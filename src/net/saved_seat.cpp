/*
 * Turns a saved seat into JSON text and back, and keeps that text in one file. Saving builds the
 * text with saved_seat_json and hands it to the atomic write; loading reads a bounded number of
 * bytes and leaves parse_saved_seat to decide whether they are a seat. The server, the token and
 * both names must be there, while a bad counted or round falls back to 0 or an empty list.
 */
#include "net/saved_seat.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "files/atomic_file.h"

namespace velvaro {

namespace {

// Far more than a seat's lines and a round's hundred messages: a larger
// file is not one of ours.
constexpr qint64 kFileLimit = 64 * 1024;

// Takes 1 to 128 hex digits in either case.
bool is_token(const std::string& s) {
    if (s.empty() || s.size() > 128) return false;
    for (const char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace

QByteArray saved_seat_json(const SavedSeat& seat) {
    const QJsonObject root{{QStringLiteral("server"), seat.server.toString()},
                           {QStringLiteral("token"), QString::fromStdString(seat.token)},
                           {QStringLiteral("you"), QString::fromStdString(seat.you)},
                           {QStringLiteral("other"), QString::fromStdString(seat.other)},
                           {QStringLiteral("counted"), seat.counted}};
    QJsonArray round;
    for (const std::string& m : seat.round) round.append(QString::fromStdString(m));
    QJsonObject whole = root;
    whole.insert(QStringLiteral("round"), round);
    return QJsonDocument(whole).toJson(QJsonDocument::Indented);
}

std::optional<SavedSeat> parse_saved_seat(const QByteArray& bytes) {
    if (bytes.size() > kFileLimit) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();
    // A missing key gives an undefined value, which is not a string either, so this one test
    // covers absent and mistyped entries.
    for (const char* key : {"server", "token", "you", "other"})
        if (!root.value(QLatin1String(key)).isString()) return std::nullopt;
    SavedSeat seat;
    // Strict mode leaves a malformed address invalid instead of mending it, and the check before
    // the return then refuses it.
    seat.server = QUrl(root.value(QLatin1String("server")).toString(), QUrl::StrictMode);
    seat.token = root.value(QLatin1String("token")).toString().toStdString();
    seat.you = root.value(QLatin1String("you")).toString().toStdString();
    seat.other = root.value(QLatin1String("other")).toString().toStdString();
    const QJsonValue counted = root.value(QLatin1String("counted"));
    // toInt gives 0 for a number that is not whole: 2.5 is compared with 0, fails, and counted
    // stays 0.
    if (counted.isDouble() && counted.toDouble() == counted.toInt() && counted.toInt() >= 0)
        seat.counted = counted.toInt();
    if (const QJsonValue round = root.value(QLatin1String("round")); round.isArray()) {
        for (const QJsonValue m : round.toArray()) {
            if (!m.isString()) {
                // One wrong entry drops the whole list, since a round with a gap could not be
                // shown as it was.
                seat.round.clear();
                break;
            }
            seat.round.push_back(m.toString().toStdString());
        }
    }
    if (!seat.server.isValid() || seat.server.scheme() != QLatin1String("ws") || !is_token(seat.token))
        return std::nullopt;
    return seat;
}

std::optional<SavedSeat> SavedSeatFile::load() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Reads one byte past the limit so that parse_saved_seat sees an oversized file as too large,
    // rather than parsing its cut-off beginning.
    return parse_saved_seat(file.read(kFileLimit + 1));
}

std::optional<std::string> SavedSeatFile::save(const SavedSeat& seat) const {
    const QByteArray bytes = saved_seat_json(seat);
    return write_file_atomically(QFile::encodeName(path_).toStdString(),
                                 std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), 0600);
}

void SavedSeatFile::forget() const { QFile::remove(path_); }

}  // namespace velvaro
