#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace torvane {

// One thing a compiled class refers to: a class, or a member of a class.
struct ClassReference {
    QString owner;     // "java/lang/String" (as the class file names it)
    QString member;    // "substring(II)Ljava/lang/String;", a field's name, or empty for the class itself
    int line = 0;      // the source line of its first use in code, 0 when unknown
};

// What the web build needs to know of a class file.
struct ClassFileInfo {
    QString name;
    QString superName;                 // empty for java/lang/Object
    QStringList interfaces;
    QString sourceFile;                // "Etap1.java", empty when the class does not say
    QSet<QString> declared;            // its methods "name(desc)" and fields "name"
    QList<ClassReference> references;  // each class and member it refers to, once
    QStringList strings;               // its string constants
};

// Reads a class file (versions 45 to 52). Throws Error naming `fileName`
// when the bytes are no class file.
ClassFileInfo readClassFile(const QByteArray &bytes, const QString &fileName);

} // namespace torvane
