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
    EXPECT_EQ(card_name(18), "Girl of Cups");
    EXPECT_EQ(card_name(29), "Horse of Batons");
    EXPECT_EQ(card_name(37), "Seven of Swords");
    EXPECT_EQ(card_name(40), "King of Swords");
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
