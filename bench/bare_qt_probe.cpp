// (b) The floor: a bare Qt 6 Widgets window with one label and one stretched JPEG.

#include "formula_jpg.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>

namespace {

class Picture final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (image_.isNull())
            image_.loadFromData(formulaJpg, sizeof formulaJpg, "JPEG");
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image_);
    }

private:
    QImage image_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(421, 251);
    QLabel label(QStringLiteral("Ответ: rez = "), &window);
    label.move(40, 96);
    Picture picture(&window);
    picture.setGeometry(144, 8, 257, 81);
    window.show();
    return application.exec();
}
