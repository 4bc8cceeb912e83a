/*
 * Edits a text object's font type, size, style, colour and lines, with its own undo history, and
 * saves it as an ".obt" file. Controls change m_object only through edit, which commits pending
 * typing, records a named step in m_history, then calls refresh so every control follows m_object
 * again. Typing is not a step at once: a single-shot timer restarted on each change, loss of
 * focus, and any other step, undo, redo, save or close call commitText to move the memo into
 * m_object.lines. m_refreshing mutes the control signals while refresh sets them, so showing a
 * value never records it.
 */
#include "app/objects/texteditorwindow.h"

#include "core/model/objectfiles.h"
#include "app/objects/objectwindows.h"
#include "core/objects/pictures.h"
#include "core/objects/texteditor.h"
#include "app/common/standarddialogs.h"

#include <QAction>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QTimer>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// A pause in typing this long ends a step of the text.
constexpr int kTypingPauseMs = 1000;

// Builds a titled group of N radio buttons stacked vertically. Button i gets id i in the group
// returned through group, so idToggled reports the index. names must hold at least N entries.
template <size_t N>
QGroupBox *radioGroup(const QString &title, std::array<QRadioButton *, N> &buttons, const QStringList &names,
                      QButtonGroup *&group)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (size_t i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(names[qsizetype(i)]);
        group->addButton(buttons[i], int(i));
        layout->addWidget(buttons[i]);
    }
    return box;
}

} // namespace

TextEditorWindow::TextEditorWindow(QString programDir, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_programDir(std::move(programDir)), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Свойства шрифта"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("Файл"));
    saveAction = file->addAction(QStringLiteral("Сохранить"), this, &TextEditorWindow::saveClicked);
    QMenu *editMenu = menuBar->addMenu(QStringLiteral("Правка"));
    const UndoActions undo = addUndoActions(editMenu, m_history.stack(), [this] { undoClick(); }, [this] { redoClick(); });
    undoAction = undo.undo;
    redoAction = undo.redo;

    QGroupBox *type = radioGroup(QStringLiteral("Тип"), rgType,
                                 {QStringLiteral("Системный"), QStringLiteral("Равноширинный"),
                                  QStringLiteral("Пророрциональный")},
                                 m_typeGroup);
    QGroupBox *size = radioGroup(QStringLiteral("Размер"), rgSize,
                                 {QStringLiteral("Маленький"), QStringLiteral("Средний"), QStringLiteral("Большой")},
                                 m_sizeGroup);
    // idToggled fires both for the button turned off and for the one turned on. Only the new
    // choice is recorded, and nothing is recorded while refresh sets the buttons.
    connect(m_typeGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && !m_refreshing)
            edit(QStringLiteral("тип шрифта"), [this, id] { m_object.fontType = id; });
    });
    connect(m_sizeGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on && !m_refreshing)
            edit(QStringLiteral("размер шрифта"), [this, id] { m_object.fontSize = id; });
    });

    cbBold = new QCheckBox(QStringLiteral("Жирный"));
    cbItalic = new QCheckBox(QStringLiteral("Курсив"));
    cbUnderline = new QCheckBox(QStringLiteral("Подчеркнутый"));
    auto *extra = new QGroupBox(QStringLiteral("Дополнительно"));
    auto *extraLayout = new QVBoxLayout(extra);
    extraLayout->addWidget(cbBold);
    extraLayout->addWidget(cbItalic);
    extraLayout->addWidget(cbUnderline);
    // One handler serves the three style boxes: field points at the matching int member of
    // TextObject, which is stored as 1 or 0.
    const auto style = [this](QCheckBox *box, const QString &name, int torvane::TextObject::*field) {
        connect(box, &QCheckBox::toggled, this, [this, name, field](bool on) {
            if (!m_refreshing)
                edit(name, [this, field, on] { m_object.*field = on ? 1 : 0; });
        });
    };
    style(cbBold, QStringLiteral("жирный"), &torvane::TextObject::bold);
    style(cbItalic, QStringLiteral("курсив"), &torvane::TextObject::italic);
    style(cbUnderline, QStringLiteral("подчёркивание"), &torvane::TextObject::underline);

    colourPanel = new QFrame;
    colourPanel->setFixedSize(41, 21);
    colourPanel->setFrameShape(QFrame::Panel);
    colourPanel->setFrameShadow(QFrame::Sunken);
    colourPanel->setAutoFillBackground(true);
    colourPanel->setCursor(Qt::PointingHandCursor);
    colourPanel->installEventFilter(this);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(QStringLiteral("Цвет:")));
    colorRow->addWidget(colourPanel);
    colorRow->addStretch();

    // The decorative picture beside the settings.
    auto *picture = new QLabel(QStringLiteral("Аа"));
    QFont big = picture->font();
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    picture->setFont(big);
    picture->setAlignment(Qt::AlignCenter);
    picture->setFrameShape(QFrame::StyledPanel);
    picture->setFixedSize(72, 72);

    auto *fontGroup = new QGroupBox(QStringLiteral("Шрифт"));
    auto *fontLayout = new QGridLayout(fontGroup);
    fontLayout->addWidget(type, 0, 0);
    fontLayout->addWidget(size, 0, 1);
    fontLayout->addWidget(extra, 0, 2);
    fontLayout->addLayout(colorRow, 1, 0, 1, 2);
    fontLayout->addWidget(picture, 1, 2, Qt::AlignRight);

    linesEdit = new QPlainTextEdit;
    linesEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    linesEdit->setFixedHeight(120);
    linesEdit->clear();
    // The window's history undoes the text too, in steps of typing.
    linesEdit->setUndoRedoEnabled(false);
    // The filter commits the text when the memo loses focus, and it lets the undo and redo
    // shortcuts reach the window's actions instead of the memo.
    linesEdit->installEventFilter(this);
    m_typingPause = new QTimer(this);
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(kTypingPauseMs);
    connect(m_typingPause, &QTimer::timeout, this, &TextEditorWindow::commitText);
    // Each change restarts the one-second timer, so a text step ends only after a full pause. Text
    // set by refresh starts no timer.
    connect(linesEdit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            m_typingPause->start();
    });

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(fontGroup);
    layout->addWidget(linesEdit);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Sets every control from the default m_object before the window opens.
    refresh();
}

