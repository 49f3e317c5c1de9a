/*
 * Created without a list widget; the row is inserted afterwards.
 */
#include "IQListWidgetItem.h"

IQListWidgetItem::IQListWidgetItem()
    : QListWidgetItem(nullptr, QListWidgetItem::Type)
{
}

IQListWidgetItem::~IQListWidgetItem() = default;
