#pragma once
// The game's command line: --lang it|en chooses the language over the
// system's locale and the remembered choice; --trace FILE writes every event
// of play to FILE as JSON Lines, as velvaro-sim does.
#include <QString>
#include <QStringList>
#include <optional>

#include "options/language.h"

namespace velvaro {

struct CommandLine {
    std::optional<Language> language;
    QString trace_file;  // "" for no trace
    // --server URL with --create or --join CODE (and --name NAME): a match
    // against a person through that server.
    QString server;
    bool create = false;
    QString join_code;
    QString name;
    // --resume: the seat of the match against a person the game was
    // playing when it stopped, taken back.
    bool resume = false;
    bool help = false;  // --help: print usage and stop
    QString error;      // not empty: what is wrong; the program stops
    QString usage;      // the text --help prints
};

// arguments as QCoreApplication::arguments() gives them, the program first.
CommandLine parse_command_line(const QStringList& arguments);

}  // namespace velvaro
