/*
 * Keeps track of which of the three text panels is showing and supplies the texts they display.
 * Showing and hiding both go through set_visible, which updates the shared visible_ flags and
 * announces each real change with a signal; the drawing is left to whoever listens. The text
 * functions hold no state and build their string anew on each call.
 */
#include "options/panels.h"

#include <QCoreApplication>
#include <QDir>

namespace velvaro {

void Panels::toggle(Panel panel) {
    // The others close first, so listeners hear of the hiding before the showing: with info open,
    // toggling rules_english emits (info, false), then (rules_english, true). The chosen panel is
    // left out of the loop because closing it here would make the line below open it again every
    // time.
    for (Panel other : {rules_english, rules_italian, info})
        if (other != panel) set_visible(other, false);
    set_visible(panel, !visible_[panel]);
}

void Panels::set_visible(Panel panel, bool on) {
    // An unchanged panel emits nothing, so the hide methods can be called whatever is open.
    if (visible_[panel] == on) return;
    // Stored before the signal, so a slot that runs at once and asks for the same state again
    // stops at the check above.
    visible_[panel] = on;
    emit changed(panel, on);
}

// The info panel is left as it is, unlike in hide_all.
void Panels::hide_rules() {
    set_visible(rules_english, false);
    set_visible(rules_italian, false);
}

void Panels::hide_all() {
    for (Panel panel : {rules_english, rules_italian, info}) set_visible(panel, false);
}

// The card-point lines end in two blanks each, as the panels have always shown them.
QString rules_english_text() {
    // Not passed through the translator, so this stays English in either program language.
    // Adjacent pieces are joined as they stand: the blank closing a piece keeps two words apart,
    // and only \n breaks a line.
    return QStringLiteral(
        "THE RULES OF VELVARO\n"
        "\n"
        "Each player is dealt three cards. The seventh card of the pack is laid "
        "face up beside the cards still to be drawn: its suit is the trump, "
        "which we call Velvaro.\n"
        "\n"
        "The two players take it in turns to play first in each round of the "
        "match (Game, Return Game, Final Game).\n"
        "\n"
        "One player puts down a card and the other answers it. An answer of the "
        "same suit takes the hand when it is the higher card; an answer of "
        "another suit, not the trump, loses; a trump takes the hand; two trumps "
        "are compared like two cards of one suit. Whoever takes the hand draws "
        "first from the pack and leads the next hand.\n"
        "\n"
        "Ace 11  \n"
        "Two 0  \n"
        "Three  10  \n"
        "Four 0  \n"
        "Five 0  \n"
        "Six 0  \n"
        "Seven 0  \n"
        "Girl 2  \n"
        "Horse 3  \n"
        "King 4  \n"
        "\n"
        "When two cards of one suit that are both worth 0 points meet, the "
        "higher value takes the hand. The 40 cards hold 120 points: a round "
        "goes to the player who takes more than 60 of them.\n");
}

QString rules_italian_text() {
    return QStringLiteral(
        "LE REGOLE DEL VELVARO\n"
        "\n"
        "Si danno tre carte a ciascun giocatore. La settima carta del mazzo si "
        "scopre accanto alle carte ancora da pescare: il suo seme \u00e8 la "
        "briscola, che chiamiamo Velvaro. All'inizio di ogni partita "
        "(Partita, Rivincita e Bella) chi gioca per primo viene scelto a "
        "caso.\n"
        "\n"
        "Un giocatore mette in tavola una carta e l'altro risponde. Una "
        "risposta dello stesso seme prende la mano se \u00e8 la carta pi\u00f9 "
        "alta; una risposta di un altro seme, che non sia briscola, perde; una "
        "briscola prende la mano; due briscole si confrontano come due carte "
        "dello stesso seme. Chi prende la mano pesca per primo dal mazzo e "
        "gioca per primo la mano seguente.\n"
        "\n"
        "Asso 11  \n"
        "Due 0  \n"
        "Tre 10  \n"
        "Quattro 0  \n"
        "Cinque 0  \n"
        "Sei 0  \n"
        "Sette 0  \n"
        "Donna 2  \n"
        "Cavallo 3  \n"
        "Re 4  \n"
        "\n"
        "Tra due carte dello stesso seme che valgono entrambe 0 punti vince la "
        "carta di valore pi\u00f9 alto. Le 40 carte valgono 120 punti: vince la "
        "partita chi ne fa pi\u00f9 di 60. L'incontro si gioca al meglio di tre "
        "partite, Partita, Rivincita e Bella (Game, Return Game, Final "
        "Game).\n");
}

// The rules keep their two languages; the information speaks the player's.
QString information_text() {
    // The two phrases are looked up at the time of the call, so a text fetched before a language
    // switch keeps the old language until it is fetched again.
    return QStringLiteral(
               "      Velvaro ver. 5.1      \n"
               "      Carte triestine      \n"
               "   %1   \n"
               "   %2   \n")
        .arg(QCoreApplication::translate("velvaro::Panels", "Against the computer"),
             QCoreApplication::translate("velvaro::Panels", "or a friend online"));
}

QString file_places_text(const QString& config_dir, const QString& data_dir) {
    const QString config = QDir::toNativeSeparators(config_dir);
    const QString data = QDir::toNativeSeparators(data_dir);
    // One folder for both gets a single entry. The paths are compared as text, so one folder
    // spelled in two ways is listed twice.
    if (config == data) return QCoreApplication::translate("velvaro::Panels", "\nFiles kept in\n%1\n").arg(config);
    // Both paths go into one arg call, which fills the places in a single pass; with chained
    // calls, a config folder whose name contains %2 would have the data folder put into it.
    return QCoreApplication::translate("velvaro::Panels", "\nOptions kept in\n%1\nDeals and statistics kept in\n%2\n")
        .arg(config, data);
}

}  // namespace velvaro
