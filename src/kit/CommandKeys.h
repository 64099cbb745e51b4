#pragma once

#include <QKeySequence>
#include <QList>

// The keys of the commands the compare and merge tabs share, so that stepping through what
// differs and saving answer the same keys in every tab. Shift+F8 stands beside F7 for the users
// used to stepping back with the key that steps forward.
inline const QList<QKeySequence> kPreviousStepKeys{QKeySequence(Qt::Key_F7), QKeySequence(Qt::SHIFT | Qt::Key_F8),
                                                   QKeySequence(Qt::ALT | Qt::Key_Up)};
inline const QList<QKeySequence> kNextStepKeys{QKeySequence(Qt::Key_F8), QKeySequence(Qt::ALT | Qt::Key_Down)};
inline const QList<QKeySequence> kSaveKeys{QKeySequence(Qt::CTRL | Qt::Key_S)};
