#pragma once

#include <QString>
#include <exception>

namespace torvane {

// The one error type of the core. The message is Russian and names the file,
// line or value at fault; the editor shows it as it stands.
class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace torvane
