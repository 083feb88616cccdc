#include "QtPeers.h"

#include <cstdint>

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace vcl::qt {

namespace {

// The family that stands for a font name of the design. The Windows bitmap font
// is missing here: a sans-serif with Cyrillic of near-equal widths takes its
// place. Resolved once per name, since a family that is not installed costs
// Qt a fontconfig fallback search at every use.
QString fontFamily(const String& name)
{
    static std::vector<std::pair<String, QString>> resolved;
    for (const auto& [design, family] : resolved)
        if (design == name)
            return family;
    QString family = toQString(name);
    if (!QFontDatabase::hasFamily(family)) {
        const QStringList substitutes = name == "MS Sans Serif"
            ? QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")}
            : QStringList();
        for (const QString& substitute : substitutes) {
            if (QFontDatabase::hasFamily(substitute)) {
                family = substitute;
                break;
            }
        }
    }
    resolved.emplace_back(name, family);
    return family;
}

} // namespace

QColor toQColor(TColor color)
{
    const QPalette palette = QApplication::palette();
    switch (color) {
    case clBtnFace:
        return palette.color(QPalette::Button);
    case clWindowText:
        return palette.color(QPalette::WindowText);
    }
    return palette.color(QPalette::Window);
}

namespace {

struct DesktopFonts {
    QFont menu;
    QFont box;
};
std::optional<DesktopFonts> desktopFonts; // once the layer's font is the application's

} // namespace

void UseLayerFontByDefault()
{
    if (desktopFonts || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    desktopFonts = DesktopFonts{QApplication::font("QMenu"), QApplication::font("QMessageBox")};
    QGuiApplication::setFont(toQFont(TFont{})); // not QApplication's, which drops the desktop's fonts by class
}

void UseDesktopFont(QWidget* window)
{
    if (desktopFonts)
        window->setFont(qobject_cast<QMenu*>(window) ? desktopFonts->menu : desktopFonts->box);
}

QFont toQFont(const TFont& font)
{
    QFont result(fontFamily(font.Name));
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(std::max(1, font.Height < 0 ? -font.Height : font.Height));
    result.setBold(font.Bold);
    return result;
}

QString toQString(const String& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

String fromQString(const QString& text)
{
    return text.toStdString();
}

QWidget* clientOf(backend::Peer* owner)
{
    auto* holder = dynamic_cast<WidgetHolder*>(owner);
    return holder ? holder->client() : nullptr;
}

QWidget* widgetOf(backend::Peer* peer)
{
    auto* holder = dynamic_cast<WidgetHolder*>(peer);
    return holder ? holder->widget() : nullptr;
}

QWidget* WidgetOf(const TControl& control)
{
    return dynamic_cast<const WidgetHolder&>(control.Peer()).widget();
}

XWindowEvent XEventOf(const QByteArray& eventType, const void* message, WId window)
{
    if (eventType != "xcb_generic_event_t")
        return XWindowEvent::Other;
    // DestroyNotify and UnmapNotify as the X protocol lays them out (the
    // window is the second word after the header in both): no header of
    // xcb's is needed for two fields.
    struct Notify {
        std::uint8_t responseType;
        std::uint8_t pad;
        std::uint16_t sequence;
        std::uint32_t event;
        std::uint32_t window;
    };
    constexpr std::uint8_t destroyNotify = 17;
    constexpr std::uint8_t unmapNotify = 18;
    const auto* event = static_cast<const Notify*>(message);
    if (event->window != window)
        return XWindowEvent::Other;
    switch (event->responseType & 0x7F) { // the top bit marks an event another client sent
    case destroyNotify:
        return XWindowEvent::Destroyed;
    case unmapNotify:
        return XWindowEvent::Unmapped;
    default:
        return XWindowEvent::Other;
    }
}

} // namespace vcl::qt
