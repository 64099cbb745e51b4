#pragma once

#include "core/Side.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
struct SessionTabEntry;

// The Home page's recent-session row: the name and the two paths of a session, with Open and Edit
// buttons; hidden while there is none to show.
class RecentSessionRow : public QWidget
{
public:
    RecentSessionRow(QWidget* parent, const std::function<void()>& open, const std::function<void()>& edit);

    void showSession(const SessionTabEntry& entry);
    // The newest entry of the history, or nothing when it is empty.
    void showNewest(const QList<SessionTabEntry>& history);

private:
    QLabel* titleLabel = nullptr;
    PerSide<QLabel*> pathLabels{};
};
