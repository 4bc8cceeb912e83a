#include "level/leveleditor.h"

#include "shell/mainform.h"

#include <QPainter>

TFrLevelEditor::TFrLevelEditor(TMainform &main, QWidget *parent)
    : QWidget(parent), m_main(main), m_picture(1000, 1000, QImage::Format_RGB32)
{
    setAutoFillBackground(true);
}

void TFrLevelEditor::clear() {}

void TFrLevelEditor::start()
{
    start1();
    pereris();
}

void TFrLevelEditor::start1() {}

void TFrLevelEditor::pereris()
{
    m_picture.fill(Qt::white);
    QPainter p(&m_picture);
    p.setPen(Qt::black);
    p.drawRect(0, 0, m_picture.width() - 1, m_picture.height() - 1);
    update();
}
