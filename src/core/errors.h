#pragma once

#include <QString>

#include <stdexcept>

// The program's own exceptions. Each names its class, because the database
// helpers show the class name beside the message.
class WheelError : public std::runtime_error
{
public:
    explicit WheelError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }
    virtual QString className() const { return QStringLiteral("WheelError"); }

private:
    QString m_message;
};

// A text that should hold an integer does not.
class ConversionError final : public WheelError
{
public:
    using WheelError::WheelError;
    QString className() const override { return QStringLiteral("ConversionError"); }
};

// The database layer refused or failed a statement, or a data set is not open.
class DatabaseError final : public WheelError
{
public:
    using WheelError::WheelError;
    QString className() const override { return QStringLiteral("DatabaseError"); }
};

// A value that was to be spliced into a statement is not what it must be.
class SqlValueError final : public WheelError
{
public:
    using WheelError::WheelError;
    QString className() const override { return QStringLiteral("SqlValueError"); }
};

// A file could not be read or written.
class FileError final : public WheelError
{
public:
    using WheelError::WheelError;
    QString className() const override { return QStringLiteral("FileError"); }
};

// The class name of any exception, for messages that show it.
QString exceptionClassName(const std::exception &e);
// The message of any exception, as text.
QString exceptionMessage(const std::exception &e);

// Converts a cell or field text to an integer the way the windows need it:
// blanks around it are allowed, anything else that is not a decimal integer
// raises ConversionError with a message naming the text.
int toIntStrict(const QString &text);
