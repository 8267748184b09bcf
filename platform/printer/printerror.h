#pragma once
// Failures of the printer layer carry the number and description that the printing paths show
// ("number:description"). 380 is a refused paper size, orientation or margin.
#include <QString>
#include <stdexcept>

namespace platform {

class PrinterError : public std::runtime_error {
public:
    enum : int {
        Overflow = 6,
        OutOfRange = 9,
        FileAccess = 75,
        InvalidValue = 380,
        PrinterFailure = 482,
        Cancelled = 32755, // the user cancelled the output file choice: ends a run quietly
    };
    PrinterError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    int number() const { return number_; }
    const QString& description() const { return description_; }
    // "number:description", as the printing paths show a failure.
    QString text() const { return QString::number(number_) + QLatin1Char(':') + description_; }
    bool cancelled() const { return number_ == Cancelled; }

    static PrinterError invalidValue() { return {InvalidValue, QStringLiteral("Invalid property value")}; }

private:
    int number_;
    QString description_;
};

} // namespace platform
