// Velvaro: the table window and everything it starts. The data and the
// player's files are found from the executable's own folder: beside it in
// the build tree, in ../share/velvaro and the desktop's folders once installed.
//   velvaro [--lang it|en] [--trace FILE] [--server URL (--create | --join CODE) [--name NAME]]
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/menu_script.h"
#include "app/autoplay.h"
#include "app/autoplay_scores.h"
#include "app/program.h"
#include "ui/table_view.h"

namespace {

bool display_available() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(name)) return true;
    return false;
}

// For measuring start-up: prints the wall clock when the table is first
// painted, i.e. when the player first sees the window.
class FirstPaintReport : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("first-paint %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
            std::fflush(stdout);
            watched->removeEventFilter(this);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (!display_available()) {
        // Help needs no window, so it is given even where the game cannot run.
        const QCoreApplication core(argc, argv);
        const velvaro::CommandLine command_line = velvaro::parse_command_line(QCoreApplication::arguments());
        if (command_line.help) {
            std::fputs(qPrintable(command_line.usage), stdout);
            std::fflush(stdout);
            return 0;
        }
        std::fprintf(stderr, "velvaro: no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY is set)\n");
        return 1;
    }
    // Read before Qt sees them: QApplication takes -name/--name for itself
    // (the window class on X11), and --name is the player's name here.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velvaro"));
    // Lets the desktop match the windows to velvaro.desktop and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("velvaro"));
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("DejaVu Sans"));
    QApplication::setFont(font);
    // Quitting is the program's own decision, never a side effect of a window.
    QApplication::setQuitOnLastWindowClosed(false);

    const velvaro::CommandLine command_line = velvaro::parse_command_line(arguments);
    if (command_line.help) {
        std::fputs(qPrintable(command_line.usage), stdout);
        return 0;
    }
    if (!command_line.error.isEmpty()) {
        std::fprintf(stderr, "velvaro: %s\n%s", qPrintable(command_line.error), qPrintable(command_line.usage));
        return 2;
    }

    velvaro::ProgramConfig config;
    config.program_dir = QCoreApplication::applicationDirPath();
    config.paths = velvaro::paths_for_program(config.program_dir);
    config.language = command_line.language;
    config.trace_file = command_line.trace_file;
    if (!command_line.server.isEmpty())
        config.online = velvaro::OnlineConfig{QUrl(command_line.server),
                                              command_line.name,
                                              command_line.create,
                                              command_line.join_code,
                                              true,
                                              std::nullopt,
                                              QString()};
    config.resume = command_line.resume;
    // Trying the game out: a bot plays the first cards (development only).
    const int autoplay_cards = qEnvironmentVariableIntValue("VELVARO_AUTOPLAY");
    velvaro::AutoPlayer autoplay(autoplay_cards);
    if (autoplay_cards > 0) {
        config.pacer = &autoplay.pacer();
        config.observer = &autoplay;
    }
    velvaro::Program program(config);
    if (autoplay_cards > 0) {
        autoplay.attach(program.game());
        velvaro::continue_after_scores(program, autoplay);
    }

    FirstPaintReport report;
    if (!qEnvironmentVariableIsEmpty("VELVARO_REPORT_SHOWN")) program.window().view().installEventFilter(&report);

    program.start();
    if (command_line.resume && !program.online()) {
        std::fprintf(stderr, "velvaro: no match was left unfinished: there is no seat to take back\n");
        return 1;
    }
    // A match on a server that cannot be played ends the game with the reason.
    bool online_failed = false;
    if (velvaro::OnlinePlay* online = program.online())
        QObject::connect(online, &velvaro::OnlinePlay::failed, &program, [&](const QString& sentence) {
            std::fprintf(stderr, "velvaro: %s\n", qPrintable(sentence));
            online_failed = true;
            program.quit_game();
        });
    // A script with an item that is not there ends the game with an error.
    bool script_failed = false;
    const QString script = qEnvironmentVariable("VELVARO_MENU_SCRIPT");
    if (!script.isEmpty()) {
        QTimer::singleShot(0, &program, [&program, &script_failed, script] {
            script_failed = !velvaro::run_menu_script(*program.window().menuBar(), script);
            if (script_failed) program.quit_game();
        });
    }
    const int code = app.exec();
    return script_failed ? 2 : online_failed ? 1 : code;
}
