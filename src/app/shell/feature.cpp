#include "shell/feature.h"

#include "model/project.h"
#include "shell/display.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfmFeature::TfmFeature(torvane::Project &project, StandardDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_project(project), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Свойства игры"));
    BitBtn1 = new QPushButton(QStringLiteral("размер: "), this);
    BitBtn1->setMinimumWidth(180);
    BitBtn2 = new QPushButton(QStringLiteral(" Да"), this);
    BitBtn2->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BitBtn1);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TfmFeature::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfmFeature::BitBtn2Click);
    resize(260, sizeHint().height());
}

void TfmFeature::BitBtn1Click()
{
    TfmDisplay display(m_dialogs, this);
    if (display.exec() != QDialog::Accepted)
        return;
    if (display.chosen())
        m_chosen = *display.chosen();
    BitBtn1->setText(torvane::screenSizeCaption(m_chosen));
}

void TfmFeature::BitBtn2Click()
{
    m_project.screenWidth = m_chosen.width;
    m_project.screenHeight = m_chosen.height;
    accept();
}
