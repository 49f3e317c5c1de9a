/*
 * Empty defaults, so a page without setup or teardown overrides neither.
 */
#include "IQFrame.h"

IQFrame::IQFrame(QWidget* parent, Qt::WindowFlags f)
    : QFrame(parent, f)
{
}

void IQFrame::activate()
{
}

void IQFrame::deactivate()
{
}
