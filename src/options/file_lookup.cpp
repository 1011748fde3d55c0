/*
 * Follows the path one part at a time from the real folder found so far, so each part is looked up
 * in a folder that exists.
 */
#include "options/file_lookup.h"

#include <QDir>
#include <QFileInfo>

namespace velvaro {

QString find_ignoring_case(const QString& folder, const QString& relative_path) {
    QString found = folder;
    const auto parts = relative_path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QDir dir(found);
        if (dir.exists(part)) {
            found = dir.filePath(part);
            continue;
        }
        // Sorted by name, so that of two entries differing only in case the same one is taken each
        // time.
        const auto entries = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        auto match = std::find_if(entries.begin(), entries.end(),
                                  [&](const QString& name) { return name.compare(part, Qt::CaseInsensitive) == 0; });
        if (match == entries.end()) return QDir(folder).filePath(relative_path);
        found = dir.filePath(*match);
    }
    return found;
}

}  // namespace velvaro
