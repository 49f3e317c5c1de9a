// Draws the program's icons and the style sheet's indicator images as PNG
// files. The PNGs are committed; run this by hand after changing a glyph:
//
//     build/make-icons resources
//
// Every glyph is drawn on a 48-unit square that is scaled to the file's
// size. Icons are made at twice the size they are shown at.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The shared colours. glyph draws the ordinary icons; dimmed draws the "_disable" and "_D"
// variants; accent fills the program badge, the pressed album signs, the checked marks and the
// update badge; heart fills the favourite hearts and draws the error cross; panel fills the
// enabled check boxes and radio buttons.
const QColor glyph(0xDC, 0xDC, 0xDC);
const QColor dimmed(0x59, 0x59, 0x59);
const QColor accent(0x43, 0x9C, 0xF3);
const QColor heart(0xE8, 0x4C, 0x5C);
const QColor panel(0x44, 0x44, 0x44);

using Draw = std::function<void(QPainter&)>;

// path is relative to the resources folder given on the command line. size is the edge of the
// square PNG in pixels. draw paints in 48-unit coordinates, and main scales those to size before
// calling it.
struct Icon {
    QString path;
    int size;
    Draw draw;
};

// Round caps and joins keep line ends and corners soft. The width is in 48-unit coordinates, so it
// shrinks with the file: a width of 4 in a 32-pixel icon becomes 4 × 32 / 48 ≈ 2.7 pixels.
QPen stroke(const QColor& c, qreal width = 4)
{
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Sets the brush to none, so the shapes that follow show only their edges. The painter keeps this
// state until filled or another setPen or setBrush changes it.
void outline(QPainter& p, const QColor& c, qreal width = 4)
{
    p.setPen(stroke(c, width));
    p.setBrush(Qt::NoBrush);
}

// With no pen, a filled shape covers exactly its geometry, with no stroke widening it by half a
// pen on each side.
void filled(QPainter& p, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

// Two mirrored cubic curves run from the bottom tip at (x + w/2, y + h) up to the notch at a
// quarter of the height and back. Control points outside r make the lobes bulge. For r = (7, 8,
// 34, 32) the tip is at (24, 40) and the notch at (24, 16).
QPainterPath heartPath(const QRectF& r)
{
    QPainterPath path;
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    path.moveTo(x + w / 2, y + h);
    path.cubicTo(x - w * 0.15, y + h * 0.55, x + w * 0.05, y - h * 0.1, x + w / 2, y + h * 0.25);
    path.cubicTo(x + w * 0.95, y - h * 0.1, x + w * 1.15, y + h * 0.55, x + w / 2, y + h);
    path.closeSubpath();
    return path;
}

// Program icon: a rounded vault door with a picture window.
void drawProgram(QPainter& p)
{
    // Painted back to front: the badge, then the dark disc, then the hills and sun over the disc.
    filled(p, accent);
    p.drawRoundedRect(QRectF(3, 3, 42, 42), 9, 9);
    filled(p, QColor(0x22, 0x22, 0x22));
    p.drawEllipse(QPointF(24, 24), 15, 15);
    filled(p, QColor(0xF4, 0xF4, 0xF4));
    QPolygonF hills;
    hills << QPointF(12, 31) << QPointF(20, 20) << QPointF(25, 26) << QPointF(29, 22) << QPointF(36, 31);
    p.drawPolygon(hills);
    p.drawEllipse(QPointF(30, 16), 3, 3);
}

// Stroke the frame, then fill the hills and sun. Their points are fractions of r, so the scene
// fits any rectangle: for a width of 36 the sun's radius is 0.08 × 36 = 2.88. Returns with the
// painter still in the filled state.
void drawPicture(QPainter& p, const QRectF& r, const QColor& c)
{
    outline(p, c, 3.5);
    p.drawRoundedRect(r, 3, 3);
    filled(p, c);
    const qreal bottom = r.bottom() - 4;
    QPolygonF hills;
    hills << QPointF(r.left() + 4, bottom) << QPointF(r.left() + r.width() * 0.38, r.top() + r.height() * 0.45)
          << QPointF(r.left() + r.width() * 0.58, r.top() + r.height() * 0.68)
          << QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.55) << QPointF(r.right() - 4, bottom);
    p.drawPolygon(hills);
    p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.3), r.width() * 0.08, r.width() * 0.08);
}

