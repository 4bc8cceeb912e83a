/*
 * Builds the whole about box in its constructor. It has a large bold product name, lines for
 * purpose and version, a framed developers panel, and a default "Закрыть" button that accepts the
 * dialog.
 */
#include "app/shell/aboutdialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("О нас"));

    auto *product = new QLabel(QStringLiteral("Torvane"), this);
    QFont big = product->font();
    // Doubles the inherited point size and adds 8, so a 9-point font becomes 26 points.
    big.setPointSize(big.pointSize() * 2 + 8);
    big.setBold(true);
    product->setFont(big);
    product->setAlignment(Qt::AlignCenter);

    auto *purpose = new QLabel(QStringLiteral("конструктор мобильных игр"), this);
    purpose->setAlignment(Qt::AlignCenter);
    auto *version = new QLabel(QStringLiteral("V. alpha[1.0.2]"), this);
    version->setAlignment(Qt::AlignCenter);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *panelLayout = new QVBoxLayout(panel);
    auto *heading = new QLabel(QStringLiteral("Разработчики:"), panel);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    panelLayout->addWidget(heading);
    panelLayout->addWidget(new QLabel(QStringLiteral("Команда Torvane"), panel));

    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
    // As the default button, it closes the box on Enter.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addWidget(purpose);
    layout->addWidget(version);
    layout->addSpacing(8);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    // The width has a floor of 320 pixels, and the height comes from the layout.
    setMinimumWidth(320);
}
