#pragma once

#include <QDoubleValidator>

// Accepts a number of the validator's locale within [bottom, top] with at
// most the given decimals; an empty input or a lone "-" is still being typed.
class RSDoubleValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    RSDoubleValidator(double bottom, double top, int decimals, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
};
