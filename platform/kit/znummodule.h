#pragma once
// The number field of the number picker: a value between a minimum and a maximum, stepped
// with Up and Down (stopping at the ends) and typed with the digit keys. The first digit after
// the value was set starts a new number; a digit that would pass the maximum starts over
// with that digit. The clear key (Key_F3) takes the last digit back. An optional label stands
// beside the number.

#include "zlabel.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class ZNumModule : public QWidget
{
    Q_OBJECT
public:
    explicit ZNumModule(int maxDigits = 9, QWidget *parent = nullptr);
    ~ZNumModule() override;

    void setMinValue(int value);
    void setMaxValue(int value);
    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }
    void setValue(int value);
    // The number shown; while typing it may lie below the minimum.
    int value() const { return m_value; }
    // The value kept within minimum and maximum.
    int boundedValue() const;

    // alignment 0 puts the label after the number, any other value before it.
    void setLabel(ZLabel *label, int alignment = 0);
    ZLabel *label() const { return m_label; }

    // Acts on a phone key; false for keys the field does not use.
    bool handleKey(int key);

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(int value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void display(int value, bool typing);
    void placeLabel();
    QRect numberRect() const;

    int m_maxDigits;
    int m_min = 0;
    int m_max = 999999999;
    int m_value = 0;
    QString m_typed;
    QPointer<ZLabel> m_label;
    int m_labelAlignment = 0;
};
