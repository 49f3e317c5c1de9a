/*
 * Validates typed numbers against the range and the decimal count using the validator's locale,
 * replacing QDoubleValidator's own rules.
 */
#include "RSDoubleValidator.h"

RSDoubleValidator::RSDoubleValidator(double bottom, double top, int decimals, QObject* parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
}

QValidator::State RSDoubleValidator::validate(QString& input, int&) const
{
    if (input.isEmpty() || input == QLatin1String("-"))
        return Intermediate;
    const QLocale here = locale();
    const qsizetype point = input.indexOf(here.decimalPoint());
    // Counts the characters after the separator: with "." and 2 decimals, "1.234" gives 5 − 1 − 1
    // = 3 and is Invalid.
    if (point != -1 && input.size() - point - here.decimalPoint().size() > decimals())
        return Invalid;
    bool ok = false;
    const double value = here.toDouble(input, &ok);
    if (ok && value >= bottom() && value <= top())
        return Acceptable;
    return Invalid;
}
