#pragma once

// Just enough of the class file format to check what a phone's verifier needs.

#include <QByteArray>
#include <QList>
#include <QString>

namespace classfile {

struct Method {
    QString name;
    bool hasCode = false;
    bool needsStackMap = false;   // branches or exception handlers
    bool hasStackMap = false;     // a CLDC "StackMap" attribute in its Code
    bool hasStackMapTable = false;
};

struct Class {
    int major = 0;
    int minor = 0;
    QList<Method> methods;
};

// Parses a class file; an empty error when it could be read.
Class parse(const QByteArray &bytes, QString *error);

} // namespace classfile
