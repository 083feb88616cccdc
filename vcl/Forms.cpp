#include "vcl/Forms.h"

#include "vcl/Environment.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Native.h"
#include "vcl/Reader.h"
#include "vcl/StdCtrls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QTranslator>
#include <QWindow>

#include <algorithm>
#include <cerrno> // program_invocation_name
#include <charconv>
#include <exception>
#include <initializer_list>
#include <thread>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <sched.h>

class TCustomForm::Window final : public QScrollArea {
public:
    Window()
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        auto* client = new QWidget;
        client->setAutoFillBackground(true);
        client->setFocusPolicy(Qt::NoFocus);
        setWidget(client);
        static const bool factoryInstalled = [] {
            QAccessible::installFactory(&accessibleWindow);
            return true;
        }();
        (void)factoryInstalled;
    }

    TCustomForm* form = nullptr;
    bool fitted = false;

    // Once the window manager has framed the window, shrinks the client area so
    // that the outer size is the design's, but never below the controls' extent.
    void fitToFrame()
    {
        const QWindow* handle = windowHandle();
        if (fitted || !handle || !form->shown_)
            return;
        const QMargins frame = handle->frameMargins();
        if (frame.isNull())
            return;
        fitted = true;
        const QSize extent = widget()->minimumSize();
        resize(std::max(extent.width(), form->Width() - frame.left() - frame.right()),
               std::max(extent.height(), form->Height() - frame.top() - frame.bottom()));
    }

    // The top level is a window to a screen reader, not a scrolling pane.
    static QAccessibleInterface* accessibleWindow(const QString& /*className*/, QObject* object)
    {
        auto* window = dynamic_cast<Window*>(object);
        return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        vcl::guarded([this] { form->closed(); });
    }

    bool event(QEvent* event) override
    {
        const bool handled = QScrollArea::event(event);
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowActivate:
            fitToFrame();
            break;
        default:
            break;
        }
        return handled;
    }
};

namespace {

// The four numbers that open an XPM image, each within int, separated by
// blanks; anything may follow them (a hot spot, "XPMEXT").
bool readXpmHeader(const QByteArray& header, std::initializer_list<int*> numbers)
{
    const char* at = header.constData();
    const char* const end = at + header.size();
    for (int* number : numbers) {
        while (at < end && (*at == ' ' || *at == '\t'))
            ++at;
        const auto [next, error] = std::from_chars(at, end, *number);
        if (error != std::errc() || next == at)
            return false;
        at = next;
    }
    return at == end || *at == ' ' || *at == '\t';
}

// An icon in XPM, as its C source gives it: the strings are the image's lines.
// Read by Qt's own XPM reader directly: given the bytes, Qt's image reader
// would first load and ask each image-format plugin whether it knows them.
QImage xpmImage(const std::vector<unsigned char>& source)
{
    std::vector<QByteArray> lines;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] != '"')
            continue;
        QByteArray line;
        for (++i; i < source.size() && source[i] != '"'; ++i) {
            if (source[i] == '\\' && i + 1 < source.size())
                ++i;
            line += static_cast<char>(source[i]);
        }
        lines.push_back(std::move(line));
    }
    // Qt's reader takes the header's word for how many lines follow: check it.
    int width = 0;
    int height = 0;
    int colours = 0;
    int perPixel = 0;
    if (lines.empty() || !readXpmHeader(lines.front(), {&width, &height, &colours, &perPixel}) ||
        width <= 0 || height <= 0 || colours <= 0 || perPixel <= 0 || width > 1024 || height > 1024 || perPixel > 4 ||
        lines.size() < 1 + static_cast<std::size_t>(colours) + static_cast<std::size_t>(height))
        return {};
    for (std::size_t row = 1 + static_cast<std::size_t>(colours); row < 1 + static_cast<std::size_t>(colours + height); ++row)
        if (lines[row].size() < qsizetype(width) * perPixel)
            return {};
    std::vector<const char*> strings;
    for (const QByteArray& line : lines)
        strings.push_back(line.constData());
    return QImage(strings.data());
}

std::unique_ptr<TControl::Native> newFormWindow()
{
    auto* window = new TCustomForm::Window;
    return std::make_unique<TControl::Native>(window, window->widget());
}

} // namespace

TCustomForm::TCustomForm(TComponent* Owner)
    : TControl(Owner, newFormWindow())
{
    static_cast<Window*>(native().widget.data())->form = this;
    SetColor(color_);
}

TCustomForm::~TCustomForm()
{
    // The controls' widgets live inside the window: free them while it exists.
    DestroyComponents();
    if (Application && Application->mainForm_ == this)
        Application->mainForm_ = nullptr;
}

String TCustomForm::GetText() const
{
    return vcl::fromQString(native().widget->windowTitle());
}

