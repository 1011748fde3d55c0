#pragma once
// The statistics as the game keeps them: read once at start-up from
// "statistics.json" in the data folder, counted as each round ends and
// saved whole after it. A damaged file is set aside beside it as
// "statistics.json.bak" and counting starts afresh; a file that cannot be
// saved is told once, and play goes on with the figures held until the game
// ends.
#include <QObject>
#include <QString>
#include <functional>

#include "statistics/statistics.h"

namespace velvaro {

class StatisticsKeeper : public QObject {
    Q_OBJECT
public:
    // level gives the opponent level the player faces now.
    StatisticsKeeper(QString path, std::function<Level()> level, QObject* parent = nullptr);

    void load();
    // A round has ended: counts it, once, and saves.
    void round_ended(const velvaro::RoundScore& round);
    // A match was given up before a round decided it: counts it, and saves.
    void match_given_up(bool won);
    // The player asked for a hint.
    void hint_used();
    // A round of the player's has been reviewed: counts what the review found, and saves.
    void round_reviewed(const velvaro::ReviewFigures& round);
    // Forgets every figure and the chart, and saves.
    void reset();

    const Statistics& statistics() const { return statistics_; }
    const QString& path() const { return path_; }
    Level level() const { return level_(); }

signals:
    void changed();
    // Something to tell the player: a damaged file, a failed save.
    void message(const QString& text);

private:
    void save();

    QString path_;
    std::function<Level()> level_;
    Statistics statistics_;
    // False when a damaged or unreadable file is still in the way: saving
    // over it would lose it.
    bool may_save_ = true;
    // A failed save is told once, and again only after one has gone well.
    bool save_failing_ = false;
};

}  // namespace velvaro
