// The formula picture: the committed stream's properties, its place in the
// window description, one decode, how it is drawn, the 8-bit path and errors.

#include "QtTest.h"
#include "app/Startup.h"
#include "ImageDifference.h"
#include "ui/Unit1.h"
#include "ui/Unit1Description.h"
#include "vcl/Jpeg.h"
#include "QtPeers.h"
#include "vcl/Reader.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <map>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes committedStream()
{
    QFile file(QStringLiteral(FORMULA_JPG));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", FORMULA_JPG);
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

// The graphic's data: a byte count, then the stream.
Bytes counted(const Bytes& stream, std::uint32_t count)
{
    Bytes data = {static_cast<unsigned char>(count), static_cast<unsigned char>(count >> 8),
                  static_cast<unsigned char>(count >> 16), static_cast<unsigned char>(count >> 24)};
    data.insert(data.end(), stream.begin(), stream.end());
    return data;
}

Bytes counted(const Bytes& stream)
{
    return counted(stream, static_cast<std::uint32_t>(stream.size()));
}

struct Segment {
    unsigned char marker;
    Bytes body; // without marker and length
};

// The marker segments before the entropy-coded data, the scan header included.
std::vector<Segment> headerSegments(const Bytes& stream)
{
    std::vector<Segment> segments;
    std::size_t at = 2;
    while (at + 4 <= stream.size() && stream[at] == 0xFF) {
        const unsigned char marker = stream[at + 1];
        const std::size_t length = std::size_t(stream[at + 2]) << 8 | stream[at + 3];
        segments.push_back({marker, Bytes(stream.begin() + long(at + 4), stream.begin() + long(at + 2 + length))});
        at += 2 + length;
        if (marker == 0xDA)
            break;
    }
    return segments;
}

using Tables = std::map<int, Bytes>; // DQT by id, DHT by class * 16 + id

void collectTables(const std::vector<Segment>& segments, Tables& quantisation, Tables& huffman)
{
    for (const Segment& segment : segments) {
        std::size_t at = 0;
        if (segment.marker == 0xDB) {
            while (at < segment.body.size()) {
                const int precisionAndId = segment.body[at];
                const std::size_t size = (precisionAndId >> 4) ? 128 : 64;
                quantisation[precisionAndId] = Bytes(segment.body.begin() + long(at + 1),
                                                     segment.body.begin() + long(at + 1 + size));
                at += 1 + size;
            }
        } else if (segment.marker == 0xC4) {
            while (at < segment.body.size()) {
                std::size_t count = 0;
                for (int i = 1; i <= 16; ++i)
                    count += segment.body[at + std::size_t(i)];
                huffman[segment.body[at]] = Bytes(segment.body.begin() + long(at + 1),
                                                  segment.body.begin() + long(at + 17 + count));
                at += 17 + count;
            }
        }
    }
}

// What libjpeg itself writes at quality 75 with its standard Huffman tables.
std::vector<Segment> referenceSegments()
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* output = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &output, &size);
    info.image_width = 16;
    info.image_height = 16;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    jpeg_start_compress(&info, TRUE);
    unsigned char row[16 * 3] = {};
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    const Bytes stream(output, output + size);
    jpeg_destroy_compress(&info);
    std::free(output);
    return headerSegments(stream);
}

QImage bitmapOf(const TJPEGImage& jpeg)
{
    const TPixels* bitmap = DecodedBitmap(jpeg);
    return bitmap ? vcl::qt::ImageOf(*bitmap).copy() : QImage();
}

TJPEGImage& formulaOf(const TForm1* form)
{
    return *dynamic_cast<TJPEGImage*>(form->Image1->Picture().Graphic());
}

struct Ink {
    double darkShare = 0;  // pixels darker than mid-grey
    double whiteShare = 0; // pixels near white
    QRect bounds;          // of the dark pixels
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    int dark = 0;
    int white = 0;
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            const int grey = qGray(image.pixel(column, row));
            if (grey < 128) {
                ++dark;
                ink.bounds |= QRect(column, row, 1, 1);
            }
            white += grey > 235;
        }
    }
    const double pixels = double(image.width()) * image.height();
    ink.darkShare = dark / pixels;
    ink.whiteShare = white / pixels;
    return ink;
}

} // namespace

class PictureTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        delete Form1;
        Form1 = nullptr;
    }

    void committedStreamHasTheSetProperties()
    {
        const Bytes stream = committedStream();
        QCOMPARE(stream.size(), 8000u);
        QCOMPARE(stream[0], 0xFF);
        QCOMPARE(stream[1], 0xD8);
        QCOMPARE(stream[stream.size() - 2], 0xFF);
        QCOMPARE(stream[stream.size() - 1], 0xD9);

        const std::vector<Segment> segments = headerSegments(stream);
        QVERIFY(!segments.empty());
        const Bytes& jfif = segments.front().body;
        QCOMPARE(segments.front().marker, 0xE0);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(jfif.data()), 5), QByteArray("JFIF\0", 5));
        QCOMPARE(jfif[5], 1); // version 1.01
        QCOMPARE(jfif[6], 1);
        QCOMPARE(jfif[7], 1); // dots per inch
        QCOMPARE(jfif[8] << 8 | jfif[9], 96);
        QCOMPARE(jfif[10] << 8 | jfif[11], 96);

        int frames = 0;
        int scans = 0;
        for (const Segment& segment : segments) {
            QVERIFY2(segment.marker != 0xDD, "no restart interval");
            if (segment.marker >= 0xC0 && segment.marker <= 0xCF && segment.marker != 0xC4 &&
                segment.marker != 0xC8 && segment.marker != 0xCC) {
                ++frames;
                QCOMPARE(segment.marker, 0xC0); // baseline sequential, Huffman
                const Bytes& frame = segment.body;
                QCOMPARE(frame[0], 8);
                QCOMPARE(frame[1] << 8 | frame[2], 130);
                QCOMPARE(frame[3] << 8 | frame[4], 433);
                QCOMPARE(frame[5], 3);
                QCOMPARE(frame[7], 0x22); // Y 2x2
                QCOMPARE(frame[10], 0x11); // Cb 1x1
                QCOMPARE(frame[13], 0x11); // Cr 1x1
            }
            if (segment.marker == 0xDA) {
                ++scans;
                QCOMPARE(segment.body[0], 3); // all three components in the one scan
            }
        }
        QCOMPARE(frames, 1);
        QCOMPARE(scans, 1);
        // No second scan anywhere in the stream.
        int sosMarkers = 0;
        for (std::size_t i = 0; i + 1 < stream.size(); ++i)
            sosMarkers += stream[i] == 0xFF && stream[i + 1] == 0xDA;
        QCOMPARE(sosMarkers, 1);

        Tables quantisation;
        Tables huffman;
        collectTables(segments, quantisation, huffman);
        Tables standardQuantisation;
        Tables standardHuffman;
        collectTables(referenceSegments(), standardQuantisation, standardHuffman);
        QCOMPARE(quantisation.size(), 2u); // two 8-bit tables, ids 0 and 1
        QVERIFY(quantisation == standardQuantisation);
        QCOMPARE(huffman.size(), 4u);
        QVERIFY(huffman == standardHuffman);
    }

    void descriptionCarriesThePicture()
    {
        const std::string_view text = Unit1Description();
        const std::size_t begin = text.find("Picture.Data = {");
        QVERIFY(begin != std::string_view::npos);
        const std::size_t end = text.find('}', begin);
        Bytes value;
        const QByteArray hex = QByteArray(text.data() + begin + 16, qsizetype(end - begin - 16)).simplified()
                                   .replace(' ', "");
        const QByteArray bytes = QByteArray::fromHex(hex);
        value.assign(bytes.begin(), bytes.end());

        QCOMPARE(value.size(), 8015u);
        QCOMPARE(value[0], 10);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(&value[1]), 10), "TJPEGImage");
        QCOMPARE(value[11] | value[12] << 8 | value[13] << 16 | value[14] << 24, 8000);
        QVERIFY(Bytes(value.begin() + 15, value.end()) == committedStream());
    }

    void headerIsReadWithTheWindowAndPixelsAtTheFirstPaint()
    {
        Application->CreateForm(Form1);
        TJPEGImage& jpeg = formulaOf(Form1);
        QCOMPARE(jpeg.Width(), 433);
        QCOMPARE(jpeg.Height(), 130);
        QVERIFY(!jpeg.Grayscale());
        QVERIFY(!jpeg.ProgressiveEncoding());
        QCOMPARE(jpeg.DecodeCount(), 0);

        Form1->Show();
        QWidget* window = vcl::qt::WidgetOf(*Form1);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(jpeg.DecodeCount(), 1);

        // Repaints, covering and uncovering, and resizing reuse the pixels.
        QWidget* box = vcl::qt::WidgetOf(*Form1->Image1);
        box->repaint();
        window->hide();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->resize(700, 400);
        box->repaint();
        QCoreApplication::processEvents();
        QCOMPARE(jpeg.DecodeCount(), 1);
    }

    void decodedPictureIsBlackInkOnWhite()
    {
        Application->CreateForm(Form1);
        TJPEGImage& jpeg = formulaOf(Form1);
        jpeg.DIBNeeded();
        const QImage bitmap = bitmapOf(jpeg);
        QCOMPARE(bitmap.size(), QSize(433, 130));
        const Ink ink = inkOf(bitmap);
        QVERIFY2(ink.whiteShare > 0.75, qPrintable(QString::number(ink.whiteShare)));
        QVERIFY2(ink.darkShare > 0.03 && ink.darkShare < 0.25, qPrintable(QString::number(ink.darkShare)));
        // The formula spans the picture: "rez" at the left, the conditions at the right, the brace top to bottom.
        QVERIFY(ink.bounds.left() < 15 && ink.bounds.right() > 418);
        QVERIFY(ink.bounds.top() < 10 && ink.bounds.bottom() > 120);
    }

    void pictureIsStretchedOverTheWholeBox()
    {
        Application->CreateForm(Form1);
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(vcl::qt::WidgetOf(*Form1)));
        QWidget* box = vcl::qt::WidgetOf(*Form1->Image1);
        const QImage grabbed = box->grab().toImage();
        QCOMPARE(grabbed.size(), QSize(257, 81));
        const QImage expected = bitmapOf(formulaOf(Form1)).scaled(257, 81, Qt::IgnoreAspectRatio,
                                                                   Qt::SmoothTransformation);
        QVERIFY2(meanDifference(grabbed, expected) < 3, qPrintable(QString::number(meanDifference(grabbed, expected))));
        const Ink ink = inkOf(grabbed);
        QVERIFY(ink.whiteShare > 0.6);
        QVERIFY(ink.darkShare > 0.02);
    }

    void eightBitPathUsesAPaletteOf236Colours()
    {
        TJPEGImage truecolour;
        const Bytes data = counted(committedStream());
        truecolour.ReadData(data.data(), data.size());
        truecolour.SetPixelFormat(jf24Bit);
        truecolour.DIBNeeded();

        TJPEGImage palette;
        palette.ReadData(data.data(), data.size());
        palette.SetPixelFormat(jf8Bit);
        palette.DIBNeeded();
        const QImage indexed = bitmapOf(palette);
        QCOMPARE(indexed.format(), QImage::Format_Indexed8);
        QVERIFY(indexed.colorCount() > 2 && indexed.colorCount() <= 236);
        QVERIFY2(meanDifference(indexed, bitmapOf(truecolour)) < 6,
                 qPrintable(QString::number(meanDifference(indexed, bitmapOf(truecolour)))));

        palette.SetPixelFormat(jf24Bit); // changing the format decodes anew
        palette.DIBNeeded();
        QCOMPARE(bitmapOf(palette).format(), QImage::Format_RGB32);
        QCOMPARE(palette.DecodeCount(), 2);
    }

    void badDataIsRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        const Bytes stream = committedStream();
        auto asBytes = [](const Bytes& bytes) {
            return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        };
        auto jpegError = [](int code) { return QString("JPEG error #%1").arg(code); };

        Bytes notJpeg = {'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd'};
        QTest::newRow("bytes that are not a JPEG") << asBytes(counted(notJpeg)) << jpegError(JERR_NO_SOI);

        Bytes cut(stream.begin(), stream.begin() + 300);
        QTest::newRow("stream cut short in its header") << asBytes(counted(cut)) << jpegError(JERR_NO_IMAGE);

        Bytes damaged = stream;
        for (std::size_t i = 0; i + 1 < damaged.size(); ++i) {
            if (damaged[i] == 0xFF && damaged[i + 1] == 0xC0) {
                damaged[i + 1] = 0xC3; // the frame now claims lossless coding
                break;
            }
        }
        QTest::newRow("damaged frame marker") << asBytes(counted(damaged)) << jpegError(JERR_SOF_UNSUPPORTED);

        QTest::newRow("count past the end") << asBytes(counted(stream, 9000))
                                            << "Данные JPEG: счётчик обещает 9000 байт, а их 8000.";
        QTest::newRow("no count") << QByteArray("\x01\x02", 2) << "Данные JPEG: нет счётчика байтов.";
    }

    void badDataIsRefused()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        TJPEGImage jpeg;
        try {
            jpeg.ReadData(reinterpret_cast<const unsigned char*>(data.constData()), std::size_t(data.size()));
            QFAIL("accepted");
        } catch (const EJPEG& error) {
            QCOMPARE(QString::fromStdString(error.Message()), message);
        }
        QCOMPARE(jpeg.Width(), 0);
        jpeg.DIBNeeded(); // nothing to decode
        QCOMPARE(jpeg.DecodeCount(), 0);
    }

    void scanCutShortStillDecodes()
    {
        // A cut in the entropy-coded data is only a warning: the rest stays grey.
        const Bytes stream = committedStream();
        const Bytes data = counted(Bytes(stream.begin(), stream.begin() + 3000));
        TJPEGImage jpeg;
        jpeg.ReadData(data.data(), data.size());
        jpeg.DIBNeeded();
        const QImage bitmap = bitmapOf(jpeg);
        QCOMPARE(bitmap.size(), QSize(433, 130));
        QCOMPARE(qGray(bitmap.pixel(432, 129)), 128);
    }

    void pictureDataNamesItsClass()
    {
        TPicture picture;
        Bytes data = {9, 'T', 'P', 'N', 'G', 'I', 'm', 'a', 'g', 'e', 0, 0, 0, 0};
        QVERIFY_THROWS_EXCEPTION(Exception, picture.ReadData(data));
        try {
            picture.ReadData(data);
        } catch (const Exception& error) {
            QCOMPARE(QString::fromStdString(error.Message()), "Класс изображения «TPNGImage» не найден.");
        }
        Bytes trailing = {10, 'T', 'J', 'P', 'E', 'G', 'I', 'm', 'a', 'g', 'e'};
        const Bytes stream = counted(committedStream());
        trailing.insert(trailing.end(), stream.begin(), stream.end());
        trailing.push_back(0);
        QVERIFY_THROWS_EXCEPTION(Exception, picture.ReadData(trailing));
        QCOMPARE(picture.Graphic(), nullptr);
    }

    void brokenPictureAtStartUpIsShown()
    {
        class TBadPicture : public TForm {
        public:
            TImage* Image1 = nullptr;
            explicit TBadPicture(TComponent* Owner)
                : TForm(Owner)
            {
                ReadDescription("object Form1: TBadPicture\n  object Image1: TImage\n"
                                "    Picture.Data = {0A544A504547496D616765 04000000 00010203}\n  end\nend\n",
                                TPublishedOf<TBadPicture>(*this, "TBadPicture").Field("Image1", &TBadPicture::Image1),
                                "Bad.dfm");
            }
        };
        TBadPicture* form = nullptr;
        QString shown;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        QCOMPARE(RunProgram(form), 0);
        QCOMPARE(shown, QString("Bad.dfm, строка 3, «Image1»: свойство «Picture.Data»: JPEG error #%1.").arg(JERR_NO_SOI));
    }
};

REGISTER_QT_TEST(PictureTest)

#include "picture_test.moc"
