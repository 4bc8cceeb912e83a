#pragma once

#include "app/common/standarddialogs.h"

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

// Standard dialogs answered from scripts. Every call is recorded; a call with
// no scripted answer left fails the test and answers "cancel".
class ScriptedDialogs : public StandardDialogs {
public:
    struct FileCall {
        QString kind;          // "open" or "save"
        QString title, folder, filter, suffix;
    };

    QStringList files;                 // answers of openFile/saveFile in order; "" cancels
    QList<Answer> answers;             // answers of question()
    QList<std::optional<QColor>> colors;

    QList<FileCall> fileCalls;
    QStringList questions, errors, informations;

    QString openFile(QWidget *, const QString &title, const QString &folder, const QString &filter) override
    {
        fileCalls.append({QStringLiteral("open"), title, folder, filter, QString()});
        return nextFile();
    }
    QString saveFile(QWidget *, const QString &title, const QString &folder, const QString &filter,
                     const QString &suffix) override
    {
        fileCalls.append({QStringLiteral("save"), title, folder, filter, suffix});
        return nextFile();
    }
    std::optional<QColor> color(QWidget *, const QColor &) override
    {
        if (colors.isEmpty()) {
            ADD_FAILURE() << "unexpected colour dialog";
            return std::nullopt;
        }
        return colors.takeFirst();
    }
    Answer question(QWidget *, const QString &text) override
    {
        questions.append(text);
        if (answers.isEmpty()) {
            ADD_FAILURE() << "unexpected question: " << text.toStdString();
            return Answer::Cancel;
        }
        return answers.takeFirst();
    }
    void error(QWidget *, const QString &text) override { errors.append(text); }
    void information(QWidget *, const QString &text) override { informations.append(text); }

private:
    QString nextFile()
    {
        if (files.isEmpty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return {};
        }
        return files.takeFirst();
    }
};

// Runs `act` on the next modal window that opens (from inside its exec()).
// `act` must close that window. Fails the test when none opens within a few
// thousand turns of the event loop.
inline void whenModal(std::function<void(QWidget *)> act, QWidget *outer = QApplication::activeModalWidget(),
                      int turnsLeft = 5000)
{
    QTimer::singleShot(0, [act = std::move(act), outer, turnsLeft]() mutable {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal != outer) {
            act(modal);
            return;
        }
        if (turnsLeft == 0) {
            ADD_FAILURE() << "no modal window opened";
            return;
        }
        whenModal(std::move(act), outer, turnsLeft - 1);
    });
}
