#include "QtPeers.h"

#include "Linux.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTranslator>

#include <string>

namespace vcl::qt {

namespace {

std::function<void(const Exception&)> showUnhandled;

// A scale factor that is no number, or one that would make the window too
// small to use or larger than any screen, is dropped, and the window shown at
// the screen's own scale: Qt would make no window for 0 and a window of one
// pixel for -1.
void checkScaleFactor()
{
    const QByteArray text = qgetenv("QT_SCALE_FACTOR");
    if (text.isEmpty())
        return;
    bool number = false;
    const double factor = text.toDouble(&number); // as Qt reads it
    if (number && factor >= 0.5 && factor <= 8)
        return;
    qunsetenv("QT_SCALE_FACTOR");
    backend::ReportToTerminal("Масштаб QT_SCALE_FACTOR=«" + text.toStdString() +
                              "» не годится (нужно число от 0.5 до 8); окно показано в обычном масштабе.");
}

class Toolkit final : public backend::Toolkit {
public:
    explicit Toolkit(std::function<void()> endSession)
    {
        // The helpers only speed up an application object of our own making.
        if (!QCoreApplication::instance()) {
            StartUpHelpers helpers;
            application_ = std::make_unique<QApplication>(argc_, argv_);
            helpers.ApplicationMade();
        }
        display_.Started();
        QApplication::setQuitOnLastWindowClosed(false);
        if (translator_.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&translator_);
        signalPipe_ = std::make_unique<SignalPipe>([endSession = std::move(endSession)] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close(); // an error box first, so that its loop returns
            endSession();
        });
    }

    // Debian's Qt 6.4 crashes painting on a screen of 8 or fewer bits per pixel.
    void checkScreen()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && screen->depth() <= 8) {
            canPaint_ = false;
            throw Exception("Экран с глубиной цвета " + std::to_string(screen->depth()) +
                            " бит не поддерживается: нужно не меньше 16 бит.");
        }
    }

    void Run() override { QApplication::exec(); }
    void Quit() override { QCoreApplication::exit(0); }

    void ShowError(const String& title, const String& message, backend::FormPeer* owner) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !canPaint_) {
            backend::ReportToTerminal(message); // no window can show it
            return;
        }
        QMessageBox box(QMessageBox::Critical, toQString(title), toQString(message), QMessageBox::Ok, widgetOf(owner));
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }

private:
    DisplayWatch display_; // first made, last gone: it outlives the application
    int argc_ = 1;
    char* argv_[2] = {ProgramPath(), nullptr};
    std::unique_ptr<QApplication> application_;
    QTranslator translator_;
    std::unique_ptr<SignalPipe> signalPipe_;
    bool canPaint_ = true;
};

} // namespace

} // namespace vcl::qt

namespace vcl::backend {

std::unique_ptr<Toolkit> StartToolkit(std::function<void()> endSession,
                                      std::function<void(const Exception&)> showError)
{
    qt::PrepareProcess();
    qt::checkScaleFactor();
    qt::showUnhandled = std::move(showError);
    auto toolkit = std::make_unique<qt::Toolkit>(std::move(endSession));
    toolkit->checkScreen();
    return toolkit;
}

void ShowUnhandled(const Exception& error)
{
    if (qt::showUnhandled)
        qt::showUnhandled(error);
}

void SetDesktopFileName(const String& name)
{
    QGuiApplication::setDesktopFileName(qt::toQString(name));
}

} // namespace vcl::backend
