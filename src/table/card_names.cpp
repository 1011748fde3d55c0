/*
 * Gives a card's name in the player's language from a fixed table of English names. The macro in
 * the table only marks each text for the translation tools and leaves it in English; the
 * translating happens in card_name, at each call.
 */
#include "table/card_names.h"

#include <QCoreApplication>
#include <array>

namespace velvaro {

namespace {

// Indexed by card number - 1: ten cards of coins, cups, batons and swords,
// each from the Ace to the King. Whole names rather than "%1 of %2", so that
// each language words them as its players do.
constexpr std::array<const char*, 40> kNames = {
    // Coins
    QT_TRANSLATE_NOOP("CardNames", "Ace of Coins"),
    QT_TRANSLATE_NOOP("CardNames", "Two of Coins"),
    QT_TRANSLATE_NOOP("CardNames", "Three of Coins"),
    QT_TRANSLATE_NOOP("CardNames", "Four of Coins"),
    QT_TRANSLATE_NOOP("CardNames", "Five of Coins"),
    QT_TRANSLATE_NOOP("CardNames", "Six of Coins"),
    QT_TRANSLATE_NOOP("CardNames", "Seven of Coins"),
    QT_TRANSLATE_NOOP("CardNames", "Jack of Coins"),
    QT_TRANSLATE_NOOP("CardNames", "Knight of Coins"),
    QT_TRANSLATE_NOOP("CardNames", "King of Coins"),
    // Cups
    QT_TRANSLATE_NOOP("CardNames", "Ace of Cups"),
    QT_TRANSLATE_NOOP("CardNames", "Two of Cups"),
    QT_TRANSLATE_NOOP("CardNames", "Three of Cups"),
    QT_TRANSLATE_NOOP("CardNames", "Four of Cups"),
    QT_TRANSLATE_NOOP("CardNames", "Five of Cups"),
    QT_TRANSLATE_NOOP("CardNames", "Six of Cups"),
    QT_TRANSLATE_NOOP("CardNames", "Seven of Cups"),
    QT_TRANSLATE_NOOP("CardNames", "Jack of Cups"),
    QT_TRANSLATE_NOOP("CardNames", "Knight of Cups"),
    QT_TRANSLATE_NOOP("CardNames", "King of Cups"),
    // Batons
    QT_TRANSLATE_NOOP("CardNames", "Ace of Batons"),
    QT_TRANSLATE_NOOP("CardNames", "Two of Batons"),
    QT_TRANSLATE_NOOP("CardNames", "Three of Batons"),
    QT_TRANSLATE_NOOP("CardNames", "Four of Batons"),
    QT_TRANSLATE_NOOP("CardNames", "Five of Batons"),
    QT_TRANSLATE_NOOP("CardNames", "Six of Batons"),
    QT_TRANSLATE_NOOP("CardNames", "Seven of Batons"),
    QT_TRANSLATE_NOOP("CardNames", "Jack of Batons"),
    QT_TRANSLATE_NOOP("CardNames", "Knight of Batons"),
    QT_TRANSLATE_NOOP("CardNames", "King of Batons"),
    // Swords
    QT_TRANSLATE_NOOP("CardNames", "Ace of Swords"),
    QT_TRANSLATE_NOOP("CardNames", "Two of Swords"),
    QT_TRANSLATE_NOOP("CardNames", "Three of Swords"),
    QT_TRANSLATE_NOOP("CardNames", "Four of Swords"),
    QT_TRANSLATE_NOOP("CardNames", "Five of Swords"),
    QT_TRANSLATE_NOOP("CardNames", "Six of Swords"),
    QT_TRANSLATE_NOOP("CardNames", "Seven of Swords"),
    QT_TRANSLATE_NOOP("CardNames", "Jack of Swords"),
    QT_TRANSLATE_NOOP("CardNames", "Knight of Swords"),
    QT_TRANSLATE_NOOP("CardNames", "King of Swords"),
};

}  // namespace

// Cards run in tens by suit, so card 17 is entry 16, the seventh of the cups: Seven of Cups. The
// order of the table is therefore part of its meaning, and moving a line renames cards.
QString card_name(int card) {
    // Tested before the subtraction below, so that 0 or a negative number never becomes an index.
    if (card < 1 || card > static_cast<int>(kNames.size())) return {};
    // The context "CardNames" must be the same here as in the table, or no translation is found
    // and the English text comes back. Looking it up on each call means that a translator
    // installed later takes effect from the next call on; a name already handed out keeps its old
    // wording.
    return QCoreApplication::translate("CardNames", kNames[static_cast<std::size_t>(card - 1)]);
}

}  // namespace velvaro
