#pragma once
// A decimal number (a load, a rate, an amount) typed and shown with the decimal separator of the
// program's number setting; either separator is taken when typed.

#include <QDoubleSpinBox>

class TDecimalEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit TDecimalEdit(QWidget* parent = nullptr);

    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;
};
