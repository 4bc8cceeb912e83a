/*
 * Supports value fields with the vocabulary of words a value may use. vocabulary lists fixed game
 * words plus coordinate words for placed objects. valueCheck tells whether a text translates and
 * which words it used. addValueHelp gives a field an insert menu and a coloured check line that
 * valueCheck refreshes on each edit.
 */
#include "app/events/valuehelp.h"

#include "core/events/valueexpr.h"
#include "core/model/error.h"
#include "app/common/hints.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

QList<VocabularyItem> vocabulary(const QList<PlacedChoice> &placed)
{
    QList<VocabularyItem> words = {
        {QStringLiteral("жизни"), QStringLiteral("число жизней игрока"), {}},
        {QStringLiteral("скорость"), QStringLiteral("скорость игрока"), {}},
        {QStringLiteral("уровень"), QStringLiteral("номер уровня"), {}},
        {QStringLiteral("сум_объекты"), QStringLiteral("число объектов"), {}},
        {QStringLiteral("число"), QStringLiteral("число игры"), {}},
        {QStringLiteral("часы"), QStringLiteral("часы таймера"), {}},
        {QStringLiteral("минуты"), QStringLiteral("минуты таймера"), {}},
        {QStringLiteral("секунды"), QStringLiteral("секунды таймера"), {}},
        {QStringLiteral("сотые"), QStringLiteral("сотые доли секунды таймера"), {}},
        {QStringLiteral("ширина"), QStringLiteral("ширина экрана"), {}},
        {QStringLiteral("высота"), QStringLiteral("высота экрана"), {}},
    };
    for (const PlacedChoice &o : placed) {
        // Only placed objects numbered 1 to 9 get words. Each kept object adds four: e.g. object 2
        // of kind "Дерево" at (40, 80) adds its current and starting X and Y, each ending
        // "размещённого объекта 2 («Дерево» в 40, 80)".
        if (o.number < 1 || o.number > 9)
            continue;
        const QString who = QStringLiteral("размещённого объекта %1 («%2» в %3, %4)")
                                .arg(o.number)
                                .arg(o.kindName)
                                .arg(o.position.x())
                                .arg(o.position.y());
        words.append({QStringLiteral("Х[объект%1]").arg(o.number), QStringLiteral("X-координата ") + who, o.picture});
        words.append({QStringLiteral("Y[объект%1]").arg(o.number), QStringLiteral("Y-координата ") + who, o.picture});
        words.append({QStringLiteral("Xn[объект%1]").arg(o.number), QStringLiteral("начальная X-координата ") + who,
                      o.picture});
        words.append({QStringLiteral("Yn[объект%1]").arg(o.number), QStringLiteral("начальная Y-координата ") + who,
                      o.picture});
    }
    return words;
}

QString valueCheck(const QString &text, const QList<VocabularyItem> &words)
{
    // Whitespace-only text counts as empty. translateValue is run only to see whether it throws,
    // and its message becomes the red line.
    if (text.trimmed().isEmpty())
        return QStringLiteral("✗ Значение не введено");
    try {
        torvane::translateValue(text);
    } catch (const torvane::Error &e) {
        return QStringLiteral("✗ ") + hints::userMessage(e.message());
    }
    // Longer words first, so that "Xn[объект1]" is not read as "X...".
    QList<VocabularyItem> sorted = words;
    // stable_sort keeps the vocabulary's own order among words of equal length.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const VocabularyItem &a, const VocabularyItem &b) { return a.text.size() > b.text.size(); });
    QString rest = text;
    QStringList meanings;
    for (const VocabularyItem &w : sorted) {
        if (rest.contains(w.text)) {
            meanings << w.text + QStringLiteral(" — ") + w.meaning;
            // Blanking a matched word with a space stops its text from matching again inside a
            // shorter word, and keeps the neighbouring text apart.
            rest.replace(w.text, QStringLiteral(" "));
        }
    }
    // A text that translates but uses no vocabulary word is reported as a plain number.
    return meanings.isEmpty() ? QStringLiteral("✓ Принято: число")
                              : QStringLiteral("✓ Принято: ") + meanings.join(QStringLiteral("; "));
}

QLabel *addValueHelp(QLineEdit *field, const QList<VocabularyItem> &words)
{
    // This works only when the field sits in a QGroupBox with a box layout, inside a parent with a
    // box layout, as valueGroup arranges. Otherwise nothing is added and nullptr is returned.
    auto *group = qobject_cast<QGroupBox *>(field->parentWidget());
    auto *row = group ? qobject_cast<QBoxLayout *>(group->layout()) : nullptr;
    auto *dialogLayout = group && group->parentWidget() ? qobject_cast<QBoxLayout *>(group->parentWidget()->layout())
                                                        : nullptr;
    if (!row || !dialogLayout)
        return nullptr;

    auto *insert = new QToolButton(group);
    insert->setObjectName(field->objectName() + QStringLiteral("Insert"));
    insert->setText(QStringLiteral("Вставить"));
    insert->setToolTip(QStringLiteral("Слова, которые понимает значение"));
    insert->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(insert);
    for (const VocabularyItem &w : words) {
        QAction *a = menu->addAction(QStringLiteral("%1 — %2").arg(w.text, w.meaning));
        if (!w.picture.isNull())
            a->setIcon(QIcon(QPixmap::fromImage(w.picture)));
        const QString text = w.text;
        // Each action inserts its word at the cursor, replacing any selection, and gives focus
        // back to the field.
        QObject::connect(a, &QAction::triggered, field, [field, text] {
            field->insert(text);
            field->setFocus();
        });
    }
    insert->setMenu(menu);
    row->addWidget(insert);

    auto *check = new QLabel(group->parentWidget());
    check->setObjectName(field->objectName() + QStringLiteral("Check"));
    check->setWordWrap(true);
    dialogLayout->insertWidget(dialogLayout->indexOf(group) + 1, check);
    // `words` is captured by copy, so the check keeps working after the caller's list is gone.
    auto update = [check, words](const QString &text) {
        const QString result = valueCheck(text, words);
        check->setText(result);
        check->setStyleSheet(result.startsWith(QStringLiteral("✓")) ? QStringLiteral("color: #1b6e20;")
                                                                    : QStringLiteral("color: #b00020;"));
    };
    QObject::connect(field, &QLineEdit::textChanged, check, update);
    // Running it once now shows the verdict on the initial text before any edit.
    update(field->text());
    QWidget *dialog = group->window();
    // The dialog grows by the label's height plus 8 so that the new line does not squeeze the
    // rest.
    dialog->resize(dialog->width(), dialog->height() + check->sizeHint().height() + 8);
    return check;
}
