#pragma once
// The error type raised by the program's handlers and components. The
// dispatch layer (error_report.h) catches it and shows its Message.
#include <QString>
#include <stdexcept>

class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()), Message(message) {}
    QString Message;
};
