/*
 * Runs the text-object dialog. Radio groups for type and size, the style check boxes, a clickable
 * colour panel and a plain-text memo together describe one torvane::TextObject. object() rebuilds
 * that value from the widgets and m_color on every call. The constructor keeps its first result in
 * m_initial, so reject() can tell whether anything changed. Saving goes through N2Click: it checks
 * the text length, asks for a file name, writes the file and accepts the dialog; reject() offers
 * the same save before closing.
 */
#include "objects/font.h"

#include "objects/objectfiles.h"
#include "objects/objectwindows.h"
#include "objects/pictures.h"
#include "objects/texteditor.h"
#include "shell/standarddialogs.h"

#include <QAction>
#include <QButtonGroup>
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
#include <QVBoxLayout>

namespace {

// Builds a titled box of N radio buttons and stores them in the caller's array, so the dialog can
// query them later. names must hold at least N entries. The button group makes the buttons
// exclusive and gives each one an id equal to its index.
template <size_t N>
QGroupBox *radioGroup(const QString &title, std::array<QRadioButton *, N> &buttons, const QStringList &names)
{
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    for (size_t i = 0; i < N; ++i) {
        buttons[i] = new QRadioButton(names[qsizetype(i)]);
        group->addButton(buttons[i], int(i));
        layout->addWidget(buttons[i]);
    }
    return box;
}

} // namespace

TfrmFont::TfrmFont(QString programDir, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_programDir(std::move(programDir)), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Свойства шрифта"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("Файл"));
    N2 = file->addAction(QStringLiteral("Сохранить"), this, &TfrmFont::N2Click);

    QGroupBox *type = radioGroup(QStringLiteral("Тип"), rgType,
                                 {QStringLiteral("Системный"), QStringLiteral("Равноширинный"),
                                  QStringLiteral("Пророрциональный")});
    // Type starts on its first button, but no size button is checked, so a fresh dialog reports
    // fontSize() as -1.
    rgType[0]->setChecked(true);
    QGroupBox *size = radioGroup(QStringLiteral("Размер"), rgSize,
                                 {QStringLiteral("Маленький"), QStringLiteral("Средний"), QStringLiteral("Большой")});

    cbBold = new QCheckBox(QStringLiteral("Жирный"));
    cbItalic = new QCheckBox(QStringLiteral("Курсив"));
    cbUnderline = new QCheckBox(QStringLiteral("Подчеркнутый"));
    auto *extra = new QGroupBox(QStringLiteral("Дополнительно"));
    auto *extraLayout = new QVBoxLayout(extra);
    extraLayout->addWidget(cbBold);
    extraLayout->addWidget(cbItalic);
    extraLayout->addWidget(cbUnderline);

    pcolor = new QFrame;
    pcolor->setFixedSize(41, 21);
    pcolor->setFrameShape(QFrame::Panel);
    pcolor->setFrameShadow(QFrame::Sunken);
    pcolor->setAutoFillBackground(true);
    pcolor->setCursor(Qt::PointingHandCursor);
    // QFrame has no click signal, so clicks on the panel are caught in eventFilter instead.
    pcolor->installEventFilter(this);
    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(new QLabel(QStringLiteral("Цвет:")));
    colorRow->addWidget(pcolor);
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

    Memo1 = new QPlainTextEdit;
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setFixedHeight(120);
    Memo1->clear();

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(fontGroup);
    layout->addWidget(Memo1);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    showColor();
    // Baseline for reject(). It must be taken after every widget exists and holds its start value;
    // earlier, object() would read null pointers or a different state.
    m_initial = object();
}

int TfrmFont::fontType() const
{
    // Returns the index of the checked type button, or 0 when none is checked; 0 is also the
    // button checked at construction.
    for (int i = 0; i < 3; ++i)
        if (rgType[size_t(i)]->isChecked())
            return i;
    return 0;
}

int TfrmFont::fontSize() const
{
    for (int i = 0; i < 3; ++i)
        if (rgSize[size_t(i)]->isChecked())
            return i;
    // -1 marks "no size chosen", the state of a new dialog.
    return -1;
}

void TfrmFont::showColor()
{
    QPalette p = pcolor->palette();
    // With autoFillBackground set, the panel paints its background from the Window role, so this
    // colour fills it.
    p.setColor(QPalette::Window, m_color);
    pcolor->setPalette(p);
}

bool TfrmFont::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the panel opens the colour dialog. Returning true keeps that
    // event from the frame; all other events go on to QDialog.
    if (watched == pcolor && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        pcolorClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmFont::pcolorClick()
{
    // A cancelled colour dialog yields no value and leaves m_color and the panel unchanged.
    if (const std::optional<QColor> chosen = m_dialogs.color(this, m_color)) {
        m_color = *chosen;
        showColor();
    }
}

torvane::TextObject TfrmFont::object() const
{
    torvane::TextObject o;
    o.fontType = fontType();
    o.fontSize = fontSize();
    // Flags are stored as 1 or 0, not as bool.
    o.bold = cbBold->isChecked() ? 1 : 0;
    o.italic = cbItalic->isChecked() ? 1 : 0;
    o.underline = cbUnderline->isChecked() ? 1 : 0;
    o.color = torvane::colorNumber(m_color);
    o.lines = torvane::memoLines(Memo1->toPlainText());
    return o;
}

void TfrmFont::reject()
{
    // Counts as edited only when nothing was saved yet and the state differs from the opening
    // snapshot. Typing a line and deleting it again compares equal, so the dialog closes without
    // asking.
    const bool edited = !m_saved && !(object() == m_initial);
    // The callback runs the normal save and reports through m_saved whether it went through.
    if (confirmClose(this, m_dialogs, edited, [this] {
            N2Click();
            return m_saved;
        })) {
        // A successful save has already accepted the dialog in N2Click, so reject must not close
        // it a second time.
        if (!m_saved)
            QDialog::reject();
    }
}

void TfrmFont::N2Click()
{
    const torvane::TextObject o = object();
    // The line-count check runs before the file dialog, so an over-long text is refused without
    // asking for a name.
    if (!runEditorCommand(this, m_dialogs, [&] { torvane::requireTextFits(o.lines); }))
        return;
    const QString file = m_dialogs.saveFile(this, QStringLiteral("Сохранить как"), torvane::objectsFolder(m_programDir),
                                            objectfilters::text, QStringLiteral("obt"));
    // An empty name means the dialog was cancelled; nothing is written and the window stays open.
    if (file.isEmpty())
        return;
    if (runEditorCommand(this, m_dialogs, [&] { torvane::writeTextObject(file, o); })) {
        // Set only after a successful write; reject() and its save callback both read it.
        m_saved = true;
        accept();
    }
}