int TextEditorWindow::fontType() const
{
    // Returns the index of the checked type button, or 0 when none is checked, whereas fontSize
    // returns -1 in that case.
    for (int i = 0; i < 3; ++i)
        if (rgType[size_t(i)]->isChecked())
            return i;
    return 0;
}

int TextEditorWindow::fontSize() const
{
    for (int i = 0; i < 3; ++i)
        if (rgSize[size_t(i)]->isChecked())
            return i;
    return -1;
}

QColor TextEditorWindow::color() const
{
    return torvane::colorOfNumber(m_object.color);
}

void TextEditorWindow::refresh()
{
    m_refreshing = true;
    // An exclusive group won't let its checked button be unchecked, so exclusivity is off while
    // the buttons are set. An id outside 0..2, such as -1, leaves all three unchecked.
    const auto check = [](QButtonGroup *group, const auto &buttons, int id) {
        // No choice shows no button checked.
        group->setExclusive(false);
        for (size_t i = 0; i < buttons.size(); ++i)
            buttons[i]->setChecked(int(i) == id);
        group->setExclusive(true);
    };
    check(m_typeGroup, rgType, m_object.fontType);
    check(m_sizeGroup, rgSize, m_object.fontSize);
    cbBold->setChecked(m_object.bold != 0);
    cbItalic->setChecked(m_object.italic != 0);
    cbUnderline->setChecked(m_object.underline != 0);
    QPalette p = colourPanel->palette();
    p.setColor(QPalette::Window, color());
    colourPanel->setPalette(p);
    // The memo keeps what was typed as long as it reads as the same lines.
    const QString shown = linesEdit->toPlainText();
    if (torvane::memoLines(shown) != m_object.lines) {
        // The cursor goes to the end of what changed.
        const QString text = torvane::memoText(m_object.lines);
        // same counts the common leading characters and sameEnd the common trailing ones, capped
        // so the two never overlap. For example, shown "abc" and text "abXc" give same 2 and
        // sameEnd 1. The cursor then goes to 4 - 1 = 3, just after the inserted X.
        qsizetype same = 0;
        while (same < shown.size() && same < text.size() && shown[same] == text[same])
            ++same;
        qsizetype sameEnd = 0;
        while (sameEnd < shown.size() - same && sameEnd < text.size() - same
               && shown[shown.size() - 1 - sameEnd] == text[text.size() - 1 - sameEnd])
            ++sameEnd;
        // setPlainText fires textChanged, but m_refreshing is still set, so no typing step starts.
        linesEdit->setPlainText(text);
        QTextCursor cursor = linesEdit->textCursor();
        cursor.setPosition(int(text.size() - sameEnd));
        linesEdit->setTextCursor(cursor);
    }
    m_refreshing = false;
}

