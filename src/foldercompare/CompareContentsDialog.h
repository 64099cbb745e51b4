#pragma once

#include "core/ByteSizeText.h"
#include "core/Side.h"
#include "folder/FolderDiffItem.h"

#include <QDialog>

class QLabel;
class QRadioButton;

// Asks how the contents of two folders are to be compared, showing what is about to be compared.
class CompareContentsDialog : public QDialog
{
    Q_OBJECT
    friend class CompareContentsDialogTest;

public:
    CompareContentsDialog(const QString& leftPath, const QString& rightPath, CompareMethod initial,
                          QWidget* parent);
    ~CompareContentsDialog() override;

    CompareMethod selectedMethod() const;
    // "1023 B", "1.50 KB", "1.00 MB": two decimals with a '.' whatever the locale.
    static QString formatSizeShort(qint64 bytes) { return formatByteSize(bytes, ByteSizeForm::TwoDecimals); }

private:
    void showSelectionSummary(const PerSide<QString>& paths);

    PerSide<QLabel*> summaryLabels{};
    QRadioButton* crcRadio = nullptr;
    QRadioButton* binaryRadio = nullptr;
    QRadioButton* rulesRadio = nullptr;
};
