#pragma once
#include <QString>

namespace velvaro {

// The path of the file under folder whose relative path ("music/Chill1.MID")
// matches without regard to letter case, folder by folder; an exact match is
// preferred. When nothing matches, the path as given (which does not exist).
QString find_ignoring_case(const QString& folder, const QString& relative_path);

}  // namespace velvaro
