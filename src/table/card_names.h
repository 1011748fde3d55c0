#pragma once
// The cards' names as the player reads them, in the language in force:
// "Ace of Coins", "Horse of Swords". The figures are called as in the English
// rules panel: Girl (2 points), Horse (3), King (4).
#include <QString>

namespace velvaro {

// card 1..40; "" for 0 or any number that is no card.
QString card_name(int card);

}  // namespace velvaro
