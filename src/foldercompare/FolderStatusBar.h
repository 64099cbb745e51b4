#pragma once

#include <QWidget>

class QPixmap;
class QTreeWidget;
class QTreeWidgetItem;

// The narrow column between the two trees: an equal or not-equal mark beside each visible file
// row of the left tree, or "?" for a pair not compared yet, which it reads at paint time.
class FolderStatusBar : public QWidget
{
    Q_OBJECT
public:
    // Marks the rows of `tree`.
    explicit FolderStatusBar(QTreeWidget* tree, QWidget* parent = nullptr);
    ~FolderStatusBar() override;

    // Whether the shown result came from a content compare; set, the bar paints again.
    bool contentCompared() const { return fromContentCompare; }
    void setContentCompared(bool compared);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTreeWidget* tree;
    bool fromContentCompare = false;

    // False once a row starts below the bar: the rest cannot show.
    bool paintRow(QPainter& painter, QTreeWidgetItem* item, const QPixmap& equal,
                  const QPixmap& notEqual) const;
};
