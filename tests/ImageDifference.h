#pragma once

#include <QImage>

// The mean absolute difference of two equally sized images, in grey levels.
inline double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            sum += qAbs(qGray(x.pixel(column, row)) - qGray(y.pixel(column, row)));
    return sum / (double(x.width()) * x.height());
}
