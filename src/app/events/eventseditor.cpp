/*
 * Keeps a reference to the main form and fills its own background; clear only schedules a repaint,
 * and start, start1 and setTableHeight do nothing.
 */
#include "events/eventseditor.h"

#include "shell/mainform.h"

TFrEventsEditor::TFrEventsEditor(TMainform &main, QWidget *parent) : QWidget(parent), m_main(main)
{
    setAutoFillBackground(true);
}

void TFrEventsEditor::clear() { update(); }

void TFrEventsEditor::start() {}

void TFrEventsEditor::start1() {}

void TFrEventsEditor::setTableHeight(int) {}
