#include "level/behaviourdialogs.h"

#include "level/leveleditor.h"
#include "level/levelediting.h"
#include "shell/hints.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfmMovementType::TfmMovementType(torvane::Tactive &header, int placed, std::function<void()> openPlan,
                                 QWidget *parent)
    : QDialog(parent), m_header(header), m_placed(placed), m_openPlan(std::move(openPlan))
{
    setWindowTitle(QStringLiteral("Тип движения"));
    resize(249, 479);

    auto *player = new QGroupBox(QStringLiteral("Контроль игроком"), this);
    sbContrKlav = button(QStringLiteral("8 направлений"), "sbContrKlav", player);
    sbContrKlav->setMinimumHeight(60);
    (new QVBoxLayout(player))->addWidget(sbContrKlav);

    auto *phone = new QGroupBox(QStringLiteral("Контроль телефоном"), this);
    sbContrWay = button(QStringLiteral("Запланированное"), "sbContrWay", phone);
    sbContrWay->setMinimumHeight(60);
    (new QVBoxLayout(phone))->addWidget(sbContrWay);

    sbContrStatic = button(QStringLiteral("Статический"), "sbContrStatic", this);
    sbContrStatic->setMinimumHeight(60);
    BitBtn1 = button(QStringLiteral("Отмена"), "BitBtn1", this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(player);
    layout->addWidget(phone);
    layout->addWidget(sbContrStatic);
    layout->addStretch();
    layout->addWidget(BitBtn1);

    connect(sbContrKlav, &QAbstractButton::clicked, this, &TfmMovementType::sbContrKlavClick);
    connect(sbContrWay, &QAbstractButton::clicked, this, &TfmMovementType::sbContrWayClick);
    connect(sbContrStatic, &QAbstractButton::clicked, this, &TfmMovementType::sbContrStaticClick);
    connect(BitBtn1, &QAbstractButton::clicked, this, &TfmMovementType::BitBtn1Click);
    hints::reserveTitleWidth(this);
}

void TfmMovementType::sbContrKlavClick()
{
    m_header.movementChoice = 1;
    accept();
}

void TfmMovementType::sbContrWayClick()
{
    if (m_openPlan)
        m_openPlan();
    m_header.movementChoice = 2;
    accept();
}

void TfmMovementType::sbContrStaticClick()
{
    m_header.movementChoice = 3;
    accept();
}

void TfmMovementType::BitBtn1Click()
{
    reject();
}

TfmsbPlan::TfmsbPlan(TFrLevelEditor &pane) : QDialog(&pane, Qt::Tool), m_pane(pane)
{
    setWindowTitle(QStringLiteral("Путь объекта"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    resize(285, 121);

    SpeedButton1 = button(QStringLiteral("прямая"), "SpeedButton1", this);
    SpeedButton2 = button(QStringLiteral("удалить"), "SpeedButton2", this);
    SpeedButton3 = button(QStringLiteral("Да"), "SpeedButton3", this);
    SpeedButton4 = button(QStringLiteral("Нет"), "SpeedButton4", this);
    auto *path = new QHBoxLayout;
    path->addWidget(SpeedButton1);
    path->addWidget(SpeedButton2);
    auto *answer = new QHBoxLayout;
    answer->addStretch();
    answer->addWidget(SpeedButton3);
    answer->addWidget(SpeedButton4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(path);
    layout->addStretch();
    layout->addLayout(answer);

    connect(SpeedButton1, &QAbstractButton::clicked, this, &TfmsbPlan::SpeedButton1Click);
    connect(SpeedButton2, &QAbstractButton::clicked, this, &TfmsbPlan::SpeedButton2Click);
    connect(SpeedButton3, &QAbstractButton::clicked, this, &TfmsbPlan::SpeedButton3Click);
    connect(SpeedButton4, &QAbstractButton::clicked, this, &TfmsbPlan::SpeedButton4Click);
    hints::reserveTitleWidth(this);
}

void TfmsbPlan::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_pane.pereris();
}

void TfmsbPlan::SpeedButton1Click()
{
    m_pane.pathStart();
}

void TfmsbPlan::SpeedButton2Click()
{
    m_pane.pathRemoveLast();
}

void TfmsbPlan::SpeedButton3Click()
{
    m_pane.pathDone();
    close();
}

void TfmsbPlan::SpeedButton4Click() {}

TfmType_fon::TfmType_fon(torvane::level::LevelEditing &editing, int placed, QWidget *parent)
    : QDialog(parent), m_editing(editing), m_placed(placed)
{
    setWindowTitle(QStringLiteral("Препятствие"));
    setFixedSize(244, 210);

    auto *group = new QGroupBox(QStringLiteral("Отношение к активным объектам"), this);
    group->setGeometry(8, 8, 228, 130);
    RadioButton1 = new QRadioButton(QStringLiteral("является препятствием"), group);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(16, 40, 200, 20);
    RadioButton2 = new QRadioButton(QStringLiteral("не является припятствием"), group);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(16, 64, 200, 20);

    Button1 = button(QStringLiteral("Да"), "Button1", this);
    Button1->setGeometry(84, 160, 75, 28);
    connect(Button1, &QAbstractButton::clicked, this, &TfmType_fon::Button1Click);
    hints::reserveTitleWidth(this);
}

void TfmType_fon::Button1Click()
{
    if (RadioButton1->isChecked())
        m_editing.setObstacle(m_placed, 1);
    if (RadioButton2->isChecked())
        m_editing.setObstacle(m_placed, 0);
    accept();
}
