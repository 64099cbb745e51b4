#pragma once

#include "kit/FieldText.h"
#include "kit/SessionCapture.h"
#include "kit/TwoSidedFrame.h"

#include <QJsonObject>
#include <QString>

// The session a two-sided tool's fields show (ToolTab::captureSession): its two paths as
// fieldText reads them, with the base path and the options the tool adds.
inline SessionCapture twoPathCapture(const TwoSidedFrame& frame, const QString& basePath = QString(),
                                     const QJsonObject& options = QJsonObject())
{
    return {{{fieldText(frame.pathEdit(Side::Left)), fieldText(frame.pathEdit(Side::Right))}, basePath}, options};
}
