/*
 * Listens for the scores of each round and, if the match goes on and the bot has cards left,
 * triggers the continue action 300 ms later. The autoplay reference is kept in the connection, so
 * it must live as long.
 */
#include "app/autoplay_scores.h"

#include <QAction>
#include <QTimer>

#include "app/autoplay.h"
#include "app/program.h"

namespace velvaro {

void continue_after_scores(Program& program, const AutoPlayer& autoplay) {
    QObject::connect(&program.match_flow(), &MatchFlow::show_scores, &program,
                     [&program, &autoplay](const RoundOutcome& outcome) {
                         if (outcome.match_over || !autoplay.still_playing()) return;
                         // After the score screen has shown, as a person would.
                         QTimer::singleShot(300, &program, [&program] {
                             // The action is fetched and tested when the timer fires, so its state
                             // at that moment decides.
                             QAction* go = program.score_screen().continue_action();
                             if (go->isEnabled()) go->trigger();
                         });
                     });
}

}  // namespace velvaro
