#pragma once

#include "QToast.h"

#include <QLabel>
#include <QStringList>

// Header only: the test support library does not link the widgets kit, the
// tests that read toasts do.
namespace TestSupport {

// The texts of the toasts now over `parent`, oldest first.
inline QStringList toastTexts(const QWidget* parent)
{
    QStringList texts;
    for (QToast* toast : parent->findChildren<QToast*>()) {
        if (auto* label = qobject_cast<QLabel*>(toast->contentWidget()))
            texts << label->text();
    }
    return texts;
}

// How long the toast over `parent` that shows `text` stays; -1 when none does.
inline int toastDuration(const QWidget* parent, const QString& text)
{
    for (QToast* toast : parent->findChildren<QToast*>()) {
        auto* label = qobject_cast<QLabel*>(toast->contentWidget());
        if (label && label->text() == text)
            return toast->duration();
    }
    return -1;
}

} // namespace TestSupport
