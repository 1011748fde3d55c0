#pragma once
// The cards' names as the player reads them, in the language in force:
// "Ace of Coins", "Knight of Swords". The figures are Jack (2 points),
// Knight (3) and King (4), as the README, the manual page and the rules of
// the cards call them; in Italian Fante, Cavallo, Re.
#include <QString>

namespace velvaro {

// card 1..40; "" for 0 or any number that is no card.
QString card_name(int card);

}  // namespace velvaro