void TCustomForm::SetText(const String& Text)
{
    native().widget->setWindowTitle(vcl::toQString(Text));
}

void TCustomForm::SetPosition(TPosition Position)
{
    position_ = Position;
}

void TCustomForm::SetColor(TColor Color)
{
    color_ = Color;
    QWidget* client = native().client;
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, vcl::toQColor(color_));
    client->setPalette(palette);
}

int TCustomForm::ClientWidth() const
{
    return native().widget->width();
}

int TCustomForm::ClientHeight() const
{
    return native().widget->height();
}

bool TCustomForm::Visible() const
{
    return native().widget->isVisible();
}

void TCustomForm::Show()
{
    QWidget* window = native().widget;
    if (!shown_) {
        // Until the window manager tells its frame, the outer size is the client's.
        window->resize(Width(), Height());
        QPoint position(Left(), Top());
        if (position_ == poDesktopCenter) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            const QRect desktop = screen->geometry();
            position = desktop.topLeft() + QPoint((desktop.width() - Width()) / 2, (desktop.height() - Height()) / 2);
            // On a screen smaller than the window, its title bar and left edge stay on it.
            const QRect usable = screen->availableGeometry();
            position = QPoint(std::max(position.x(), usable.left()), std::max(position.y(), usable.top()));
        }
        window->move(position);
    }
    window->show();
    window->activateWindow();
    if (!shown_) {
        shown_ = true;
        firstShown();
    }
}

void TCustomForm::firstShown()
{
    const std::vector<TControl*> chain = tabChain();
    if (chain.empty())
        return;
    QWidget* first = chain.front()->native().widget;
    first->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(first))
        edit->selectAll(); // as when the focus comes by the Tab key
}

std::vector<TControl*> TCustomForm::tabChain() const
{
    std::vector<TControl*> chain;
    std::copy_if(Controls().begin(), Controls().end(), std::back_inserter(chain),
                 [](const TControl* control) { return control->TabOrder() >= 0; });
    std::stable_sort(chain.begin(), chain.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return chain;
}

void TCustomForm::Close()
{
    native().widget->close();
}

void TCustomForm::closed()
{
    if (Application && Application->mainForm_ == this)
        Application->Terminate();
}

void TCustomForm::ReadDescription(std::string_view Text, const TPublished& Published, std::string_view Source)
{
    ReadComponent(*this, Text, Published, Source);
}

bool TCustomForm::ReadProperty(const String& Name, const TPropertyValue& Value, const TMethodLookup& Methods)
{
    if (Name == "Caption") {
        SetText(Value.AsString());
    } else if (Name == "Color") {
        SetColor(ReadColor(Value));
    } else if (Name == "Position") {
        const String& position = Value.AsIdentifier();
        if (position == "poDesigned")
            SetPosition(poDesigned);
        else if (position == "poDesktopCenter")
            SetPosition(poDesktopCenter);
        else
            throw EReadError("неизвестное положение окна «" + position + "»");
    } else if (Name == "PixelsPerInch" || Name == "TextHeight") {
        // The design resolution: the toolkit scales logical pixels to the screen itself.
        if (Value.AsInteger() <= 0)
            throw EReadError("ожидается положительное число");
    } else if (Name == "Icon.Data") {
        const QImage icon = xpmImage(Value.AsBinary());
        if (icon.isNull())
            throw EReadError("данные значка не читаются");
        native().widget->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    } else {
        return TControl::ReadProperty(Name, Value, Methods);
    }
    return true;
}

void TCustomForm::Loaded()
{
    TControl::Loaded();
    const std::vector<TControl*> chain = tabChain();
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1]->native().widget, chain[i]->native().widget);
    ChildBoundsChanged();
}

void TCustomForm::ChildBoundsChanged()
{
    if (Loading())
        return;
    QSize extent(0, 0);
    for (const TControl* control : Controls())
        extent = extent.expandedTo(QSize(control->Left() + control->Width(), control->Top() + control->Height()));
    native().client->setMinimumSize(extent);
}

void TCustomForm::ApplyBounds()
{
    // Before the first show the bounds wait for it; later they apply at once.
    if (!shown_)
        return;
    QWidget* window = native().widget;
    const QMargins frame = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    window->move(Left(), Top());
    window->resize(std::max(1, Width() - frame.left() - frame.right()),
                   std::max(1, Height() - frame.top() - frame.bottom()));
}

namespace vcl {

void handleException() noexcept
{
    try {
        try {
            throw;
        } catch (const Exception& exception) {
            Application->ShowException(exception);
        } catch (const std::exception& exception) {
            Application->ShowException(Exception(exception.what()));
        } catch (...) {
            Application->ShowException(Exception(""));
        }
    } catch (...) {
        // Showing the box failed as well (out of memory): nothing more can be said.
    }
}

} // namespace vcl

