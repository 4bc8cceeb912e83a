#pragma once

#include <QColor>
#include <QString>

#include <QMap>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;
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

// The real dialogs of Qt. Messages are shown as hints::userMessage puts them.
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

// Where the user works: the folder last used for each kind of file ("project",
// "object", ...) and the projects opened or saved last. Kept between runs in
// the user's settings when persistent, for this run only otherwise (tests).
class RecentPlaces {
public:
    static constexpr int maxRecent = 8;

    explicit RecentPlaces(bool persistent);
    ~RecentPlaces();

    // The folder last used for `kind`, or `fallback` while there is none or it is gone.
    QString folder(const QString &kind, const QString &fallback) const;
    // `file` was chosen for `kind`: its folder becomes the start folder.
    void remember(const QString &kind, const QString &file);

    // Project files, the last used first, at most maxRecent, each once.
    const QStringList &recentProjects() const { return m_recent; }
    void addRecentProject(const QString &file);
    void removeRecentProject(const QString &file);

private:
    void store();

    std::unique_ptr<QSettings> m_settings;
    QMap<QString, QString> m_folders;
    QStringList m_recent;
};