// The can's path is left open at the top and drawn with no brush, so only its sides and bottom
// show under the lid line at y = 12.
void drawTrash(QPainter& p, const QColor& c)
{
    outline(p, c, 3.5);
    p.drawLine(QPointF(9, 12), QPointF(39, 12));
    p.drawLine(QPointF(19, 12), QPointF(20, 7));
    p.drawLine(QPointF(20, 7), QPointF(28, 7));
    p.drawLine(QPointF(28, 7), QPointF(29, 12));
    QPainterPath can;
    can.moveTo(13, 16);
    can.lineTo(15, 41);
    can.lineTo(33, 41);
    can.lineTo(35, 16);
    p.drawPath(can);
    p.drawLine(QPointF(21, 20), QPointF(21.5, 35));
    p.drawLine(QPointF(27, 20), QPointF(26.5, 35));
}

// The tray's path is open at the top. The arrow's shaft starts inside the tray at y = 30 and ends
// at the point y = 7, where both barbs meet.
void drawExport(QPainter& p, const QColor& c)
{
    outline(p, c, 3.5);
    QPainterPath tray;
    tray.moveTo(8, 26);
    tray.lineTo(8, 40);
    tray.lineTo(40, 40);
    tray.lineTo(40, 26);
    p.drawPath(tray);
    p.drawLine(QPointF(24, 30), QPointF(24, 7));
    p.drawLine(QPointF(24, 7), QPointF(16, 15));
    p.drawLine(QPointF(24, 7), QPointF(32, 15));
}

// The plus is centred at (38, 36), below and to the right of the heart's box, which ends at x =
// 35.
void drawHeartPlus(QPainter& p, const QColor& c)
{
    outline(p, c, 3.5);
    p.drawPath(heartPath(QRectF(5, 8, 30, 30)));
    p.setPen(stroke(c, 3.5));
    p.drawLine(QPointF(38, 28), QPointF(38, 44));
    p.drawLine(QPointF(30, 36), QPointF(46, 36));
}

// For the right-hand icon, translate(48, 0) followed by scale(-1, 1) maps each x to 48 − x, which
// mirrors the left-turning drawing about the centre line x = 24. The transform stays on the
// painter for the rest of the drawing; each icon gets a painter of its own.
void drawRotate(QPainter& p, const QColor& c, bool left)
{
    if (!left) {
        p.translate(48, 0);
        p.scale(-1, 1);
    }
    outline(p, c, 4);
    // Three quarters of a ring ending in an arrow head, turning left.
    QRectF ring(9, 9, 30, 30);
    // Qt measures arc angles in sixteenths of a degree. The arc starts at 120° and runs 285°
    // clockwise, because the span is negative.
    p.drawArc(ring, 120 * 16, -285 * 16);
    const qreal a = qDegreesToRadians(120.0);
    // This is the arc's start point on a radius of 15 around (24, 24). With cos 120° = −0.5 and
    // sin 120° ≈ 0.866, it lies at about (16.5, 11). The head's three offsets are placed around
    // that point.
    const QPointF tip(24 + 15 * qCos(a), 24 - 15 * qSin(a));
    filled(p, c);
    QPolygonF head;
    head << tip + QPointF(8, -1) << tip + QPointF(-3, -8) << tip + QPointF(-1, 7);
    p.drawPolygon(head);
}

// The minus bar is always drawn; the vertical bar is added only when plus is true. The bars use a
// heavier pen (4.5) than the ring (3.5).
void drawCircleSign(QPainter& p, const QColor& ring, bool plus)
{
    outline(p, ring, 3.5);
    p.drawEllipse(QPointF(24, 24), 18, 18);
    p.setPen(stroke(ring, 4.5));
    p.drawLine(QPointF(14, 24), QPointF(34, 24));
    if (plus)
        p.drawLine(QPointF(24, 14), QPointF(24, 34));
}

// The triangle points down (its apex is at (0, 9)) around the centre. Qt rotates clockwise on
// screen, so 180 points it up, 90 points it left and −90 points it right.
void drawArrowHead(QPainter& p, const QColor& c, qreal angle)
{
    p.translate(24, 24);
    p.rotate(angle);
    filled(p, c);
    QPolygonF head;
    head << QPointF(-14, -7) << QPointF(14, -7) << QPointF(0, 9);
    p.drawPolygon(head);
}

