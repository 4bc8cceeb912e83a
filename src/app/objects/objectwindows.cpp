#include "objects/objectwindows.h"

#include "model/error.h"
#include "shell/standarddialogs.h"

bool runEditorCommand(QWidget *window, StandardDialogs &dialogs, const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const torvane::Error &e) {
        dialogs.error(window, e.message());
    } catch (const std::exception &e) {
        dialogs.error(window, QString::fromLocal8Bit(e.what()));
    }
    return false;
}
