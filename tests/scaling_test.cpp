// The window on a scaled screen (run with QT_SCALE_FACTOR set): every control
// keeps its logical place, nothing overlaps, and the picture is drawn from its
// full 433 x 130 pixels into the box's device pixels.

#include "QtTest.h"
#include "ImageDifference.h"
#include "ui/Unit1.h"
#include "vcl/Jpeg.h"
#include "QtPeers.h"

#include <QApplication>
#include <QLabel>

#include <cmath>

namespace {

// The pointer is dereferenced, so the control must exist.
QWidget* widgetOf(const TControl* control)
{
    return vcl::qt::WidgetOf(*control);
}

} // namespace

// Qt Test runs init() before and cleanup() after each of the test slots, so each one gets a new
// form.
class ScalingTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Application->CreateForm(Form1);
        Form1->Show();
        // The pixel ratio and the grabbed pictures are read only once the window is really on the
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(widgetOf(Form1)));
    }

    void cleanup()
    {
        delete Form1;
        // Keeps the global from pointing at the deleted form between tests.
        Form1 = nullptr;
    }

    void controlsKeepTheirPlaceAndDoNotOverlap()
    {
        const qreal scale = widgetOf(Form1)->devicePixelRatioF();
        // An unset variable counts as 1. The geometries below are in logical pixels, so the same
        // numbers hold at any scale.
        QCOMPARE(scale, qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble());
        QCOMPARE(widgetOf(Form1->Edit3)->geometry(), QRect(43, 12, 86, 28));
        QCOMPARE(widgetOf(Form1->Button2)->geometry(), QRect(220, 168, 75, 25));
        QCOMPARE(widgetOf(Form1->Image1)->geometry(), QRect(144, 8, 257, 81));

        const TControl* controls[] = {Form1->Label3, Form1->Edit3, Form1->Label4, Form1->Button1, Form1->Button2,
                                      Form1->Label5, Form1->Edit1, Form1->Label6, Form1->Label7, Form1->Label8,
                                      Form1->Image1};
        for (const TControl* a : controls) {
            for (const TControl* b : controls) {
                if (a == b)
                    continue;
                // Labels paint their trailing blank; only ink may not overlap.
                const QRect first = widgetOf(a)->geometry().adjusted(0, 0, -2, 0);
                const QRect second = widgetOf(b)->geometry().adjusted(0, 0, -2, 0);
                QVERIFY2(!first.intersects(second), qPrintable(QString::fromStdString(a->Name() + " / " + b->Name())));
            }
        }
        // A grab is in device pixels, hence the logical size times the scale.
        const QImage window = widgetOf(Form1)->grab().toImage();
        QCOMPARE(window.size(), (QSizeF(widgetOf(Form1)->size()) * scale).toSize());
    }

    void theIconHasALargerRendering()
    {
        // At scale 2 an icon of 32 logical pixels needs 64 device pixels; with the small size
        // alone it would be enlarged.
        const QList<QSize> sizes = widgetOf(Form1)->windowIcon().availableSizes();
        QVERIFY2(sizes.contains(QSize(32, 32)) && sizes.contains(QSize(64, 64)),
                 qPrintable(QString("%1 sizes").arg(sizes.size())));
    }

    void pictureIsDrawnFromItsFullResolution()
    {
        const qreal scale = widgetOf(Form1)->devicePixelRatioF();
        QWidget* box = widgetOf(Form1->Image1);
        const QImage grabbed = box->grab().toImage();
        // toSize() rounds: at scale 1.5 the box is 385.5 x 121.5, which becomes 386 x 122.
        const QSize device = (QSizeF(257, 81) * scale).toSize();
        QCOMPARE(grabbed.size(), device);

        // The references come from the program's own decoder, so a difference from the grab is due
        // to scaling, not to decoding. The cast is dereferenced at once: the picture must be a
        // JPEG.
        const QImage bitmap = vcl::qt::ImageOf(*DecodedBitmap(*dynamic_cast<TJPEGImage*>(Form1->Image1->Picture().Graphic())));
        const QImage direct = bitmap.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The wrong way, for contrast: at scale 2 the bitmap goes down to 257 x 81 and up again to
        // 514 x 162, losing detail.
        const QImage preShrunk = bitmap.scaled(257, 81, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double fromFull = meanDifference(grabbed, direct);
        const double fromShrunk = meanDifference(grabbed, preShrunk);
        qInfo("mean difference: %.2f from the full bitmap, %.2f from a shrunk copy", fromFull, fromShrunk);
        // At scale 1 device is itself 257 x 81, so the second scaling changes nothing and there is
        // nothing to tell apart.
        if (scale == 1)
            return; // the two are the same picture
        // At a fractional scale edges fall between device pixels, so there the full bitmap need
        // only be the nearer of the two.
        if (scale == std::floor(scale)) // device pixels align: the drawing is the full bitmap's exactly
            QVERIFY2(fromFull < 1 && fromShrunk > 2, qPrintable(QString("%1 vs %2").arg(fromFull).arg(fromShrunk)));
        else
            QVERIFY2(fromFull < fromShrunk, qPrintable(QString("%1 vs %2").arg(fromFull).arg(fromShrunk)));
    }
};

REGISTER_QT_TEST(ScalingTest)

#include "scaling_test.moc"
