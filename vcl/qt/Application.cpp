#include "QtPeers.h"

#include "Posix.h"
#include "QtProcess.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTimer>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>
#include <QSocketNotifier>
#include <QTranslator>

#include <string>

#include <unistd.h>

namespace vcl::qt {

namespace {

// The error box, closed however it goes: another client that unmaps or
// destroys its window (xdotool windowunmap, windowclose) would leave Qt's
// modal loop running with no box, and the window under it dead for good.
class ErrorBox : public QMessageBox {
public:
    ErrorBox(const QString& title, const QString& message, QWidget* owner)
        : QMessageBox(QMessageBox::Critical, title, message, QMessageBox::Ok, owner)
    {
    }

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override
    {
        // Later, once Qt is done with the event; dropped if the box is gone
        // by then. Qt's own hiding of the box finds it not visible.
        if (isVisible() && XEventOf(eventType, message, winId()) != XWindowEvent::Other)
            QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
        return QMessageBox::nativeEvent(eventType, message, result);
    }
};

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
    vcl::ReportToTerminal(Say(Sentence::ScaleFactorDropped, {text.toStdString()}));
}

// Qt's platforms that show no window on a desktop: a framebuffer, a display
// with no window system, a network viewer. The program needs a desktop's
// window; Qt would abort (linuxfb), blame an X11 display (eglfs), or run on
// showing nothing and end with 1 (vkkhrdisplay).
void checkPlatform()
{
    static const QStringList windowless{QStringLiteral("linuxfb"),      QStringLiteral("eglfs"),
                                        QStringLiteral("minimalegl"),   QStringLiteral("vkkhrdisplay"),
                                        QStringLiteral("vnc"),          QStringLiteral("minimal"),
                                        QStringLiteral("directfb"),     QStringLiteral("bsdfb")};
    // "name:options", or a list to try in turn, as Qt reads it.
    const QStringList names = qEnvironmentVariable("QT_QPA_PLATFORM").split(u';', Qt::SkipEmptyParts);
    if (names.isEmpty())
        return;
    for (const QString& entry : names)
        if (!windowless.contains(entry.section(u':', 0, 0)))
            return; // one that may show a window, or one Qt does not know, which it says
    throw Exception(Say(Sentence::PlatformWindowless, {names.first().section(u':', 0, 0).toStdString()}));
}

// The dots to the inch that the desktop gives (Xft.dpi, or QT_FONT_DPI),
// where they are more than any screen has, or less: Qt would make the window
// tens of thousands of pixels wide, or three high. "" where they will do.
QString unusableDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // Qt splits them into the screen's scale and its logical dots; a scale
    // factor of the user's, already checked, is part of the former.
    bool number = false;
    double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&number);
    if (!number || factor <= 0)
        factor = 1;
    const double dpi = screen->logicalDotsPerInch() * screen->devicePixelRatio() / factor;
    if (dpi >= 47.5 && dpi <= 768.5)
        return {};
    return QString::number(dpi, 'g', 10);
}

// A start that cannot reach its window is bounded. A session bus that takes
// the connection and never answers (a stopped daemon) is given up, with the
// screen reader's link and the notifications that go through it: Qt would
// wait on it for ever while the window is made. A display that never answers
// is said, where Qt would wait on it with no window and no line.
void checkBusAndDisplay()
{
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus.isEmpty() && posix::BusNeverAnswers(bus.toStdString(), 2000)) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:"); // no such transport: libdbus fails at once
        vcl::ReportToTerminal(Say(Sentence::SessionBusSilent));
    }
    const QByteArray display = qgetenv("DISPLAY");
    if (X11Platform() && !display.isEmpty() && posix::DisplayNeverAnswers(display.toStdString(), 3000))
        throw Exception(Say(Sentence::X11Silent, {display.toStdString()}));
}

// The screen reader's bus (AT-SPI's, which org.a11y.Bus names on the session
// bus) must answer too: Qt's bridge connects to it with no bound as the
// window is made, and a stopped bus would keep the window from coming. Where
// it does not, the bridge's connection, which Qt opens under the name
// "a11y", is taken first by one that is never connected, and the window
// comes without a screen reader.
void checkAccessibilityBus()
{
    if (qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty() || qgetenv("DBUS_SESSION_BUS_ADDRESS") == "disabled:")
        return;
    QDBusConnection bus = QDBusConnection::sessionBus(); // the bridge's own, made now instead of then
    if (!bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    call.setAutoStartService(false); // as Qt's bridge, which starts no bus of its own
    const QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return;
    const QString address = reply.arguments().first().toString();
    if (address.isEmpty() || !posix::BusNeverAnswers(address.toStdString(), 1000))
        return;
    QDBusConnection::connectToBus(QStringLiteral("disabled:"), QStringLiteral("a11y"));
    vcl::ReportToTerminal(Say(Sentence::AccessibilityBusSilent));
}

// Qt's own code may run out of memory inside an event, a long text's layout
// under a limit on address space say. What it throws stops here, before Qt's
// event loop would end the program with it, and the user is told.
class Application final : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            QTimer::singleShot(0, [] { guarded([] { throw Exception(Say(Sentence::OutOfMemoryInAction)); }); });
            return false;
        }
    }
};