// A checked box shows the tick even when indeterminate is also true. When disabled, the frame and
// the fill share one colour. At 14 pixels the 3-unit frame becomes 0.875 pixels.
void drawCheckBox(QPainter& p, bool checked, bool indeterminate, bool enabled)
{
    const QColor frame = enabled ? QColor(0x24, 0x24, 0x24) : QColor(0x33, 0x33, 0x33);
    p.setPen(QPen(frame, 3));
    p.setBrush(enabled ? panel : QColor(0x33, 0x33, 0x33));
    p.drawRoundedRect(QRectF(3, 3, 42, 42), 7, 7);
    const QColor mark = enabled ? accent : QColor(0x66, 0x66, 0x66);
    if (checked) {
        p.setPen(stroke(mark, 7));
        QPolygonF tick;
        tick << QPointF(12, 25) << QPointF(21, 34) << QPointF(36, 14);
        p.drawPolyline(tick);
    } else if (indeterminate) {
        filled(p, mark);
        p.drawRoundedRect(QRectF(12, 20, 24, 8), 3, 3);
    }
}

// Same scheme as the check box: the dot is filled only when checked, in accent when enabled and
// grey when disabled.
void drawRadio(QPainter& p, bool checked, bool enabled)
{
    p.setPen(QPen(enabled ? QColor(0x24, 0x24, 0x24) : QColor(0x33, 0x33, 0x33), 3));
    p.setBrush(enabled ? panel : QColor(0x33, 0x33, 0x33));
    p.drawEllipse(QPointF(24, 24), 20, 20);
    if (checked) {
        filled(p, enabled ? accent : QColor(0x66, 0x66, 0x66));
        p.drawEllipse(QPointF(24, 24), 10, 10);
    }
}

