// The cards' names, in English as the English rules call the figures and in
// Italian as an Italian player says them.
#include <QSet>
#include <gtest/gtest.h>

#include "support/italian_texts.h"
#include "table/card_names.h"

namespace velvaro {
namespace {

void expect_forty_distinct_names() {
    QSet<QString> names;
    for (int card = 1; card <= 40; ++card) {
        EXPECT_FALSE(card_name(card).isEmpty()) << card;
        names.insert(card_name(card));
    }
    EXPECT_EQ(names.size(), 40);
    for (int no_card : {0, -1, 41}) EXPECT_EQ(card_name(no_card), "") << no_card;
}

TEST(CardNames, English) {
    expect_forty_distinct_names();
    EXPECT_EQ(card_name(1), "Ace of Coins");
    EXPECT_EQ(card_name(3), "Three of Coins");
    EXPECT_EQ(card_name(18), "Jack of Cups");
    EXPECT_EQ(card_name(29), "Knight of Batons");
    EXPECT_EQ(card_name(37), "Seven of Swords");
    EXPECT_EQ(card_name(40), "King of Swords");
}

// The figures by the names the README, the manual page and the rules of the
// cards give them, in every suit and both languages.
TEST(CardNames, FiguresAreJackKnightAndKing) {
    const char* const suits[] = {"Coins", "Cups", "Batons", "Swords"};
    const char* const semi[] = {"denari", "coppe", "bastoni", "spade"};
    for (int suit = 0; suit < 4; ++suit) {
        EXPECT_EQ(card_name(10 * suit + 8), QStringLiteral("Jack of %1").arg(suits[suit]));
        EXPECT_EQ(card_name(10 * suit + 9), QStringLiteral("Knight of %1").arg(suits[suit]));
        EXPECT_EQ(card_name(10 * suit + 10), QStringLiteral("King of %1").arg(suits[suit]));
    }
    ItalianTexts italian;
    for (int suit = 0; suit < 4; ++suit) {
        EXPECT_EQ(card_name(10 * suit + 8), QStringLiteral("Fante di %1").arg(semi[suit]));
        EXPECT_EQ(card_name(10 * suit + 9), QStringLiteral("Cavallo di %1").arg(semi[suit]));
        EXPECT_EQ(card_name(10 * suit + 10), QStringLiteral("Re di %1").arg(semi[suit]));
    }
}

TEST(CardNames, Italian) {
    ItalianTexts italian;
    expect_forty_distinct_names();
    EXPECT_EQ(card_name(1), "Asso di denari");
    EXPECT_EQ(card_name(18), "Fante di coppe");
    EXPECT_EQ(card_name(29), "Cavallo di bastoni");
    EXPECT_EQ(card_name(40), "Re di spade");
}

}  // namespace
}  // namespace velvaro
