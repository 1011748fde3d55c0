/*
 * Follows each scripted path down the menus by caption, one level per name, and triggers the
 * action at its end. Each item is looked up from the bar afresh when its turn comes, after the
 * earlier ones have been triggered.
 */
#include "app/menu_script.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <cstdio>

namespace velvaro {
namespace {

// Captions compare without their accelerator marks: "&Options" is "Options".
bool same_caption(const QAction* action, const QString& caption) {
    QString text = action->text();
    text.remove(QLatin1Char('&'));
    return text == caption;
}

QAction* find_item(const QList<QAction*>& actions, const QStringList& path) {
    for (QAction* action : actions) {
        if (!same_caption(action, path.first())) continue;
        if (path.size() == 1) return action;
        // For "Options/Play rate/High", the menu Options is searched for "Play rate/High". The
        // first match that has a menu decides: a later item with the same caption is not tried.
        if (QMenu* menu = action->menu()) return find_item(menu->actions(), path.mid(1));
    }
    return nullptr;
}

}  // namespace

bool run_menu_script(QMenuBar& bar, const QString& script) {
    bool all_found = true;
    for (const QString& item : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QAction* action = find_item(bar.actions(), item.split(QLatin1Char('/'), Qt::SkipEmptyParts));
        if (!action) {
            std::fprintf(stderr, "velvaro: no menu item %s\n", qPrintable(item));
            all_found = false;
            continue;
        }
        action->trigger();
    }
    return all_found;
}

}  // namespace velvaro