// Returns the icons in the order main writes them. Each entry holds its own copy of its path and
// drawing function.
std::vector<Icon> icons()
{
    std::vector<Icon> list;
    // Captures list by reference; the lambda is used only while icons() runs.
    auto add = [&list](const QString& path, int size, Draw draw) { list.push_back({path, size, draw}); };
    const QString tcx = QStringLiteral("tcx/icon/");
    const QString qss = QStringLiteral("qss/darkstyle/");

    // Title bar.
    add(tcx + "icon-menu .png", 32, [](QPainter& p) {
        outline(p, glyph, 3.5);
        for (int y : {14, 24, 34})
            p.drawLine(QPointF(10, y), QPointF(38, y));
    });
    add(tcx + "icon-minus.png", 32, [](QPainter& p) {
        outline(p, glyph, 3.5);
        p.drawLine(QPointF(10, 24), QPointF(38, 24));
    });
    add(tcx + "icon-maximize.png", 32, [](QPainter& p) {
        outline(p, glyph, 3.5);
        p.drawRect(QRectF(11, 11, 26, 26));
    });
    add(tcx + "icon-close.png", 32, [](QPainter& p) {
        outline(p, glyph, 3.5);
        p.drawLine(QPointF(11, 11), QPointF(37, 37));
        p.drawLine(QPointF(37, 11), QPointF(11, 37));
    });
    // The same drawing at two sizes. Only main's scale differs, which is 128 / 48 ≈ 2.67 for the
    // larger one.
    add(tcx + "icon_callowmere_24.png", 48, drawProgram);
    add(tcx + "icon_callowmere.png", 128, drawProgram);

    // Library toolbar.
    add(tcx + "icon_open.png", 48, [](QPainter& p) {
        outline(p, glyph, 3.5);
        QPainterPath page;
        page.moveTo(27, 6);
        page.lineTo(10, 6);
        page.lineTo(10, 42);
        page.lineTo(38, 42);
        page.lineTo(38, 17);
        // The path goes back to the top of the fold and then draws the fold's inner corner at (27,
        // 17).
        page.lineTo(27, 6);
        page.lineTo(27, 17);
        page.lineTo(38, 17);
        p.drawPath(page);
        p.drawLine(QPointF(24, 23), QPointF(24, 36));
        p.drawLine(QPointF(17.5, 29.5), QPointF(30.5, 29.5));
    });
    add(tcx + "icon_folder.png", 48, [](QPainter& p) {
        outline(p, glyph, 3.5);
        QPainterPath folder;
        folder.moveTo(6, 39);
        folder.lineTo(6, 10);
        folder.lineTo(18, 10);
        folder.lineTo(22, 15);
        folder.lineTo(42, 15);
        folder.lineTo(42, 39);
        // Closes back to (6, 39), the bottom left corner.
        folder.closeSubpath();
        p.drawPath(folder);
        p.drawLine(QPointF(6, 21), QPointF(42, 21));
    });
    add(tcx + "icon_remove.png", 48, [](QPainter& p) { drawTrash(p, glyph); });
    add(tcx + "icon_remove_disable.png", 48, [](QPainter& p) { drawTrash(p, dimmed); });
    add(tcx + "icon_export.png", 48, [](QPainter& p) { drawExport(p, glyph); });
    add(tcx + "icon_export_disable.png", 48, [](QPainter& p) { drawExport(p, dimmed); });
    add(tcx + "icon_add_favorites.png", 48, [](QPainter& p) { drawHeartPlus(p, glyph); });
    add(tcx + "icon_add_favorites_D.png", 48, [](QPainter& p) { drawHeartPlus(p, dimmed); });
    add(tcx + "icon_remove_favorites.png", 48, [](QPainter& p) {
        filled(p, heart);
        p.drawPath(heartPath(QRectF(7, 8, 34, 32)));
    });
    add(tcx + "icon_sort.png", 48, [](QPainter& p) {
        outline(p, glyph, 3.5);
        p.drawLine(QPointF(15, 8), QPointF(15, 40));
        p.drawLine(QPointF(15, 40), QPointF(8, 33));
        p.drawLine(QPointF(15, 40), QPointF(22, 33));
        p.drawLine(QPointF(28, 12), QPointF(42, 12));
        p.drawLine(QPointF(28, 22), QPointF(38, 22));
        p.drawLine(QPointF(28, 32), QPointF(34, 32));
    });
    add(tcx + "icon_search.png", 32, [](QPainter& p) {
        outline(p, glyph, 4);
        p.drawEllipse(QPointF(20, 20), 12, 12);
        // A thicker pen for the handle than for the lens ring.
        p.setPen(stroke(glyph, 6));
        p.drawLine(QPointF(29, 29), QPointF(41, 41));
    });
    add(tcx + "icon_clear.png", 32, [](QPainter& p) {
        filled(p, QColor(0x88, 0x88, 0x88));
        p.drawEllipse(QPointF(24, 24), 19, 19);
        // drawLine ignores the brush that is still set from the disc, so the cross is only the
        // darker stroke.
        p.setPen(stroke(QColor(0x22, 0x22, 0x22), 4.5));
        p.drawLine(QPointF(17, 17), QPointF(31, 31));
        p.drawLine(QPointF(31, 17), QPointF(17, 31));
    });

    // Library tree.
    add(tcx + "icon_gallery.png", 32, [](QPainter& p) { drawPicture(p, QRectF(6, 9, 36, 30), glyph); });
    add(tcx + "icon_favorites.png", 32, [](QPainter& p) {
        filled(p, heart);
        p.drawPath(heartPath(QRectF(7, 8, 34, 32)));
    });
    add(tcx + "icon_album.png", 32, [](QPainter& p) {
        outline(p, glyph, 3.5);
        p.drawLine(QPointF(12, 7), QPointF(40, 7));
        p.drawLine(QPointF(9, 13), QPointF(43, 13));
        drawPicture(p, QRectF(5, 19, 38, 24), glyph);
    });
    add(tcx + "icon_add_album_normal.png", 32, [](QPainter& p) { drawCircleSign(p, glyph, true); });
    add(tcx + "icon_add_album_pressed.png", 32, [](QPainter& p) { drawCircleSign(p, accent, true); });
    add(tcx + "icon_remove_album_normal.png", 32, [](QPainter& p) { drawCircleSign(p, glyph, false); });
    add(tcx + "icon_remove_album_pressed.png", 32, [](QPainter& p) { drawCircleSign(p, accent, false); });

    // Grid tiles.
    add(tcx + "icon_album_thumbnail.png", 240, [](QPainter& p) {
        filled(p, QColor(0x3A, 0x3A, 0x3A));
        p.drawRoundedRect(QRectF(10, 5, 28, 4), 1.5, 1.5);
        filled(p, QColor(0x4A, 0x4A, 0x4A));
        p.drawRoundedRect(QRectF(7, 10, 34, 4), 1.5, 1.5);
        filled(p, QColor(0x55, 0x55, 0x55));
        p.drawRoundedRect(QRectF(4, 15, 40, 29), 2.5, 2.5);
        drawPicture(p, QRectF(9, 19, 30, 21), QColor(0xB8, 0xB8, 0xB8));
    });
    add(tcx + "icon_loading.png", 240, [](QPainter& p) {
        for (int i = 0; i < 8; ++i) {
            QColor c = glyph;
            // Each dot fades further along the circle: i = 0 is fully opaque and i = 7 has alpha 1
            // − 7/9 ≈ 0.22, so no dot is fully clear.
            c.setAlphaF(1.0 - i / 9.0);
            filled(p, c);
            // The dots start at the top (90°) and step 45° counter-clockwise, because y is
            // subtracted. At i = 2 the angle is 180° and the dot sits at (13, 24).
            const qreal a = qDegreesToRadians(90.0 + 45.0 * i);
            p.drawEllipse(QPointF(24 + 11 * qCos(a), 24 - 11 * qSin(a)), 3, 3);
        }
    });
    add(tcx + "icon_loading_error.png", 240, [](QPainter& p) {
        drawPicture(p, QRectF(10, 12, 28, 24), QColor(0x88, 0x88, 0x88));
        // drawPicture left a brush set, but lines use only the pen, so setting a stroke is enough
        // for the cross.
        p.setPen(stroke(heart, 3));
        p.drawLine(QPointF(31, 30), QPointF(41, 40));
        p.drawLine(QPointF(41, 30), QPointF(31, 40));
    });

    // Full view.
    add(tcx + "step-backward.png", 48, [](QPainter& p) {
        outline(p, glyph, 4);
        p.drawLine(QPointF(40, 24), QPointF(9, 24));
        p.drawLine(QPointF(9, 24), QPointF(21, 12));
        p.drawLine(QPointF(9, 24), QPointF(21, 36));
    });
    add(tcx + "rotate_left.png", 48, [](QPainter& p) { drawRotate(p, glyph, true); });
    add(tcx + "rotate-left-D.png", 48, [](QPainter& p) { drawRotate(p, dimmed, true); });
    add(tcx + "rotate_right.png", 48, [](QPainter& p) { drawRotate(p, glyph, false); });
    add(tcx + "rotate-right-D.png", 48, [](QPainter& p) { drawRotate(p, dimmed, false); });

    // Viewer panel.
    add(tcx + "icon_fitin.png", 48, [](QPainter& p) {
        outline(p, glyph, 3.5);
        p.drawRoundedRect(QRectF(6, 9, 36, 30), 3, 3);
        for (const auto& corner : {QPointF(13, 16), QPointF(35, 16), QPointF(13, 32), QPointF(35, 32)}) {
            // The ticks point inward from each corner. At (13, 16), dx = 6 and dy = 4, so the
            // ticks end at (19, 16) and (13, 20).
            const qreal dx = corner.x() < 24 ? 6 : -6;
            const qreal dy = corner.y() < 24 ? 4 : -4;
            p.drawLine(corner, corner + QPointF(dx, 0));
            p.drawLine(corner, corner + QPointF(0, dy));
        }
    });
    add(tcx + "icon_actual_size.png", 48, [](QPainter& p) {
        outline(p, glyph, 3.5);
        p.drawRoundedRect(QRectF(6, 9, 36, 30), 3, 3);
        p.drawLine(QPointF(15, 17), QPointF(17, 15));
        p.drawLine(QPointF(17, 15), QPointF(17, 33));
        p.drawLine(QPointF(31, 17), QPointF(33, 15));
        p.drawLine(QPointF(33, 15), QPointF(33, 33));
        filled(p, glyph);
        p.drawEllipse(QPointF(24, 20), 2, 2);
        p.drawEllipse(QPointF(24, 29), 2, 2);
    });
    add(tcx + "play24.png", 48, [](QPainter& p) {
        filled(p, glyph);
        QPolygonF tri;
        tri << QPointF(15, 9) << QPointF(39, 24) << QPointF(15, 39);
        // The triangle is both filled and stroked, and the round joins of the stroke soften its
        // corners.
        p.setPen(stroke(glyph, 3));
        p.drawPolygon(tri);
    });
    add(tcx + "pause24.png", 48, [](QPainter& p) {
        filled(p, glyph);
        p.drawRoundedRect(QRectF(12, 9, 8, 30), 2, 2);
        p.drawRoundedRect(QRectF(28, 9, 8, 30), 2, 2);
    });

    // Style sheet indicators (shown at their own size).
    for (bool enabled : {true, false}) {
        const QString suffix = enabled ? QString() : QStringLiteral("_disabled");
        add(qss + "checkbox_unchecked" + suffix + ".png", 14,
            [enabled](QPainter& p) { drawCheckBox(p, false, false, enabled); });
        add(qss + "checkbox_checked" + suffix + ".png", 14,
            [enabled](QPainter& p) { drawCheckBox(p, true, false, enabled); });
        add(qss + "checkbox_indeterminate" + suffix + ".png", 14,
            [enabled](QPainter& p) { drawCheckBox(p, false, true, enabled); });
        add(qss + "radio_unchecked" + suffix + ".png", 14, [enabled](QPainter& p) { drawRadio(p, false, enabled); });
        add(qss + "radio_checked" + suffix + ".png", 14, [enabled](QPainter& p) { drawRadio(p, true, enabled); });
        // The colour is captured by value. The lambdas are stored in the list and called later
        // from main, after this loop iteration is gone.
        const QColor arrow = enabled ? glyph : QColor(0x66, 0x66, 0x66);
        add(qss + "down_arrow" + suffix + ".png", 10, [arrow](QPainter& p) { drawArrowHead(p, arrow, 0); });
        add(qss + "up_arrow" + suffix + ".png", 10, [arrow](QPainter& p) { drawArrowHead(p, arrow, 180); });
        add(qss + "left_arrow" + suffix + ".png", 10, [arrow](QPainter& p) { drawArrowHead(p, arrow, 90); });
        add(qss + "right_arrow" + suffix + ".png", 10, [arrow](QPainter& p) { drawArrowHead(p, arrow, -90); });
    }
    // The tree branches use the same arrow head: pointing right when closed (−90) and down when
    // open (0).
    add(qss + "branch_closed.png", 10, [](QPainter& p) { drawArrowHead(p, QColor(0xAA, 0xAA, 0xAA), -90); });
    add(qss + "branch_open.png", 10, [](QPainter& p) { drawArrowHead(p, QColor(0xAA, 0xAA, 0xAA), 0); });
    // The update window: a download arrow into a tray, on a round badge.
    add(QStringLiteral("icons/update.png"), 192, [](QPainter& p) {
        filled(p, accent);
        p.drawEllipse(QPointF(24, 24), 22, 22);
        outline(p, QColor(0xFF, 0xFF, 0xFF), 3.5);
        p.drawLine(QPointF(24, 11), QPointF(24, 28));
        p.drawPolyline(QPolygonF({QPointF(17, 21), QPointF(24, 28), QPointF(31, 21)}));
        p.drawPolyline(QPolygonF({QPointF(13, 29), QPointF(13, 35), QPointF(35, 35), QPointF(35, 29)}));
    });
    return list;
}

} // namespace

int main(int argc, char* argv[])
{
    // Set before QGuiApplication is built, because the platform is chosen when the application is
    // constructed; offscreen lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Expects exactly the program name and one folder. Exits with 2 on bad usage, 1 when any file
    // failed to write, and 0 otherwise.
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make-icons <resources folder>\n");
        return 2;
    }
    const QDir root(args.at(1));
    int failures = 0;
    for (const Icon& icon : icons()) {
        // Painting is done in the premultiplied format, which is converted to plain ARGB32 before
        // saving. The transparent fill keeps every unpainted pixel clear.
        QImage image(icon.size, icon.size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // Maps the 48-unit square onto the image. A 14-pixel indicator is scaled by 14 / 48 ≈
            // 0.29.
            p.scale(icon.size / 48.0, icon.size / 48.0);
            icon.draw(p);
        }
        const QString path = root.filePath(icon.path);
        // Creates the subfolders, such as tcx/icon or qss/darkstyle, before saving. The result of
        // mkpath is not checked, so a folder that cannot be made shows up as a failed save.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
        }
    }
    // A failure does not stop the loop, so every other icon is still written.
    return failures == 0 ? 0 : 1;
}
