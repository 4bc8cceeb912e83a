#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;

// The converter window: runs a conversion and reports how it ended. A click on
// the window or its label closes it.
class ConvertWindow : public QDialog {
    Q_OBJECT
public:
    explicit ConvertWindow(QWidget *parent = nullptr);

    // Runs `conversion` (which returns the files written and throws on failure)
    // and shows "Конвертирование успешно завершено" only when it succeeded;
    // otherwise that the conversion failed, and why.
    void convert(const std::function<QStringList()> &conversion);

    // After a conversion that succeeded: lines the designer should read (the
    // replaced fixed classes), shown under the outcome. Nothing when empty.
    void showNotes(const QStringList &notes);

    bool succeeded() const { return m_succeeded; }
    const QStringList &files() const { return m_files; }
    QLabel *outcomeLabel = nullptr;     // the outcome
    QLabel *reason = nullptr;     // the error text after a failure, or the notes; hidden otherwise

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_succeeded = false;
    QStringList m_files;
};
