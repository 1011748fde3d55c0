#include "files/deck_file.h"
#include "options/game_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "options/preferences.h"
#include "options/settings.h"
#include "rules/deck.h"

namespace velvaro {
namespace {

constexpr auto folder_name = "velvaro";

// The build tree and a portable copy hold the sound and the music beside
// the executable.
bool holds_game_data(const QDir& dir) {
    return QFileInfo(dir.filePath(QStringLiteral("carta.wav"))).isFile() ||
           QFileInfo(dir.filePath(QStringLiteral("music"))).isDir();
}

QString desktop_place(QStandardPaths::StandardLocation location) {
    return QDir(QStandardPaths::writableLocation(location)).filePath(QLatin1String(folder_name));
}

}  // namespace

QString GamePaths::settings_file() const { return QDir(config_dir).filePath(QLatin1String(settings_file_name)); }
QString GamePaths::preferences_file() const { return QDir(config_dir).filePath(QLatin1String(preferences_file_name)); }
QString GamePaths::deck_file() const { return QDir(data_dir).filePath(QLatin1String(kDeckFileName)); }
QString GamePaths::statistics_file() const { return QDir(data_dir).filePath(QStringLiteral("statistics.json")); }
QString GamePaths::seat_file() const { return QDir(data_dir).filePath(QStringLiteral("online-seat.json")); }
QString GamePaths::translations_dir() const { return QDir(resources_dir).filePath(QStringLiteral("translations")); }

QString GamePaths::make_folders() const {
    // The program's own folder is there already, or is not to be made.
    if (beside_program) return {};
    for (const QString& folder : {config_dir, data_dir}) {
        if (!QDir().mkpath(folder))
            return QCoreApplication::translate("velvaro::GamePaths",
                                               "The folder %1 could not be made: options and deals will not be kept.")
                .arg(QDir::toNativeSeparators(folder));
    }
    return {};
}

GamePaths paths_in_one_folder(const QString& folder) { return {folder, folder, folder, true}; }

bool folder_is_writable(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

GamePaths paths_for_program(const QString& program_dir, const std::function<bool(const QString&)>& writable) {
    const QDir program(program_dir);
    const QString installed_data = QDir::cleanPath(program.filePath(QStringLiteral("../share/velvaro")));
    // An installed game never writes beside its executable, even when it
    // could (root, or an install into the home folder): that folder is
    // bin/, shared with other programs.
    const bool data_beside = holds_game_data(program) || !QFileInfo(installed_data).isDir();
    if (data_beside && writable(program_dir)) return paths_in_one_folder(program_dir);
    return {data_beside ? program_dir : installed_data, desktop_place(QStandardPaths::GenericConfigLocation),
            desktop_place(QStandardPaths::GenericDataLocation), false};
}

}  // namespace velvaro
