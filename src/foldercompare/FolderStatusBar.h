#pragma once

#include <QWidget>

class QPixmap;
class QTreeWidget;
class QTreeWidgetItem;

// The narrow column between the two trees: an equal or not-equal mark beside each visible row of
// the left tree, which it reads at paint time.
class FolderStatusBar : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~FolderStatusBar() override;

    QTreeWidget* tree = nullptr;  // null paints nothing
    bool contentCompared = false; // the shown result came from a content compare

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // False once a row starts below the bar: the rest cannot show.
    bool paintRow(QPainter& painter, QTreeWidgetItem* item, const QPixmap& equal,
                  const QPixmap& notEqual) const;
};
