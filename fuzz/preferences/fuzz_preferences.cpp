// Feeds any bytes to the preferences reader as the file velvaro.ini, which a
// player may edit by hand: it must never crash and must give values the
// menus can show, with a message whenever it mended something. (Saving and
// reading back every value the menus offer is the unit tests'.)
//
// The reader takes a file, so each input is written to the same file first.
// Qt keeps a file it has read and reads it again only when its size or its
// time has changed; each input's file gets a time of its own, so that no
// earlier input of the same size is seen through that cache.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "options/preferences.h"

// Qt's own allocations are many and unchecked by this fuzzer's coverage:
// ASan need not fill each one or remember long stacks for them.
extern "C" const char* __asan_default_options() { return "max_malloc_fill_size=0:malloc_context_size=8"; }

namespace {

QString scratch_folder() {
    // Memory, when there is a /dev/shm, keeps the file work off the disk.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/velvaro-fuzz-XXXXXX")
                                                                       : QString());
    return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString path = QDir(scratch_folder()).filePath(QStringLiteral("velvaro.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
        file.flush();
        static qint64 input_count = 0;
        file.setFileTime(QDateTime::fromMSecsSinceEpoch(1'000'000'000'000 + input_count++),
                         QFileDevice::FileModificationTime);
    }
    const velvaro::PreferencesRead read = velvaro::read_preferences(path);
    const velvaro::PreferenceValues& v = read.values;
    if (v.opponent != velvaro::OpponentLevel::standard && v.opponent != velvaro::OpponentLevel::expert) std::abort();
    if (!velvaro::is_known_language(v.language)) std::abort();
    // Defaults other than the ones read are only given with a message.
    if (!read.problem.isEmpty() && !read.problem.contains(QLatin1String("velvaro-fuzz"))) std::abort();
    // A file set aside as damaged is always told.
    if (read.damaged && read.problem.isEmpty()) std::abort();
    return 0;
}