namespace {

int availableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    return sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
}

// The X11 platform plugin, when Qt is going to load it from its own plugin
// folder: no other platform asked for, no session that Qt would take for
// Wayland, no plugin folder of the user's own. Empty otherwise.
QByteArray x11PlatformPlugin()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray name = platform.split(';').first().split(':').first();
    const bool x11 = platform.isEmpty() ? qgetenv("XDG_SESSION_TYPE") != "wayland" : name == "xcb";
    if (!x11 || qEnvironmentVariableIsSet("QT_QPA_PLATFORM_PLUGIN_PATH") || qEnvironmentVariableIsSet("QT_PLUGIN_PATH"))
        return {};
    return QFile::encodeName(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so"));
}

} // namespace

struct TApplication::Toolkit {
    vcl::DisplayWatch display; // first made, last gone: it outlives the application
    int argc = 1;
    char* argv[2] = {program_invocation_name, nullptr};
    std::unique_ptr<QApplication> application;
    QTranslator translator;
    std::unique_ptr<vcl::SignalPipe> signalPipe;
    bool canPaint = true;
};

TApplication* Application = new TApplication;

TApplication::TApplication()
    : TComponent(nullptr)
{
}

TApplication::~TApplication()
{
    Shutdown();
}

void TApplication::Shutdown()
{
    DestroyComponents(); // the forms, while the toolkit is still up
    toolkit_.reset();
}

void TApplication::Initialize()
{
    if (toolkit_)
        return;
    // The classes that window descriptions name, before the first form is read.
    RegisterStdCtrls();
    RegisterExtCtrls();
    RegisterJpeg();
    // fontconfig reads its configuration and maps its caches (some 7 ms) at the
    // first font; on a second core that runs while Qt connects to the display
    // and loads its platform plugin, none of which needs a font. On one core
    // it would only take turns with them.
    //
    // So does the X11 platform plugin, which Qt loads by dlopen with its two
    // dozen libraries once the application object has set itself up: loaded on
    // a third thread meanwhile, it is mapped and bound by the time Qt asks for
    // it, and Qt's own dlopen finds it loaded. The handle is kept: Qt never
    // unloads its platform plugin either.
    const bool ownApplication = !QCoreApplication::instance();
    std::jthread fonts;
    std::jthread plugin;
    if (ownApplication && availableCores() > 1) {
        fonts = std::jthread([] { FcInit(); });
        if (const QByteArray path = x11PlatformPlugin(); !path.isEmpty())
            plugin = std::jthread([path] { dlopen(path.constData(), RTLD_LAZY); });
    }
    toolkit_ = std::make_unique<Toolkit>();
    if (ownApplication)
        toolkit_->application = std::make_unique<QApplication>(toolkit_->argc, toolkit_->argv);
    if (fonts.joinable())
        fonts.join();
    toolkit_->display.Started();
    QApplication::setQuitOnLastWindowClosed(false);
    if (toolkit_->translator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkit_->translator);
    // Logout, Ctrl+C and a closed terminal end the program as «Выход» does.
    toolkit_->signalPipe = std::make_unique<vcl::SignalPipe>([this] { closeOnSignal(); });
    // Debian's Qt 6.4 crashes painting on a screen of 8 or fewer bits per pixel.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && screen->depth() <= 8) {
        toolkit_->canPaint = false;
        throw Exception("Экран с глубиной цвета " + std::to_string(screen->depth()) +
                        " бит не поддерживается: нужно не меньше 16 бит.");
    }
}

void TApplication::closeOnSignal()
{
    if (QWidget* box = QApplication::activeModalWidget())
        box->close(); // an error box first, so that its loop returns
    if (mainForm_)
        mainForm_->Close();
    else
        Terminate();
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    terminated_ = false;
    running_ = true;
    mainForm_->Show();
    if (!terminated_)
        QApplication::exec();
    running_ = false;
}

void TApplication::Terminate()
{
    terminated_ = true;
    if (running_)
        QCoreApplication::exit(0);
}

void TApplication::ShowException(const Exception& E)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || (toolkit_ && !toolkit_->canPaint)) {
        vcl::ReportToTerminal(E.Message()); // no window can show it
        return;
    }
    QWidget* parent = mainForm_ && mainForm_->Visible() ? mainForm_->native().widget.data() : nullptr;
    QMessageBox box(QMessageBox::Critical, vcl::toQString(Title()), vcl::toQString(E.Message()), QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

String TApplication::Title() const
{
    if (!title_.empty())
        return title_;
    return vcl::ProgramName();
}

void TApplication::SetDesktopFileName(const String& Name)
{
    QGuiApplication::setDesktopFileName(vcl::toQString(Name)); // kept by Qt, before or after start-up
}

void TApplication::SetTitle(const String& Title)
{
    title_ = Title;
}
