#include "objects/objectwindows.h"

#include "model/error.h"
#include "model/filenames.h"
#include "objects/pictures.h"
#include "shell/standarddialogs.h"

#include <QFileInfo>
#include <QStringList>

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

bool confirmPictureOwners(QWidget *window, StandardDialogs &dialogs, const QString &programDir,
                          const QString &objectFile)
{
    const QStringList owners = torvane::otherPictureOwners(programDir, objectFile);
    if (owners.isEmpty())
        return true;
    const QString png = torvane::changeExtension(QFileInfo(objectFile).fileName(), QStringLiteral(".png"));
    const QString bmp = torvane::changeExtension(png, QStringLiteral(".bmp"));
    return dialogs.question(window, QStringLiteral("Рисунки %1 и %2 принадлежат объекту %3. Заменить их?")
                                        .arg(png, bmp, owners.join(QStringLiteral(", "))))
        == StandardDialogs::Answer::Yes;
}

bool confirmClose(QWidget *window, StandardDialogs &dialogs, bool modified, const std::function<bool()> &save)
{
    if (!modified)
        return true;
    switch (dialogs.question(window, QStringLiteral("Сохранить изменения?"))) {
    case StandardDialogs::Answer::Yes:
        return save();
    case StandardDialogs::Answer::No:
        return true;
    case StandardDialogs::Answer::Cancel:
        break;
    }
    return false;
}
