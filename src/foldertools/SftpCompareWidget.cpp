#include "foldertools/SftpCompareWidget.h"

#include "core/Translate.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

constexpr int kDefaultSshPort = 22;
constexpr int kMaxPort = 65535;

} // namespace

SftpCompareWidget::SftpCompareWidget(QWidget* parent)
    : PendingToolWidget(parent)
{
    hostEdit = addPathRow(trText("Host:"));
    portSpin = addRow(trText("Port:"), new QSpinBox(this));
    portSpin->setRange(1, kMaxPort);
    portSpin->setValue(kDefaultSshPort);
    userEdit = addPathRow(trText("User:"));
    remoteDirEdit = addPathRow(trText("Remote folder:"));
    localDirEdit = addPathRow(trText("Local folder:"));
    connect(addButton(trText("Compare")), &QPushButton::clicked, this, &SftpCompareWidget::onCompare);
}

void SftpCompareWidget::setPaths(const QString& localPath, const QString& remoteSpec)
{
    localDirEdit->setText(localPath);
    // An "@" in first place leaves no user, so such a spec names nothing.
    const int at = remoteSpec.indexOf(QLatin1Char('@'));
    if (at <= 0)
        return;
    userEdit->setText(remoteSpec.left(at));
    const QString rest = remoteSpec.mid(at + 1);
    const int colon = rest.indexOf(QLatin1Char(':'));
    if (colon > 0) {
        hostEdit->setText(rest.left(colon));
        remoteDirEdit->setText(rest.mid(colon + 1));
    } else {
        hostEdit->setText(rest);
    }
}

void SftpCompareWidget::onCompare()
{
    showNotAvailable();
}
