/*
 * Reads the game's arguments into one plain result and leaves printing and stopping to the caller.
 * The options are declared, the usage text is taken from them, and then the arguments are parsed
 * and checked. Syntax, help, stray arguments and the language are settled first, each with an
 * early return. The rules on which online options go together come last, once their values are
 * stored.
 */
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
    const QCommandLineOption server(QStringLiteral("server"),
                                    QStringLiteral("Plays a person through the server at URL "
                                                   "(ws://HOST:PORT/ws), with --create or --join."),
                                    QStringLiteral("URL"));
    const QCommandLineOption create(QStringLiteral("create"),
                                    QStringLiteral("Opens a friend's match on the server and prints its code."));
    const QCommandLineOption join(QStringLiteral("join"), QStringLiteral("Joins the friend's match of CODE."),
                                  QStringLiteral("CODE"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Your name in a match on a server."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption resume(QStringLiteral("resume"),
                                    QStringLiteral("Takes back the seat of the match against a person that this game "
                                                   "was playing when it stopped."));
    parser.addOption(help);
    parser.addOption(lang);
    parser.addOption(trace);
    parser.addOption(server);
    parser.addOption(create);
    parser.addOption(join);
    parser.addOption(name);
    parser.addOption(resume);

    CommandLine out;
    // Taken before the parse, so that a result returned early with an error carries the usage too.
    out.usage = parser.helpText();
    // parse() reports a failure through its return value, where process() would print the message
    // and end the program itself. It comes before the look at --help, so --help beside an unknown
    // option gives the error.
    if (!parser.parse(arguments)) {
        out.error = parser.errorText();
        return out;
    }
    // Checked before the stray arguments, so --help with an extra word still gives help.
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
        // There is no return here: the online options are still read, and a rule broken among them
        // replaces this message.
        if (out.trace_file.isEmpty()) out.error = QStringLiteral("--trace needs a file name.");
    }
    // value() gives an empty string for an option that was not given, and the last value for one
    // given twice.
    out.server = parser.value(server);
    out.create = parser.isSet(create);
    out.join_code = parser.value(join);
    out.name = parser.value(name);
    out.resume = parser.isSet(resume);
    const bool online = parser.isSet(create) || parser.isSet(join);
    // The first rule broken gives the message, so the order matters. --resume with --server alone
    // stops at the rule that --server needs --create or --join; --resume with --server and
    // --create passes the first three and meets its own. A name is checked only when --name is
    // given: 24 UTF-16 units pass, 25 do not.
    if (parser.isSet(create) && parser.isSet(join))
        out.error = QStringLiteral("--create and --join cannot go together: open a match or join one.");
    else if (online && out.server.isEmpty()) out.error = QStringLiteral("--create and --join need --server URL.");
    else if (!out.server.isEmpty() && !online) out.error = QStringLiteral("--server needs --create or --join CODE.");
    else if (out.resume && online)
        out.error = QStringLiteral("--resume takes back the seat kept from the last match: it goes without --server.");
    else if (parser.isSet(name) && (out.name.isEmpty() || out.name.size() > 24))
        out.error = QStringLiteral("--name takes 1 to 24 characters.");
    return out;
}

}  // namespace velvaro
