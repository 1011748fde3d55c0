#pragma once
// Where the game finds its read-only data and keeps its own files.
//
// The build tree and a portable copy keep everything in the executable's
// folder, as the game always has. An installed game (data in
// ../share/velvaro beside the executable's folder) or one whose folder
// cannot be written keeps the player's files in the desktop's places:
// options in $XDG_CONFIG_HOME/velvaro, the saved deal and the statistics in
// $XDG_DATA_HOME/velvaro. Nothing here names a prefix: the data is found
// from where the executable is.
#include <QString>
#include <functional>

namespace velvaro {

struct GamePaths {
    QString resources_dir;       // read-only: carta.wav, music/, translations/
    QString config_dir;          // velset.osl, velvaro.ini
    QString data_dir;            // dati, statistics.json
    bool beside_program = true;  // all three are the executable's folder

    QString settings_file() const;     // velset.osl
    QString preferences_file() const;  // velvaro.ini
    QString deck_file() const;         // dati
    QString statistics_file() const;   // statistics.json
    QString seat_file() const;         // online-seat.json: the seat of an online match, kept to resume it
    QString translations_dir() const;  // translations/

    // Creates the desktop's config and data folders when they are missing
    // (never the program's own). Returns a message for the player when one
    // cannot be made, else empty.
    QString make_folders() const;
};

// Everything in one folder: the build tree, a portable copy, a test.
GamePaths paths_in_one_folder(const QString& folder);

// True when files can be created in the folder (a read-only mount or
// missing rights say no).
bool folder_is_writable(const QString& folder);

// The places for an executable that lives in program_dir. The check says
// whether a folder can be written; tests pass their own, since root, who
// runs them in CI, can write into any folder.
GamePaths paths_for_program(const QString& program_dir,
                            const std::function<bool(const QString&)>& writable = folder_is_writable);

}  // namespace velvaro
