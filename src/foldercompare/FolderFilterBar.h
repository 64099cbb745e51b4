#pragma once

#include <QStringList>
#include <QWidget>

class FolderCompareController;
class QComboBox;

// The folder compare's filter bar: the name patterns and the advanced size and date ranges, which
// it hands to the controller, and the way to the session's masks.
class FolderFilterBar : public QWidget
{
    Q_OBJECT
public:
    explicit FolderFilterBar(FolderCompareController& controller, QWidget* parent = nullptr);

    QComboBox* nameCombo() const { return nameFilterCombo; }

public slots:
    void onNameFilterChanged();
    void onAdvancedFilter();

signals:
    void statusShown(const QString& text);
    void logged(const QString& line);
    // The controller's filters changed: the view shows what they keep.
    void filtersChanged();
    // The user asks for the session's include and exclude masks.
    void sessionFiltersRequested();

private:
    FolderCompareController& controller;
    QComboBox* nameFilterCombo = nullptr;
};
