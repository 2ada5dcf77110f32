#include "Platform/Symbols.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <mutex>

namespace Platform::Symbols
{

namespace
{

constexpr qreal inkScale = 1.25;

const QString iconFontFile = QStringLiteral(
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf");

// A four-pointed star whose sides curve in towards its centre, as in a sparkle.
QPainterPath star(QPointF centre, qreal radius)
{
    const qreal waist = radius * 0.18;
    QPainterPath path(centre + QPointF(0, -radius));
    path.quadTo(centre + QPointF(waist, -waist), centre + QPointF(radius, 0));
    path.quadTo(centre + QPointF(waist, waist), centre + QPointF(0, radius));
    path.quadTo(centre + QPointF(-waist, waist), centre + QPointF(-radius, 0));
    path.quadTo(centre + QPointF(-waist, -waist), centre + QPointF(0, -radius));
    return path;
}

// One large and two small stars inside the unit square.
QPainterPath sparkles()
{
    QPainterPath path = star({ 0.42, 0.58 }, 0.40);
    path.addPath(star({ 0.80, 0.20 }, 0.17));
    path.addPath(star({ 0.82, 0.80 }, 0.11));
    return path;
}

// A window outline with its left pane marked off and two lines in that pane; the font has
// no sidebar glyph.
QPainterPath sidebarLeft()
{
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0.06, 0.16, 0.88, 0.68), 0.14, 0.14);
    QPainterPath inner;
    inner.addRoundedRect(QRectF(0.14, 0.24, 0.72, 0.52), 0.07, 0.07);
    QPainterPath path = outline.subtracted(inner);
    path.addRect(QRectF(0.36, 0.24, 0.07, 0.52));
    path.addRoundedRect(QRectF(0.19, 0.32, 0.12, 0.06), 0.03, 0.03);
    path.addRoundedRect(QRectF(0.19, 0.44, 0.12, 0.06), 0.03, 0.03);
    return path;
}

// A seal with a check cut out of it: a disc with twelve rounded scallops round its rim.
// The font's own seal is a rosette with ribbons, which reads as a prize, not a verified mark.
QPainterPath sealWithCheck()
{
    QPainterPath seal;
    constexpr int scallops = 12;
    const QPointF centre(0.5, 0.5);
    for (int i = 0; i <= scallops * 8; ++i) {
        const qreal angle = 2 * M_PI * i / (scallops * 8);
        const qreal radius = 0.43 + 0.045 * std::cos(angle * scallops);
        const QPointF point = centre + QPointF(std::sin(angle), -std::cos(angle)) * radius;
        if (i == 0)
            seal.moveTo(point);
        else
            seal.lineTo(point);
    }
    seal.closeSubpath();
    QPainterPath tick;
    tick.moveTo(0.31, 0.51);
    tick.lineTo(0.45, 0.65);
    tick.lineTo(0.70, 0.38);
    QPainterPathStroker stroker;
    stroker.setWidth(0.09);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return seal.subtracted(stroker.createStroke(tick));
}

using PathMaker = std::function<QPainterPath()>;

const QHash<QString, PathMaker>& drawnSymbols()
{
    static const QHash<QString, PathMaker> table {
        { QStringLiteral("sparkles"), sparkles },
        { QStringLiteral("sidebar.left"), sidebarLeft },
        { QStringLiteral("checkmark.seal.fill"), sealWithCheck },
        { QStringLiteral("checkmark.seal"), sealWithCheck },
    };
    return table;
}

// System symbol name to the code point of its Material Design Icons glyph.
const QHash<QString, char32_t>& glyphs()
{
    static const QHash<QString, char32_t> table {
        { QStringLiteral("magnifyingglass"), 0xF349 }, // magnify
        { QStringLiteral("lock.open"), 0xF33F }, // lock-open
        { QStringLiteral("lock.open.fill"), 0xF33F }, // lock-open
        { QStringLiteral("lock.fill"), 0xF33E }, // lock
        { QStringLiteral("lock.shield"), 0xF499 }, // shield-outline
        { QStringLiteral("xmark"), 0xF156 }, // close
        { QStringLiteral("xmark.circle"), 0xF15A }, // close-circle-outline
        { QStringLiteral("xmark.circle.fill"), 0xF159 }, // close-circle
        { QStringLiteral("xmark.bin"), 0xF5E8 }, // delete-forever
        { QStringLiteral("arrow.clockwise"), 0xF450 }, // refresh
        { QStringLiteral("trash"), 0xF1C0 }, // delete
        { QStringLiteral("trash.fill"), 0xF1C0 }, // delete
        { QStringLiteral("chevron.right"), 0xF142 }, // chevron-right
        { QStringLiteral("chevron.left"), 0xF141 }, // chevron-left
        { QStringLiteral("chevron.up"), 0xF143 }, // chevron-up
        { QStringLiteral("chevron.down"), 0xF140 }, // chevron-down
        { QStringLiteral("checkmark"), 0xF12C }, // check
        { QStringLiteral("checkmark.circle"), 0xF134 }, // checkbox-marked-circle-outline
        { QStringLiteral("checkmark.circle.fill"), 0xF133 }, // checkbox-marked-circle
        { QStringLiteral("checkmark.shield"), 0xF499 }, // shield-outline
        { QStringLiteral("checkmark.square"), 0xF135 }, // checkbox-marked-outline
        { QStringLiteral("square"), 0xF131 }, // checkbox-blank-outline
        { QStringLiteral("square.on.square"), 0xF18F }, // content-copy
        { QStringLiteral("square.and.arrow.up"), 0xF496 }, // share
        { QStringLiteral("square.and.arrow.down"), 0xF1DA }, // download
        { QStringLiteral("internaldrive"), 0xF2CA }, // harddisk
        { QStringLiteral("internaldrive.fill"), 0xF2CA }, // harddisk
        { QStringLiteral("externaldrive.fill"), 0xF2CA }, // harddisk
        { QStringLiteral("folder"), 0xF256 }, // folder-outline
        { QStringLiteral("folder.fill"), 0xF24B }, // folder
        { QStringLiteral("folder.badge.plus"), 0xF257 }, // folder-plus
        { QStringLiteral("flame"), 0xF238 }, // fire
        { QStringLiteral("flame.fill"), 0xF238 }, // fire
        { QStringLiteral("exclamationmark"), 0xF205 }, // exclamation
        { QStringLiteral("exclamationmark.triangle"), 0xF02A }, // alert-outline
        { QStringLiteral("exclamationmark.triangle.fill"), 0xF026 }, // alert
        { QStringLiteral("exclamationmark.octagon.fill"), 0xF029 }, // alert-octagon
        { QStringLiteral("exclamationmark.circle.fill"), 0xF028 }, // alert-circle
        { QStringLiteral("exclamationmark.circle"), 0xF5D6 }, // alert-circle-outline
        { QStringLiteral("info.circle"), 0xF2FD }, // information-outline
        { QStringLiteral("exclamationmark.bubble.fill"), 0xF17D }, // comment-alert
        { QStringLiteral("stop.fill"), 0xF4DB }, // stop
        { QStringLiteral("play.fill"), 0xF40A }, // play
        { QStringLiteral("pause.fill"), 0xF3E4 }, // pause
        { QStringLiteral("shield"), 0xF499 }, // shield-outline
        { QStringLiteral("shield.fill"), 0xF498 }, // shield
        { QStringLiteral("puzzlepiece.extension.fill"), 0xF431 }, // puzzle
        { QStringLiteral("plus"), 0xF415 }, // plus
        { QStringLiteral("house"), 0xF2DC }, // home
        { QStringLiteral("house.fill"), 0xF2DC }, // home
        { QStringLiteral("arrow.uturn.backward"), 0xF54C }, // undo
        { QStringLiteral("arrow.left"), 0xF04D }, // arrow-left
        { QStringLiteral("arrow.down.circle"), 0xF048 }, // arrow-down-bold-circle-outline
        { QStringLiteral("arrow.down.circle.fill"), 0xF047 }, // arrow-down-bold-circle
        { QStringLiteral("arrow.down.doc"), 0xF220 }, // file-import
        { QStringLiteral("wrench.and.screwdriver.fill"), 0xF5B7 }, // wrench
        { QStringLiteral("wrench.adjustable"), 0xF5B7 }, // wrench
        { QStringLiteral("wifi"), 0xF5A9 }, // wifi
        { QStringLiteral("wifi.slash"), 0xF5AA }, // wifi-off
        { QStringLiteral("wifi.exclamationmark"), 0xF5AA }, // wifi-off
        { QStringLiteral("tray"), 0xF2FB }, // inbox
        { QStringLiteral("thermometer.medium"), 0xF50F }, // thermometer
        { QStringLiteral("tag.fill"), 0xF4F9 }, // tag
        { QStringLiteral("stethoscope"), 0xF4D9 }, // stethoscope
        { QStringLiteral("safari"), 0xF039 }, // apple-safari
        { QStringLiteral("questionmark"), 0xF2D6 }, // help
        { QStringLiteral("questionmark.circle.fill"), 0xF2D7 }, // help-circle
        { QStringLiteral("moon.stars.fill"), 0xF594 }, // weather-night
        { QStringLiteral("power"), 0xF425 }, // power
        { QStringLiteral("paperplane.fill"), 0xF48A }, // send
        { QStringLiteral("paintpalette.fill"), 0xF3D8 }, // palette
        { QStringLiteral("macwindow"), 0xF614 }, // application
        { QStringLiteral("list.bullet.rectangle.portrait"), 0xF279 }, // format-list-bulleted
        { QStringLiteral("list.bullet.rectangle.portrait.fill"), 0xF279 }, // format-list-bulleted
        { QStringLiteral("info.circle.fill"), 0xF2FC }, // information
        { QStringLiteral("hand.raised.fill"), 0xF2C7 }, // hand-pointing-right
        { QStringLiteral("gearshape.fill"), 0xF493 }, // settings
        { QStringLiteral("fanblades.fill"), 0xF210 }, // fan
        { QStringLiteral("fanblades"), 0xF210 }, // fan
        { QStringLiteral("ellipsis.circle"), 0xF1D8 }, // dots-horizontal
        { QStringLiteral("doc.fill"), 0xF214 }, // file
        { QStringLiteral("arrow.up.forward.square"), 0xF3CC }, // open-in-new
        { QStringLiteral("arrow.up.forward.app"), 0xF3CC }, // open-in-new
        { QStringLiteral("doc.viewfinder"), 0xF21E }, // file-find
        { QStringLiteral("network"), 0xF317 }, // lan
        { QStringLiteral("doc.text.fill"), 0xF219 }, // file-document
        { QStringLiteral("cursorarrow"), 0xF1B4 }, // cursor-default
        { QStringLiteral("cpu"), 0xF61A }, // chip
        { QStringLiteral("chart.bar"), 0xF128 }, // chart-bar
        { QStringLiteral("calendar"), 0xF0ED }, // calendar
        { QStringLiteral("building.2"), 0xF1D7 }, // domain
        { QStringLiteral("bolt.fill"), 0xF241 }, // flash
        { QStringLiteral("bolt"), 0xF241 }, // flash (the font has no outline)
        { QStringLiteral("waveform.path.ecg"), 0xF430 }, // pulse
        { QStringLiteral("archivebox"), 0xF03C }, // archive
        { QStringLiteral("app.badge"), 0xF03B }, // apps
        { QStringLiteral("app.badge.checkmark"), 0xF03B }, // apps
        { QStringLiteral("airpods"), 0xF2CB }, // headphones
        { QStringLiteral("battery.100"), 0xF079 }, // battery
        { QStringLiteral("battery.75"), 0xF080 }, // battery-70
        { QStringLiteral("battery.50"), 0xF07E }, // battery-50
        { QStringLiteral("battery.25"), 0xF07B }, // battery-20
        { QStringLiteral("battery.0"), 0xF08E }, // battery-outline
        { QStringLiteral("minus.plus.batteryblock"), 0xF10C }, // car-battery
        { QStringLiteral("clock.arrow.circlepath"), 0xF2DA }, // history
        { QStringLiteral("bolt.slash"), 0xF243 }, // flash-off
        { QStringLiteral("memorychip"), 0xF35B }, // memory
        { QStringLiteral("heart.fill"), 0xF2D1 }, // heart
        { QStringLiteral("clock"), 0xF150 }, // clock
        { QStringLiteral("star.fill"), 0xF4CE }, // star
        { QStringLiteral("doc.on.doc"), 0xF18F }, // content-copy
        { QStringLiteral("shippingbox.fill"), 0xF3D7 }, // package-variant-closed
        { QStringLiteral("gearshape"), 0xF493 }, // settings
        { QStringLiteral("gauge.medium"), 0xF29A }, // gauge
        { QStringLiteral("wrench.and.screwdriver"), 0xF5B7 }, // wrench
        { QStringLiteral("iphone"), 0xF120 }, // cellphone-iphone
        { QStringLiteral("apps.iphone"), 0xF11C }, // cellphone
        { QStringLiteral("archivebox.fill"), 0xF03C }, // archive
        { QStringLiteral("arrow.down.app.fill"), 0xF3D4 }, // package-down
        { QStringLiteral("arrow.triangle.2.circlepath.circle"), 0xF4E6 }, // sync
        { QStringLiteral("bag.badge.minus"), 0xF49A }, // shopping
        { QStringLiteral("clock.badge.xmark"), 0xF51E }, // timer-off
        { QStringLiteral("doc.badge.gearshape.fill"), 0xF21A }, // file-document-box
        { QStringLiteral("doc.text"), 0xF224 }, // file-outline
        { QStringLiteral("externaldrive.badge.xmark"), 0xF1EA }, // eject
        { QStringLiteral("externaldrive.fill.badge.timemachine"), 0xF06F }, // backup-restore
        { QStringLiteral("folder.badge.minus"), 0xF258 }, // folder-remove
        { QStringLiteral("hammer.fill"), 0xF29B }, // gavel (the font has no hammer)
        { QStringLiteral("photo.stack.fill"), 0xF2F9 }, // image-multiple
        { QStringLiteral("scalemass.fill"), 0xF5A1 }, // weight
        { QStringLiteral("trash.slash.fill"), 0xF1C1 }, // delete-variant
        { QStringLiteral("trash.slash"), 0xF1C1 }, // delete-variant
        { QStringLiteral("wand.and.sparkles"), 0xF068 }, // auto-fix
        { QStringLiteral("envelope"), 0xF1F0 }, // email-outline
        { QStringLiteral("exclamationmark.bubble"), 0xF17E }, // comment-alert-outline
        { QStringLiteral("desktopcomputer"), 0xF1C4 }, // desktop-mac
        { QStringLiteral("shippingbox"), 0xF3D6 }, // package-variant
        { QStringLiteral("terminal"), 0xF18D }, // console
        { QStringLiteral("brain"), 0xF335 }, // lightbulb (the font has no brain)
        { QStringLiteral("paperclip"), 0xF3E2 }, // paperclip
        { QStringLiteral("bubble.left.and.bubble.right"), 0xF28C }, // forum
        { QStringLiteral("ellipsis.message"), 0xF366 }, // message-processing
        { QStringLiteral("clock.arrow.circlepath"), 0xF2DA }, // history
        { QStringLiteral("doc.on.clipboard"), 0xF14E }, // clipboard-text
        // The startup items' category tiles.
        { QStringLiteral("arrow.triangle.2.circlepath"), 0xF4E6 }, // sync
        { QStringLiteral("cloud.fill"), 0xF15F }, // cloud
        { QStringLiteral("bubble.left.and.bubble.right.fill"), 0xF28C }, // forum
        { QStringLiteral("display"), 0xF379 }, // monitor
        { QStringLiteral("lock.shield.fill"), 0xF483 }, // security (the font has no shield-lock)
        { QStringLiteral("keyboard.fill"), 0xF30C }, // keyboard
        // The one-click check's tiles.
        { QStringLiteral("heart.text.square"), 0xF2D3 }, // heart-box-outline
        // Privacy screen: the browsers' tile, the quick-look trace, the detail sheet's sort
        // switch, and the device kinds of the Bluetooth card.
        { QStringLiteral("globe"), 0xF59F }, // web
        { QStringLiteral("eye"), 0xF208 }, // eye
        { QStringLiteral("eye.fill"), 0xF208 }, // eye
        { QStringLiteral("arrow.down"), 0xF045 }, // arrow-down
        { QStringLiteral("line.3.horizontal"), 0xF35C }, // menu
        { QStringLiteral("applewatch"), 0xF589 }, // watch
        { QStringLiteral("ipad"), 0xF4F8 }, // tablet-ipad
        { QStringLiteral("computermouse"), 0xF37D }, // mouse
        { QStringLiteral("keyboard"), 0xF30C }, // keyboard
        { QStringLiteral("laptopcomputer"), 0xF322 }, // laptop
        { QStringLiteral("appletv"), 0xF502 }, // television
        { QStringLiteral("wave.3.right"), 0xF57E }, // volume-high
    };
    return table;
}

qreal strokeFor(QFont::Weight weight, qreal pointSize)
{
    if (weight <= QFont::Normal)
        return 0;
    if (weight <= QFont::Medium)
        return pointSize * 0.02;
    if (weight <= QFont::DemiBold)
        return pointSize * 0.035;
    if (weight <= QFont::Bold)
        return pointSize * 0.05;
    return pointSize * 0.07;
}

void fillWithWeight(QPainter& painter, const QPainterPath& path, QFont::Weight weight,
    qreal pointSize, const QColor& color)
{
    painter.fillPath(path, color);
    const qreal stroke = strokeFor(weight, pointSize);
    if (stroke > 0)
        painter.strokePath(path, QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

} // namespace

QString iconFamily()
{
    static std::once_flag once;
    static QString family;
    std::call_once(once, [] {
        const int id = QFontDatabase::addApplicationFont(iconFontFile);
        if (id >= 0 && !QFontDatabase::applicationFontFamilies(id).isEmpty())
            family = QFontDatabase::applicationFontFamilies(id).constFirst();
    });
    return family;
}

bool resolves(const QString& name)
{
    return glyphs().contains(name) || drawnSymbols().contains(name);
}

QStringList names()
{
    QStringList all = glyphs().keys() + drawnSymbols().keys();
    all.sort();
    return all;
}

QSizeF size(qreal pointSize)
{
    return { pointSize * inkScale, pointSize * inkScale };
}

void draw(QPainter& painter, const QString& name, const QRectF& box, qreal pointSize,
    QFont::Weight weight, const QColor& color)
{
    const QSizeF ink = size(pointSize);
    const QRectF target(box.center() - QPointF(ink.width() / 2, ink.height() / 2), ink);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (const auto drawn = drawnSymbols().find(name); drawn != drawnSymbols().end()) {
        QTransform toBox;
        toBox.translate(target.left(), target.top());
        toBox.scale(target.width(), target.height());
        fillWithWeight(painter, toBox.map((*drawn)()), weight, pointSize, color);
    } else if (const auto glyph = glyphs().find(name); glyph != glyphs().end()) {
        QFont font(iconFamily());
        font.setPixelSize(qMax(1, qRound(ink.height())));
        QPainterPath path;
        const QString text = QString::fromUcs4(&*glyph, 1);
        path.addText(0, 0, font, text);
        // The font's glyphs fill their em square; centre the outline's own bounds in the box.
        const QRectF bounds = path.boundingRect();
        path.translate(target.center() - bounds.center());
        fillWithWeight(painter, path, weight, pointSize, color);
    }
    painter.restore();
}

} // namespace Platform::Symbols
