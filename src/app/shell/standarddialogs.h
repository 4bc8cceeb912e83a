#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

// The standard dialogs of the editor: file, colour and message boxes. Windows
// reach them through this interface so that tests can answer them with scripts.
class StandardDialogs {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~StandardDialogs() = default;

    // Filters are Qt name filters separated by ";;" ("файл проекта (*.prg)"),
    // empty for all files. Each returns the chosen absolute file name, or an
    // empty text when the user cancels.
    virtual QString openFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter) = 0;
    // `defaultSuffix` ("prg", without dot) is appended to a name typed without one.
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter,
                             const QString &defaultSuffix) = 0;
    // The chosen colour, nullopt when cancelled.
    virtual std::optional<QColor> color(QWidget *parent, const QColor &initial) = 0;

    // A question with the buttons "Да", "Нет" and "Отмена"; closing the box is Cancel.
    virtual Answer question(QWidget *parent, const QString &text) = 0;
    // An error message, e.g. the text of a torvane::Error.
    virtual void error(QWidget *parent, const QString &text) = 0;
    virtual void information(QWidget *parent, const QString &text) = 0;
};

// The real dialogs of Qt.
class QtStandardDialogs : public StandardDialogs {
public:
    QString openFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter) override;
    QString saveFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter,
                     const QString &defaultSuffix) override;
    std::optional<QColor> color(QWidget *parent, const QColor &initial) override;
    Answer question(QWidget *parent, const QString &text) override;
    void error(QWidget *parent, const QString &text) override;
    void information(QWidget *parent, const QString &text) override;
};
