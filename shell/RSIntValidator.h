#pragma once

#include <QIntValidator>

// Accepts a decimal integer within [bottom, top]; anything else is replaced
// by the bottom value.
class RSIntValidator : public QIntValidator
{
    Q_OBJECT

public:
    RSIntValidator(double bottom, double top, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};
