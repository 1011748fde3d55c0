/*
 * Turns the match's fixed English strings into screen text in the current language. Names are
 * recognised by their exact English wording, so one reworded in the match code would fall through
 * and appear untranslated. History and round-list lines both go through shown_result_line, which
 * replaces the name field alone and copies the points unchanged.
 */
#include "match/match_texts.h"

#include <QCoreApplication>
#include <QStringList>

namespace velvaro {

namespace {

// Must equal the padded width of the names in match.cpp, or the cut would fall inside the name or
// the points.
constexpr int kNameField = 8;

QString translated(const char* text) { return QCoreApplication::translate("MatchTexts", text); }

QString from_view(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

}  // namespace

QString shown_player_name(std::string_view name) {
    if (name == "You") return translated(QT_TRANSLATE_NOOP("MatchTexts", "You"));
    if (name == "Computer") return translated(QT_TRANSLATE_NOOP("MatchTexts", "Computer"));
    if (name == "Parity") return translated(QT_TRANSLATE_NOOP("MatchTexts", "Parity"));
    return from_view(name);
}

QString shown_round_name(int k) {
    switch (k) {
    case 1: return translated(QT_TRANSLATE_NOOP("MatchTexts", "Game"));
    case 2: return translated(QT_TRANSLATE_NOOP("MatchTexts", "Return Game"));
    case 3: return translated(QT_TRANSLATE_NOOP("MatchTexts", "Final Game"));
    default:
        //: A round played after the third, numbered from 1.
        return translated(QT_TRANSLATE_NOOP("MatchTexts", "Extra Game %1")).arg(k - 3);
    }
}

QString shown_result_line(std::string_view line, const QString& other) {
    // "-" then the 8-character name field, then the points.
    if (line.size() < 1 + kNameField || line.front() != '-') return from_view(line);
    // The padding goes first because the comparisons need the bare word: "You     " becomes "You".
    std::string_view field = line.substr(1, kNameField);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    const QString name = field == "Computer" && !other.isEmpty() ? other : shown_player_name(field);
    // leftJustified pads but does not cut here: a ten-character name pushes the points two places
    // right.
    return QLatin1Char('-') + name.leftJustified(kNameField) + from_view(line.substr(1 + kNameField));
}

QString shown_history(std::string_view history, const QString& other) {
    // A history opens with "\r", so the first piece is empty; it stays empty and the join restores
    // that break.
    QStringList lines = from_view(history).split(QLatin1Char('\r'));
    for (QString& l : lines) l = shown_result_line(l.toStdString(), other);
    return lines.join(QLatin1Char('\r'));
}

QString shown_round_list_line(const MatchState& m, int k) {
    const std::string& other = m.player_names[Seat{1}];
    // An empty name lets "Computer" be translated; another name replaces it as it is.
    return shown_round_name(k) +
           shown_result_line(result_line(m.result(k)), other == "Computer" ? QString() : QString::fromStdString(other));
}

QString shown_winner_line(Team winner) {
    return winner == Team{0} ? translated(QT_TRANSLATE_NOOP("MatchTexts", "The Winner are You"))
                             : translated(QT_TRANSLATE_NOOP("MatchTexts", "The Winner is the Computer"));
}

QString shown_opponent_level(bool expert) {
    return expert ? translated(QT_TRANSLATE_NOOP("MatchTexts", "Expert"))
                  : translated(QT_TRANSLATE_NOOP("MatchTexts", "Standard"));
}

}  // namespace velvaro