class Toolkit final : public backend::Toolkit {
public:
    explicit Toolkit(std::function<void()> endSession)
    {
        // The helpers only speed up an application object of our own making.
        if (!QCoreApplication::instance()) {
            StartUpHelpers helpers;
            application_ = std::make_unique<Application>(argc_, argv_);
            helpers.ApplicationMade();
            if (const QString dpi = unusableDpi(); !dpi.isEmpty() && qgetenv("QT_FONT_DPI") != "96") {
                // Qt reads the dots to the inch once a process, as its first
                // application starts: the program starts again, before it has
                // shown anything, at the usual 96.
                vcl::ReportToTerminal(Say(Sentence::DpiDropped, {dpi.toStdString()}));
                qputenv("QT_FONT_DPI", "96");
                execv("/proc/self/exe", argv_);
            }
        }
        display_.Started();
        checkAccessibilityBus();
        UseLayerFontByDefault();
        QApplication::setQuitOnLastWindowClosed(false);
        if (translator_.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&translator_);
        if (signals_.ReadEnd() >= 0) {
            signalNotifier_ = std::make_unique<QSocketNotifier>(signals_.ReadEnd(), QSocketNotifier::Read);
            QObject::connect(signalNotifier_.get(), &QSocketNotifier::activated, signalNotifier_.get(),
                             [this, endSession = std::move(endSession)] {
                                 signals_.Drain();
                                 if (QWidget* box = QApplication::activeModalWidget())
                                     box->close(); // an error box first, so that its loop returns
                                 endSession();
                             });
        }
    }

    // Debian's Qt 6.4 crashes painting on a screen of 8 or fewer bits per pixel.
    void checkScreen()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && screen->depth() <= 8) {
            canPaint_ = false;
            const String message = Say(Sentence::ScreenTooShallow, {std::to_string(screen->depth())});
            notifyDesktop(message);
            throw Exception(message);
        }
    }

    // Said on the desktop as well as on the terminal, for whoever started the
    // program from a menu and has no terminal to read: a notification, where
    // a notification server runs. A bus that does not answer delays the end
    // by a second at most.
    static void notifyDesktop(const String& message)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return;
        QDBusMessage call =
            QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                           QStringLiteral("/org/freedesktop/Notifications"),
                                           QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
        const QString entry = QGuiApplication::desktopFileName();
        QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue<uchar>(2)}};
        if (!entry.isEmpty())
            hints.insert(QStringLiteral("desktop-entry"), entry);
        call << QCoreApplication::applicationName() << 0U << entry
             << toQString(Say(Sentence::WindowCannotBeShown)) << toQString(message) << QStringList() << hints
             << -1;
        bus.call(call, QDBus::Block, 1000);
    }

    void Run(std::function<void()> ended) override
    {
        if (signalNotifier_)
            signals_.Watched();
        QApplication::exec();
        ended();
    }
    void Quit() override { QCoreApplication::exit(0); }

    void ShowError(const String& title, const String& message, backend::FormPeer* owner,
                   std::function<void()> closed) override
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || !canPaint_) {
            vcl::ReportToTerminal(message); // no window can show it
        } else {
            ErrorBox box(toQString(title), toQString(message), widgetOf(owner));
            box.setTextFormat(Qt::PlainText);
            UseDesktopFont(&box);
            box.exec();
        }
        closed();
    }

private:
    DisplayWatch display_; // first made, last gone: it outlives the application
    int argc_ = 1;
    char* argv_[2] = {ProgramPath(), nullptr};
    std::unique_ptr<QApplication> application_;
    QTranslator translator_;
    posix::SignalPipe signals_;
    std::unique_ptr<QSocketNotifier> signalNotifier_;
    bool canPaint_ = true;
};

} // namespace

} // namespace vcl::qt

namespace vcl::backend {

std::unique_ptr<Toolkit> StartToolkit(std::function<void()> endSession)
{
    posix::PrepareProcess();
    qt::checkPlatform();
    qt::checkScaleFactor();
    qt::checkBusAndDisplay();
    auto toolkit = std::make_unique<qt::Toolkit>(std::move(endSession));
    toolkit->checkScreen();
    return toolkit;
}

} // namespace vcl::backend
