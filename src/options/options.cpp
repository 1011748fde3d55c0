#include "options/options.h"

#include "options/file_lookup.h"

namespace velvaro {

Options::Options(GamePaths paths, MediaDevice* MMC1, MediaDevice* MMCw, QObject* parent)
    : QObject(parent), paths_(std::move(paths)), MMC1_(MMC1), MMCw_(MMCw) {
    connect(MMC1_, &MediaDevice::done, this, &Options::music_done);
}

QString Options::music_file(int track) const {
    return find_ignoring_case(paths_.resources_dir,
                              QStringLiteral("music/%1.MID").arg(QLatin1String(music_captions.at(track))));
}

QString Options::card_sound_file() const { return find_ignoring_case(paths_.resources_dir, QStringLiteral("carta.wav")); }

void Options::load() {
    settings_ = Set_Read(paths_.config_dir.toStdString());
    emit changed();
    // The track that carries the check mark is the one that plays.
    if (settings_.music_track != 0) start_music(settings_.music_track);
    if (settings_.rustle_on != 0) open_card_sound();
}

void Options::velocità_gioco_Click(int index) {
    if (index < speed_low || index > speed_high) return;
    settings_.speed = index;  // the next pause or slide goes at the new pace
    emit changed();
    save();
}

void Options::menu_card_rustle_Click(int index) {
    if (index < 0 || index > 1) return;
    MMCw_->close();
    settings_.rustle_on = index;
    emit changed();
    save();
    if (index == 1) open_card_sound();
}

void Options::canzoni_Click(int index) {
    if (index < 0 || index > music_track_count) return;
    MMC1_->close();
    settings_.music_track = index;
    emit changed();
    save();
    if (index != 0) start_music(index);
}

void Options::play_card_sound() {
    if (settings_.rustle_on == 0) return;
    MMCw_->play();
    MMCw_->set_from(0);  // the next card's sound starts from the beginning
}

void Options::close_music() { MMC1_->close(); }

void Options::close_devices() {
    MMC1_->close();
    MMCw_->close();
}

void Options::save() {
    if (auto error = Set_Write(paths_.config_dir.toStdString(), settings_))
        emit message(QStringLiteral("The options could not be saved: ") + QString::fromStdString(error->message));
}

// Completion reports stay on for the music from here on, so every piece
// repeats, whether it started with the game or from the menu.
void Options::start_music(int track) {
    MMC1_->set_notify(true);
    if (!MMC1_->open(music_file(track))) return;
    MMC1_->set_from(0);
    MMC1_->play();
}

void Options::open_card_sound() { MMCw_->open(card_sound_file()); }

// A report short of the end (an opening, a stop) leaves the music alone.
void Options::music_done(int) {
    const qint64 length = MMC1_->length();
    if (!MMC1_->is_open() || length <= 0 || MMC1_->position() < length) return;
    MMC1_->set_from(0);
    MMC1_->play();
}

}  // namespace velvaro
