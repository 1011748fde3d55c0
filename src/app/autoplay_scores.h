#pragma once
// The try-out bot (VELVARO_AUTOPLAY=N) goes on through the score screen:
// while it still has cards to play and the match is not over, it presses
// Continue a moment after the scores show, as the player would with C. So a
// bot given a whole match's cards plays the match out, against the computer
// or through a server, with no one at the keys.
namespace velvaro {

class AutoPlayer;
class Program;

void continue_after_scores(Program& program, const AutoPlayer& autoplay);

}  // namespace velvaro
