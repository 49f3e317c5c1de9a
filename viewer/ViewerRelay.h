#pragma once

#include "GraphicsImageViewer.h"

#include <QList>
#include <QMetaObject>
#include <QObject>

// The viewer widget and the comparison viewer turn the same command signals
// into their graphics views' slots and relay the same view signals back.
// One list for both, so that a command added to one reaches the other.

// The commands (zoom, scroll, fit, view locks) from `widget` to `viewer`,
// and the view's drag-out back; the caller drops them to take input away.
template <typename Widget>
QList<QMetaObject::Connection> connectViewerCommands(Widget* widget, GraphicsImageViewer* viewer)
{
    using V = GraphicsImageViewer;
    return {
        QObject::connect(widget, &Widget::toggleLockZoom, viewer, &V::toggleLockZoom),
        QObject::connect(widget, &Widget::toggleLockView, viewer, &V::toggleLockView),
        QObject::connect(widget, &Widget::zoomIn, viewer, &V::zoomIn),
        QObject::connect(widget, &Widget::zoomOut, viewer, &V::zoomOut),
        QObject::connect(widget, &Widget::zoomInCursor, viewer, &V::zoomInCursor),
        QObject::connect(widget, &Widget::zoomOutCursor, viewer, &V::zoomOutCursor),
        QObject::connect(widget, &Widget::scrollUp, viewer, &V::scrollUp),
        QObject::connect(widget, &Widget::scrollDown, viewer, &V::scrollDown),
        QObject::connect(widget, &Widget::scrollLeft, viewer, &V::scrollLeft),
        QObject::connect(widget, &Widget::scrollRight, viewer, &V::scrollRight),
        QObject::connect(widget, &Widget::fitWindow, viewer, &V::setFitWindow),
        QObject::connect(widget, &Widget::fitWidth, viewer, &V::setFitWidth),
        QObject::connect(widget, &Widget::fitOriginal, viewer, &V::setFitOriginal),
        QObject::connect(viewer, &V::draggedOut, widget, &Widget::draggedOut),
    };
}

// The lasting relays: the view's scaling requests out, the filter choice in.
template <typename Widget>
void relayViewerFilters(Widget* widget, GraphicsImageViewer* viewer)
{
    using V = GraphicsImageViewer;
    QObject::connect(viewer, &V::scalingRequested, widget, &Widget::scalingRequested);
    QObject::connect(widget, &Widget::setFilterNearest, viewer, &V::setFilterNearest);
    QObject::connect(widget, &Widget::setFilterBilinear, viewer, &V::setFilterBilinear);
}

inline void dropConnections(QList<QMetaObject::Connection>& connections)
{
    for (const QMetaObject::Connection& c : std::as_const(connections))
        QObject::disconnect(c);
    connections.clear();
}
