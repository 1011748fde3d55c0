/*
 * Splits a command typed as text into words with GLib's shell parser, copies them into C++ strings
 * and releases GLib's own memory on success and on failure.
 */
#include "engine/command_words.h"

#include <glib.h>

namespace velvaro {

CommandWords command_words(std::string_view text) {
    CommandWords out;
    // GLib splits by the shell's quoting and performs no expansion at all.
    const std::string copy(text);
    // c_str() would end at the NUL, and the parser would quietly take the part before it as the
    // whole command.
    if (copy.find('\0') != std::string::npos) {
        out.error = "the command holds a NUL character";
        return out;
    }
    gint count = 0;
    gchar** argv = nullptr;
    GError* error = nullptr;
    // Blank text fails here too, as does a quote left open.
    if (!g_shell_parse_argv(copy.c_str(), &count, &argv, &error)) {
        out.error = error && error->message ? error->message : "the command cannot be read";
        if (error) g_error_free(error);
        return out;
    }
    for (gint i = 0; i < count; ++i) out.words.emplace_back(argv[i]);
    g_strfreev(argv);
    return out;
}

}  // namespace velvaro
