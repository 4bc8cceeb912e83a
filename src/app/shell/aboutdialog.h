#pragma once

#include <QDialog>

// The about box: product, purpose, version and developers.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
};
