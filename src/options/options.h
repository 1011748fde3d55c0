#pragma once
// The player's three options (pace of play, card sound, music), the menus
// that set them, the settings file that keeps them, and the two media
// devices they drive: one for the music, one for the card sound.
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

#include "options/game_paths.h"
#include "options/media_device.h"
#include "options/settings.h"

namespace velvaro {

// The menus' captions; each item's index is the value it sets. The table
// window shows them translated; the pieces' names are titles and the music
// files are named after them, so only "None" is translated among them.
inline constexpr std::array<const char*, 3> play_rate_captions = {
    QT_TRANSLATE_NOOP("velvaro::TableWindow", "Low"), QT_TRANSLATE_NOOP("velvaro::TableWindow", "Middle"),
    QT_TRANSLATE_NOOP("velvaro::TableWindow", "High")};  // speed 1..3
inline constexpr std::array<const char*, 2> card_rustle_captions = {QT_TRANSLATE_NOOP("velvaro::TableWindow", "NO"),
                                                                    QT_TRANSLATE_NOOP("velvaro::TableWindow",
                                                                                      "YES")};  // rustle_on 0..1
inline constexpr std::array<const char*, 7> music_captions = {QT_TRANSLATE_NOOP("velvaro::TableWindow", "None"),
                                                              "Velvaro",
                                                              "Chill1",
                                                              "Cool1",
                                                              "Amb_iant",
                                                              "Gd_vibes",
                                                              "Net_velvaro"};  // music_track 0..6

class Options : public QObject {
    Q_OBJECT
public:
    // The devices belong to the caller and must outlive this object. The
    // sound and music come from the paths' resources, the settings file
    // lives in their config folder.
    Options(GamePaths paths, MediaDevice* music_device, MediaDevice* card_sound_device, QObject* parent = nullptr);
    // Everything in one folder.
    Options(const QString& program_folder, MediaDevice* music_device, MediaDevice* card_sound_device,
            QObject* parent = nullptr)
        : Options(paths_in_one_folder(program_folder), music_device, card_sound_device, parent) {}

    int speed() const { return settings_.speed; }  // always 1..3
    int rustle_on() const { return settings_.rustle_on; }
    int music_track() const { return settings_.music_track; }
    const GamePaths& paths() const { return paths_; }

    // The files, found without regard to letter case.
    QString music_file(int track) const;
    QString card_sound_file() const;

    // Start-up: reads the settings file, starts the chosen music and opens
    // the card sound when they are on. Returns what the player should be
    // told, one sentence each: a damaged settings file (set aside as
    // "velset.osl.bak", the defaults in force) or one that cannot be read,
    // and music that cannot play.
    QStringList load();

    // Whether the Music menu's item can play: None always can, a piece when
    // its file is there.
    bool music_playable(int track) const;

    // The menu commands, given the chosen item's index.
    void choose_play_rate(int index);
    void choose_card_sound(int index);
    void choose_music(int index);

    // A card was put on the table.
    void play_card_sound();
    // Quitting stops the music before the windows go.
    void close_music();
    void close_devices();

signals:
    // A value changed: the window moves its menus' check marks.
    void changed();
    // Something to tell the player, such as settings that could not be saved.
    void message(const QString& text);

private:
    void save();
    QString settings_problem(SettingsFile file) const;
    QString music_problem() const;
    void start_music(int track);
    void open_card_sound();
    void music_done(int code);

    GamePaths paths_;
    MediaDevice* music_device_;
    MediaDevice* card_sound_device_;
    Settings settings_;
};

}  // namespace velvaro
