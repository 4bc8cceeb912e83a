#pragma once

#include <QDialog>

// The about box: product, purpose, version and developers.
class TAbout : public QDialog {
    Q_OBJECT
public:
    explicit TAbout(QWidget *parent = nullptr);
};
