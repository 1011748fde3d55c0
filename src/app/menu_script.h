#pragma once
// A hook for trying an installed game without a person at the mouse: the
// environment variable VELVARO_MENU_SCRIPT lists menu items to trigger once
// the table is up, each as its path of captions ("Options/Play rate/High"),
// separated by ";"; "Quit" ends the game as the player would.
#include <QString>

class QMenuBar;

namespace velvaro {

// Triggers each item of the script in order. An item that is not found is
// told on stderr and skipped; returns false when any was missing.
bool run_menu_script(QMenuBar& bar, const QString& script);

}  // namespace velvaro
