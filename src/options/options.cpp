#include "options/options.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "options/file_lookup.h"

namespace velvaro {

Options::Options(GamePaths paths, MediaDevice* music_device, MediaDevice* card_sound_device, QObject* parent)
    : QObject(parent), paths_(std::move(paths)), music_device_(music_device), card_sound_device_(card_sound_device) {
    connect(music_device_, &MediaDevice::done, this, &Options::music_done);
}

QString Options::music_file(int track) const {
    return find_ignoring_case(paths_.resources_dir,
                              QStringLiteral("music/%1.MID").arg(QLatin1String(music_captions.at(track))));
}

QString Options::card_sound_file() const {
    return find_ignoring_case(paths_.resources_dir, QStringLiteral("carta.wav"));
}

QStringList Options::load() {
    const SettingsRead read = read_settings_file(QFile::encodeName(paths_.config_dir).toStdString());
    settings_ = read.settings;
    QStringList problems;
    if (const QString problem = settings_problem(read.file); !problem.isEmpty()) problems << problem;
    if (const QString problem = music_problem(); !problem.isEmpty()) problems << problem;
    emit changed();
    // The track that carries the check mark is the one that plays.
    if (settings_.music_track != 0) start_music(settings_.music_track);
    if (settings_.rustle_on != 0) open_card_sound();
    return problems;
}

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

// A damaged file is set aside for the player (replacing a copy set aside
// before), as the statistics file is, so that the next save does not
// quietly overwrite what they may want to look at.
QString Options::settings_problem(SettingsFile file) const {
    const QString path = paths_.settings_file();
    switch (file) {
    case SettingsFile::missing:
    case SettingsFile::good: return {};
    case SettingsFile::unreadable:
        return tr("The options file %1 could not be read: the pace, the card sound and the music are at "
                  "their defaults.")
            .arg(shown(path));
    case SettingsFile::damaged: break;
    }
    const QString backup = path + QLatin1String(settings_backup_suffix);
    QFile::remove(backup);
    if (QFile::rename(path, backup))
        return tr("The options file %1 was damaged: the pace, the card sound and the music are back to their "
                  "defaults. The damaged file is kept as %2.")
            .arg(shown(path), shown(backup));
    return tr("The options file %1 is damaged and could not be set aside as %2: the pace, the card sound and "
              "the music are at their defaults.")
        .arg(shown(path), shown(backup));
}

bool Options::music_playable(int track) const {
    if (track == 0) return true;
    if (track < 0 || track > music_track_count) return false;
    return QFileInfo(music_file(track)).isFile();
}

QString Options::music_problem() const {
    const QString folder = find_ignoring_case(paths_.resources_dir, QStringLiteral("music"));
    if (!QFileInfo(folder).isDir())
        return tr("The music folder %1 is missing: the game plays without music.").arg(shown(folder));
    QStringList missing;
    for (int track = 1; track <= music_track_count; ++track)
        if (!music_playable(track)) missing << QLatin1String(music_captions.at(static_cast<std::size_t>(track)));
    if (missing.isEmpty()) return {};
    return tr("Music missing from %1: %2.").arg(shown(folder), missing.join(QStringLiteral(", ")));
}

void Options::choose_play_rate(int index) {
    if (index < speed_low || index > speed_high) return;
    settings_.speed = index;  // the next pause or slide goes at the new pace
    emit changed();
    save();
}

void Options::choose_card_sound(int index) {
    if (index < 0 || index > 1) return;
    card_sound_device_->close();
    settings_.rustle_on = index;
    emit changed();
    save();
    if (index == 1) open_card_sound();
}

void Options::choose_music(int index) {
    if (index < 0 || index > music_track_count) return;
    music_device_->close();
    settings_.music_track = index;
    emit changed();
    save();
    if (index != 0) start_music(index);
}

void Options::play_card_sound() {
    if (settings_.rustle_on == 0) return;
    card_sound_device_->play();
    card_sound_device_->set_from(0);  // the next card's sound starts from the beginning
}

void Options::close_music() { music_device_->close(); }

void Options::close_devices() {
    music_device_->close();
    card_sound_device_->close();
}

void Options::save() {
    if (auto error = write_settings(paths_.config_dir.toStdString(), settings_))
        emit message(tr("The options could not be saved: %1").arg(QString::fromStdString(error->message)));
}

// Completion reports stay on for the music from here on, so every piece
// repeats, whether it started with the game or from the menu.
void Options::start_music(int track) {
    music_device_->set_notify(true);
    if (!music_device_->open(music_file(track))) return;
    music_device_->set_from(0);
    music_device_->play();
}

void Options::open_card_sound() { card_sound_device_->open(card_sound_file()); }

// A report short of the end (an opening, a stop) leaves the music alone.
void Options::music_done(int) {
    const qint64 length = music_device_->length();
    if (!music_device_->is_open() || length <= 0 || music_device_->position() < length) return;
    music_device_->set_from(0);
    music_device_->play();
}

}  // namespace velvaro
