#pragma once

#include "kit/ThemeAware.h"

#include <QString>
#include <QWidget>

class DropLineEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The checksum tool: the MD5, SHA-1, SHA-256 or CRC-32 digest of one file, or of two side by side
// with a verdict whether they are equal. It works on the GUI thread through the digests of the
// folder engine.
class ChecksumWidget : public QWidget, public ThemeAware
{
    Q_OBJECT
public:
    explicit ChecksumWidget(QWidget* parent = nullptr);

    // The main window writes the paths before calling onCompute; a session reads them back.
    DropLineEdit* leftPathEdit = nullptr;
    DropLineEdit* rightPathEdit = nullptr;
    QComboBox* algorithmCombo = nullptr;

    void refreshTheme() override;

signals:
    void tabTitleChanged(const QString& title);
    void comparisonFinished(const QString& leftPath, const QString& rightPath);

public slots:
    void onBrowseLeft();
    void onBrowseRight();
    void onCompute();
    void onCopyLeft();
    void onCopyRight();

private:
    enum class Side { Left, Right };
    // Puts a chosen file into the path field and computes.
    void browseInto(QLineEdit* pathEdit);
    // Computes one side's digest by the algorithm of that index in the combo box and shows it;
    // false (with the side marked as failed) when the file cannot be read.
    bool computeSide(Side side, const QString& path, int algorithmIndex);
    // Back to the dash: the side has no digest.
    void clearSide(Side side);
    void onAlgorithmChanged();
    void updateChecksumMatch();
    QString& digestOf(Side side);
    QLabel* resultLabelOf(Side side);

    QLabel* leftResultLabel = nullptr;
    QLabel* rightResultLabel = nullptr;
    QLabel* matchLabel = nullptr;
    QLabel* statusLabel = nullptr;
    QToolButton* browseLeftButton = nullptr;
    QToolButton* browseRightButton = nullptr;
    // The digests shown, as upper-case hex; empty where a side shows none.
    QString leftDigest;
    QString rightDigest;
};
