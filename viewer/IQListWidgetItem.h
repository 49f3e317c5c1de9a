#pragma once

#include "IQFileItem.h"

#include <QListWidgetItem>

#include <memory>

// One row of the film strip: holds the item it shows.
class IQListWidgetItem : public QListWidgetItem
{
public:
    IQListWidgetItem();
    ~IQListWidgetItem() override;

    std::shared_ptr<IQFileItem> fileItem() const { return m_item; }
    void setFileItem(std::shared_ptr<IQFileItem> item) { m_item = std::move(item); }

private:
    std::shared_ptr<IQFileItem> m_item;
};
