#include "app/command_line.h"

#include <QCommandLineParser>

namespace velvaro {

CommandLine parse_command_line(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Velvaro, the two-player Italian card game."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and stops."));
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("The interface's language, it or en (default: as chosen in "
                                                 "the Options menu, else the system's)."),
                                  QStringLiteral("it|en"));
    const QCommandLineOption trace(QStringLiteral("trace"),
                                   QStringLiteral("Writes every event of play to FILE as JSON Lines."),
                                   QStringLiteral("FILE"));
    parser.addOption(help);
    parser.addOption(lang);
    parser.addOption(trace);

    CommandLine out;
    out.usage = parser.helpText();
    if (!parser.parse(arguments)) {
        out.error = parser.errorText();
        return out;
    }
    if (parser.isSet(help)) {
        out.help = true;
        return out;
    }
    if (!parser.positionalArguments().isEmpty()) {
        out.error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first());
        return out;
    }
    if (parser.isSet(lang)) {
        out.language = language_from_code(parser.value(lang));
        if (!out.language) {
            out.error = QStringLiteral("Unknown language '%1': use it or en.").arg(parser.value(lang));
            return out;
        }
    }
    if (parser.isSet(trace)) {
        out.trace_file = parser.value(trace);
        if (out.trace_file.isEmpty()) out.error = QStringLiteral("--trace needs a file name.");
    }
    return out;
}

}  // namespace velvaro
