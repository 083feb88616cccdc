// The second floor: the same window written directly in Qt Widgets, as a
// careful programmer would without our layer: the same controls, texts,
// fonts, icon, translation and centring, the picture decoded with libjpeg,
// the same way, at its first paint, and a plain handler of «Вычислить» that
// reads, computes and shows with the same formula.

#include "formula_jpg.h"

#include "calc/Branching.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTranslator>

#include <cstdio>

#include <jpeglib.h>

#include "branching.xpm"

namespace {

class Picture final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (image_.isNull())
            decode();
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), image_);
    }

private:
    void decode()
    {
        jpeg_decompress_struct info;
        jpeg_error_mgr errors;
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, formulaJpg, sizeof formulaJpg);
        jpeg_read_header(&info, TRUE);
        info.dct_method = JDCT_FLOAT;
        info.do_fancy_upsampling = TRUE;
        info.do_block_smoothing = TRUE;
        info.out_color_space = JCS_EXT_BGRX;
        jpeg_start_decompress(&info);
        image_ = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = image_.scanLine(int(info.output_scanline));
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
    }

    QImage image_;
};

QFont font(int pixels, bool bold)
{
    QFont result(QStringLiteral("Liberation Sans"));
    result.setPixelSize(pixels);
    result.setBold(bold);
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTranslator translator;
    if (translator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&translator);

    QScrollArea window;
    window.setFrameShape(QFrame::NoFrame);
    window.setWidgetResizable(true);
    auto* client = new QWidget;
    client->setAutoFillBackground(true);
    client->setMinimumSize(401, 193);
    client->setFont(font(11, false));
    window.setWidget(client);
    window.setWindowTitle(QStringLiteral("ЛР№ 2. Пример 2.1. Ветвления."));
    window.setWindowIcon(QIcon(QPixmap(branching)));

    const QFont big = font(16, true);
    auto label = [&](const char* text, int left, int top) {
        auto* caption = new QLabel(QString::fromUtf8(text), client);
        caption->setFont(big);
        caption->setAutoFillBackground(true);
        caption->move(left, top);
        caption->adjustSize();
        return caption;
    };
    label("f = ", 16, 16);
    label("Ответ: rez = ", 40, 96);
    label("Q = ", 10, 48);
    QLabel* rez = label("...", 160, 96);
    label("Номер ветви: ", 40, 128);
    QLabel* branch = label("...", 169, 128);
    auto* picture = new Picture(client);
    picture->setGeometry(144, 8, 257, 81);
    auto* phi = new QLineEdit(QStringLiteral("1,3"), client);
    phi->setFont(big);
    phi->setGeometry(43, 12, 86, 28);
    auto* compute = new QPushButton(QStringLiteral("Вычислить"), client);
    compute->setGeometry(108, 168, 75, 25);
    auto* exit = new QPushButton(QStringLiteral("Выход"), client);
    exit->setGeometry(220, 168, 75, 25);
    auto* theta = new QLineEdit(QStringLiteral("1"), client);
    theta->setFont(big);
    theta->setGeometry(43, 44, 86, 28);
    QObject::connect(compute, &QPushButton::clicked, [&] {
        const QLocale locale;
        bool phiOk = false;
        bool thetaOk = false;
        const float phiValue = locale.toFloat(phi->text(), &phiOk);
        const float thetaValue = locale.toFloat(theta->text(), &thetaOk);
        if (!phiOk || !thetaOk) {
            QMessageBox::critical(&window, QString(), QStringLiteral("Не число."));
            return;
        }
        const int number = SelectBranch(phiValue, thetaValue);
        branch->setText(QString::number(number));
        branch->adjustSize();
        rez->setText(number ? locale.toString(Rez(number, phiValue, thetaValue), 'f', 4)
                            : QStringLiteral("Нет значения!"));
        rez->adjustSize();
    });
    QObject::connect(exit, &QPushButton::clicked, &application, &QApplication::quit);
    QWidget::setTabOrder(phi, compute);
    QWidget::setTabOrder(compute, exit);
    QWidget::setTabOrder(exit, theta);

    window.resize(421, 251);
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    window.move(desktop.center() - QPoint(421 / 2, 251 / 2));
    window.show();
    phi->setFocus(Qt::TabFocusReason);
    phi->selectAll();
    return application.exec();
}
