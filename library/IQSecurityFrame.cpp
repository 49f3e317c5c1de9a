/*
 * Builds the Security page, starting the level and the lock option from the security manager's
 * current values. A button group ties the two level radios to the level ids, so the checked id is
 * the level itself. Toggling a radio shows a description of that level. saveSettings reads the
 * checked id and the checkbox back and hands both to the manager in one call.
 */
#include "IQSecurityFrame.h"
#include "ui_IQSecurityFrame.h"

#include "IQSecurityManager.h"

#include <QButtonGroup>

IQSecurityFrame::IQSecurityFrame(QWidget* parent)
    : QFrame(parent)
    , ui(new Ui::IQSecurityFrame)
{
    ui->setupUi(this);
    init();
}

IQSecurityFrame::~IQSecurityFrame()
{
    delete ui;
}

void IQSecurityFrame::init()
{
    ui->securityGroupBox->setTitle(tr("Security Level:"));
    ui->lowLevelRadio->setText(tr("Standard"));
    ui->highLevelRadio->setText(tr("High"));

    levelButtons = new QButtonGroup(this);
    levelButtons->addButton(ui->lowLevelRadio, StandardLevel);
    levelButtons->addButton(ui->highLevelRadio, HighLevel);
    connect(levelButtons, &QButtonGroup::idToggled, this, &IQSecurityFrame::onGroupToggled);

    // The group is connected before a radio is checked, so this initial check already fills the
    // description label.
    const IQSecurityManager* security = IQSecurityManager::instance();
    if (security->securityLevel() != StandardLevel)
        ui->highLevelRadio->setChecked(true);
    else
        ui->lowLevelRadio->setChecked(true);

    ui->lockMinChck->setWordWrap(true);
    ui->lockMinChck->setText(tr("Automatically locks when application is minimized."));
    ui->lockMinChck->setCheckState(security->lockOnMinimize() != 0 ? Qt::Checked : Qt::Unchecked);
}

void IQSecurityFrame::onGroupToggled(int id, bool status)
{
    // Each toggle also reports the radio being unchecked; only the newly checked one sets the
    // text.
    if (!status)
        return;
    if (id == StandardLevel)
        ui->levelDescLabel->setText(tr("Standard level"));
    else if (id == HighLevel)
        ui->levelDescLabel->setText(
            tr("At this level, you need to input password again when you want to export and enter Preferences."));
}

bool IQSecurityFrame::saveSettings()
{
    return IQSecurityManager::instance()->saveSecuritySettings(levelButtons->checkedId(),
                                                               ui->lockMinChck->checkState() == Qt::Checked);
}
