#include "app/TabSession.h"

#include "app/ToolKinds.h"
#include "kit/ToolTab.h"

#include <QVariant>
#include <QWidget>

namespace {

const char kTypeProperty[] = "sq_session_type";
const char kLeftProperty[] = "sq_left";
const char kRightProperty[] = "sq_right";
const char kBaseProperty[] = "sq_base";

SessionCapture captureFromProperties(const QWidget* tab)
{
    SessionCapture capture;
    capture.leftPath = tab->property(kLeftProperty).toString();
    capture.rightPath = tab->property(kRightProperty).toString();
    capture.basePath = tab->property(kBaseProperty).toString();
    return capture;
}

} // namespace

void setTabSessionProperties(QWidget* tab, const QString& type, const QString& left, const QString& right,
                             const QString& base)
{
    if (!tab)
        return;
    tab->setProperty(kTypeProperty, type);
    tab->setProperty(kLeftProperty, left);
    tab->setProperty(kRightProperty, right);
    tab->setProperty(kBaseProperty, base);
}

bool captureTabSession(QWidget* tab, const QString& name, SessionTabEntry* out)
{
    if (!tab || !out)
        return false;
    out->name = name;
    out->type = tab->property(kTypeProperty).toString();

    SessionCapture capture;
    const ToolTab* tool = toolTabOf(tab);
    const bool captured = tool && tool->captureSession(&capture);
    if (out->type.isEmpty()) {
        if (!captured)
            return false;
        out->type = tool->toolKind();
    }
    // The live fields win; a tool showing no path at all, or saying nothing of its session, falls
    // back to its latest recorded run.
    const bool showsNoPath = capture.leftPath.isEmpty() && capture.rightPath.isEmpty() && capture.basePath.isEmpty();
    const SessionCapture paths = showsNoPath ? captureFromProperties(tab) : capture;
    out->leftPath = paths.leftPath;
    out->rightPath = paths.rightPath;
    out->basePath = paths.basePath;
    if (!capture.options.isEmpty())
        out->options = capture.options;
    return true;
}