void TextEditorWindow::edit(const QString &name, const std::function<void()> &change)
{
    // Pending typing is committed first so that it becomes its own "текст" step ahead of the named
    // one. A core error in change is shown in a message box, and refresh runs either way.
    commitText();
    runEditorCommand(this, m_dialogs, [&] { m_history.change(name, change); });
    refresh();
}

void TextEditorWindow::commitText()
{
    // Stopping the timer keeps a pending pause from firing later for text that is already
    // committed.
    m_typingPause->stop();
    m_history.change(QStringLiteral("текст"), [this] { m_object.lines = torvane::memoLines(linesEdit->toPlainText()); });
}

void TextEditorWindow::undoClick()
{
    // Typing not yet committed is made a step first, so undo removes that typing rather than the
    // step before it.
    commitText();
    m_history.undo();
    refresh();
}

void TextEditorWindow::redoClick()
{
    commitText();
    m_history.redo();
    refresh();
}

bool TextEditorWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == colourPanel && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        colourClicked();
        return true;
    }
    if (watched == linesEdit) {
        // Leaving the memo ends its current text step.
        if (event->type() == QEvent::FocusOut)
            commitText();
        // Undo and redo keys in the memo go to the window's history.
        if (event->type() == QEvent::ShortcutOverride) {
            auto *key = static_cast<QKeyEvent *>(event);
            for (QAction *a : {undoAction, redoAction}) {
                if (a->shortcuts().contains(QKeySequence(key->keyCombination()))) {
                    // Ignoring a ShortcutOverride tells Qt the memo won't handle the key itself,
                    // so the matching window action's shortcut fires. Returning true keeps the
                    // memo from seeing the event.
                    event->ignore();
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TextEditorWindow::colourClicked()
{
    // A cancelled colour dialog gives no value and records no step. The colour is stored as the
    // number colorNumber makes of it, and color() turns that number back for the panel and for the
    // dialog's start value.
    if (const std::optional<QColor> chosen = m_dialogs.color(this, color()))
        edit(QStringLiteral("цвет"), [&] { m_object.color = torvane::colorNumber(*chosen); });
}

torvane::TextObject TextEditorWindow::object() const
{
    // The memo's text is read directly, so unlike committed() this includes typing not yet
    // committed.
    torvane::TextObject o = m_object;
    o.lines = torvane::memoLines(linesEdit->toPlainText());
    return o;
}

void TextEditorWindow::reject()
{
    commitText();
    // A window that is already saved closes without asking. For "Да", the lambda reports whether
    // saveClicked got through, and a successful save has already accepted the dialog.
    if (confirmClose(this, m_dialogs, !m_saved && m_history.isModified(), [this] {
            saveClicked();
            return m_saved;
        })) {
        // Only an unsaved window is rejected here, because a save made during the question has
        // already accepted and closed it.
        if (!m_saved)
            QDialog::reject();
    }
}

void TextEditorWindow::saveClicked()
{
    commitText();
    const torvane::TextObject o = m_object;
    // requireTextFits runs before any file dialog. Its error shows in a message box and nothing is
    // saved.
    if (!runEditorCommand(this, m_dialogs, [&] { torvane::requireTextFits(o.lines); }))
        return;
    const QString file = m_dialogs.saveFile(this, QStringLiteral("Сохранить как"), torvane::objectsFolder(m_programDir),
                                            objectfilters::text, QStringLiteral("obt"));
    // An empty name means the file dialog was cancelled, and the window stays open with its edits.
    if (file.isEmpty())
        return;
    if (runEditorCommand(this, m_dialogs, [&] { torvane::writeTextObject(file, o); })) {
        // The history is marked saved, and m_saved tells reject that there are no unsaved edits
        // left.
        m_history.saved();
        m_saved = true;
        accept();
    }
}
