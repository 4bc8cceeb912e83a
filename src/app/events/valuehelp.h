#pragma once

#include "app/events/objectpicker.h"

#include <QImage>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;

// One word of the value vocabulary and what it stands for.
struct VocabularyItem {
    QString text;          // as typed: "жизни", "Х[объект2]"
    QString meaning;       // "число жизней игрока"
    QImage picture;        // the placed object's picture for position words
};

// The whole vocabulary: the game's values, then the positions of each of the
// `placed` objects that a value can name (placed objects 1..9).
QList<VocabularyItem> vocabulary(const QList<PlacedChoice> &placed);

// Whether `text` is accepted as a value and what it means: "✓ " and the
// meanings of the words it uses, or "✗ " and why it is refused.
QString valueCheck(const QString &text, const QList<VocabularyItem> &words);

// Adds to the value field `field` an "Вставить" menu of `words` (inserted at
// the cursor) and, under the field's group, a line that checks the value as it
// is typed. Returns that line.
QLabel *addValueHelp(QLineEdit *field, const QList<VocabularyItem> &words);
