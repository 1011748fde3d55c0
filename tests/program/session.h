#pragma once
// The real program in a test: clocks that go on at once (or hold when told),
// silent devices, a temporary program folder, and a player who clicks at the
// window pixels of Start, the cards and the deck.
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

#include "app/program.h"
#include "support/event_log.h"
#include "support/held_clocks.h"
#include "ui/table_view.h"

namespace velvaro {

using testing::HeldPacer;
using testing::HeldTicker;

struct Session {
    // adjust changes the program's configuration before it is built (the
    // language, a trace file, ...). The program speaks English unless told,
    // from the catalogues the build compiled beside the test.
    explicit Session(std::uint64_t seed, QString folder = {}, std::optional<GamePaths> paths = {},
                     const std::function<void(ProgramConfig&)>& adjust = {})
        : rng(seed) {
        // A folder of its own holds the music as the game ships it (empty
        // pieces: the devices are silent), so that no test but the one about
        // missing music hears of it.
        if (folder.isEmpty() && !paths) {
            QDir(dir.path()).mkpath(QStringLiteral("music"));
            for (std::size_t track = 1; track < music_captions.size(); ++track)
                QFile(
                    QDir(dir.path()).filePath(QStringLiteral("music/%1.MID").arg(QLatin1String(music_captions[track]))))
                    .open(QIODevice::WriteOnly);
        }
        ProgramConfig c;
        c.language = Language::english;
        c.translations_dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"));
        c.program_dir = folder.isEmpty() ? dir.path() : folder;
        c.paths = std::move(paths);
        c.pacer = &pacer;
        c.ticker = &ticker;
        c.music = &music;
        c.card_sound = &sound;
        c.rng = &rng;
        c.observer = &waits;
        // The same hint on any machine, and soon.
        c.hint_nodes = 30000;
        if (adjust) adjust(c);
        program.emplace(c);
        QObject::connect(&program->game(), &Game::round_finished, [this] { finished = true; });
        program->start();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    // The hint's search runs on a worker thread: waits for its answer (an
    // event, not a clock).
    void wait_for_hint() {
        for (int guard = 0; guard < 1000 && program->hint_advisor().searching(); ++guard)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settle();
    }

    TableView& view() { return program->window().view(); }
    const TableState& table() { return program->game().table(); }
    QPoint pixel_of(QPointF logical) { return view().to_widget(logical).toPoint(); }
    void click_at(QPointF logical) {
        QTest::mouseClick(&view(), Qt::LeftButton, {}, pixel_of(logical));
        settle();
    }
    void click_start() {
        QTest::mouseClick(&program->window().start_button(), Qt::LeftButton);
        settle();
    }
    void click_a_card() {
        const Layout& l = table().layout;
        for (int i = 1; i <= 3; ++i) {
            if (program->game().seen().card_at(i - 1) == 0) continue;
            click_at(l.card_box(l.human_hand_spot(i)).center());
            return;
        }
        FAIL() << "the player has no card to play";
    }
    void click_deck() { click_at(table().layout.card_box(table().layout.deck_spot()).center()); }

    // Answers every wait of the round like a player, until stop() says so.
    void play_until(const std::function<bool()>& stop) {
        for (int guard = 0; guard < 500 && !stop(); ++guard) {
            const auto what = waits.pending;
            waits.pending.reset();
            if (!what) {
                settle();
                continue;
            }
            switch (*what) {
            case WaitFor::start: click_start(); break;
            case WaitFor::card: click_a_card(); break;
            case WaitFor::deck: click_deck(); break;
            }
        }
    }

    // Plays like play_until, and while the computer thinks off the window's
    // thread (the Expert, an engine) waits for its answer, an event.
    void play_while_thinking(const std::function<bool()>& stop) {
        for (int guard = 0; guard < 5000 && !stop(); ++guard) {
            if (const auto what = waits.pending) {
                waits.pending.reset();
                switch (*what) {
                case WaitFor::start: click_start(); break;
                case WaitFor::card: click_a_card(); break;
                case WaitFor::deck: click_deck(); break;
                }
            } else if (program->game().thinking()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            } else {
                settle();
            }
        }
    }

    QTemporaryDir dir;
    HeldPacer pacer;
    HeldTicker ticker;
    SilentDevice music, sound;
    SeededRandom rng;
    // What the round waits for, so the test can answer like a player.
    testing::EventLog waits;
    bool finished = false;
    std::optional<Program> program;
};

}  // namespace velvaro
