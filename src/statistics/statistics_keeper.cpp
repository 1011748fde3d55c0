/*
 * Keeps the running figures in memory and mirrors them to one JSON file. load() fills them, or
 * leaves them empty, and settles whether saving is permitted. The counting methods then ask for
 * the current level, record, save and emit changed(), in that order, so listeners hear of new
 * figures after the attempt to save them. A failed save leaves the figures in memory, and the next
 * one that succeeds writes them too.
 */
#include "statistics/statistics_keeper.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "statistics/statistics_file.h"

namespace velvaro {

namespace {
QString shown(const QString& path) { return QDir::toNativeSeparators(path); }
}  // namespace

StatisticsKeeper::StatisticsKeeper(QString path, std::function<Level()> level, QObject* parent)
    : QObject(parent), path_(std::move(path)), level_(std::move(level)) {}

void StatisticsKeeper::load() {
    // The paths below that read no figures rely on these defaults: empty figures, saving allowed.
    statistics_ = Statistics{};
    may_save_ = true;
    QFile file(path_);
    if (!file.exists()) {
        emit changed();
        return;  // the first game: nothing counted yet
    }
    if (!file.open(QIODevice::ReadOnly)) {
        may_save_ = false;
        emit message(tr("The statistics file %1 could not be read (%2). This game's statistics will not be saved.")
                         .arg(shown(path_), file.errorString()));
        emit changed();
        return;
    }
    // Stops one byte past the limit, so a huge file is not loaded whole, yet still yields 1048577
    // bytes against a limit of 1048576.
    const QByteArray bytes = file.read(statistics_file_limit + 1);
    file.close();
    if (auto read = parse_statistics(bytes)) {
        statistics_ = std::move(*read);
        emit changed();
        return;
    }
    // Damaged: kept aside for the player (replacing a copy set aside
    // before), and counting starts afresh.
    const QString backup = path_ + QLatin1String(statistics_backup_suffix);
    // QFile::rename does not overwrite, so an older backup left in place would make it fail.
    QFile::remove(backup);
    if (QFile::rename(path_, backup)) {
        emit message(tr("The statistics file %1 was damaged. It is kept as %2, and counting starts afresh.")
                         .arg(shown(path_), shown(backup)));
    } else {
        may_save_ = false;
        emit message(tr("The statistics file %1 is damaged and could not be set aside as %2. "
                        "This game's statistics will not be saved.")
                         .arg(shown(path_), shown(backup)));
    }
    emit changed();
}

void StatisticsKeeper::round_ended(const RoundScore& round) {
    statistics_.record_round(level_(), round);
    save();
    emit changed();
}

void StatisticsKeeper::match_given_up(bool won) {
    statistics_.record_match_given_up(level_(), won);
    save();
    emit changed();
}

void StatisticsKeeper::hint_used() {
    statistics_.record_hint(level_());
    save();
    emit changed();
}

void StatisticsKeeper::round_reviewed(const ReviewFigures& round) {
    statistics_.record_review(level_(), round);
    save();
    emit changed();
}

void StatisticsKeeper::reset() {
    statistics_.reset();
    save();
    emit changed();
}

// Written whole to a temporary file beside the old one, then renamed over
// it: a crash or a full disk never leaves half a file.
void StatisticsKeeper::save() {
    // After load() has barred saving, figures still count in memory but never reach the disk.
    if (!may_save_) return;
    QSaveFile file(path_);
    const QByteArray bytes = statistics_json(statistics_);
    // A failed open or a short write skips commit(), and QSaveFile then discards its temporary
    // file, leaving the old one untouched.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit()) {
        save_failing_ = false;
        return;
    }
    if (save_failing_) return;
    save_failing_ = true;
    emit message(tr("The statistics could not be saved to %1 (%2). Play goes on, and the figures are kept "
                    "until the game ends.")
                     .arg(shown(path_), file.errorString()));
}

}  // namespace velvaro
