/*
 * Validates decimal integers against the range and rewrites rejected input to the bottom value.
 */
#include "RSIntValidator.h"

RSIntValidator::RSIntValidator(double bottom, double top, QObject* parent)
    : QIntValidator(int(bottom), int(top), parent)
{
}

QValidator::State RSIntValidator::validate(QString& input, int&) const
{
    bool ok = false;
    int value = input.toInt(&ok, 10);
    // An unparsable string, the empty one included, counts as 0, so it passes only when 0 lies
    // within the range.
    if (!ok)
        value = 0;
    if (value >= bottom() && value <= top())
        return Acceptable;
    input = QString::number(bottom());
    return Invalid;
}

void RSIntValidator::fixup(QString& input) const
{
    input = QString::number(bottom());
}
