#include "app/TabSession.h"

#include "content/BinaryCompareWidget.h"
#include "foldertools/ChecksumWidget.h"
#include "foldertools/DropLineEdit.h"
#include "session/OptionsJson.h"
#include "session/SessionTypes.h"
#include "text/TextCompareWidget.h"

#include <QLineEdit>
#include <QVariant>

namespace {

const char kTypeProperty[] = "sq_session_type";
const char kLeftProperty[] = "sq_left";
const char kRightProperty[] = "sq_right";
const char kBaseProperty[] = "sq_base";

QString trimmedText(const QLineEdit* edit)
{
    return edit ? edit->text().trimmed() : QString();
}

SessionCapture captureFromProperties(const QWidget* tab)
{
    SessionCapture capture;
    capture.leftPath = tab->property(kLeftProperty).toString();
    capture.rightPath = tab->property(kRightProperty).toString();
    capture.basePath = tab->property(kBaseProperty).toString();
    return capture;
}

// A tool whose session is its left and right path fields.
template <typename Tool>
bool captureTwoPathTool(QWidget* widget, SessionCapture* capture)
{
    const auto* tool = qobject_cast<const Tool*>(widget);
    if (!tool)
        return false;
    *capture = captureTwoPathEdits(tool->leftPathEdit, tool->rightPathEdit);
    return true;
}

bool captureTextCompare(QWidget* widget, SessionCapture* capture)
{
    const auto* tool = qobject_cast<const TextCompareWidget*>(widget);
    if (!tool)
        return false;
    *capture = captureTwoPathEdits(tool->leftPathEdit, tool->rightPathEdit);
    capture->options = textSessionSettingsToJson(tool->sessionSettings());
    return true;
}

// The tool classes a session can be read from, in the order they are tested (a subclass counts
// as its base). The single-file editor is not among them: its tab is known by its property alone.
struct ToolCapture {
    const char* type;
    bool (*capture)(QWidget* widget, SessionCapture* capture);
};
const ToolCapture kToolCaptures[] = {
    {SessionType::Text, captureTextCompare},
    {SessionType::Binary, captureTwoPathTool<BinaryCompareWidget>},
    {SessionType::Checksum, captureTwoPathTool<ChecksumWidget>},
};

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

SessionCapture captureTwoPathEdits(const QLineEdit* left, const QLineEdit* right)
{
    SessionCapture capture;
    capture.leftPath = trimmedText(left);
    capture.rightPath = trimmedText(right);
    return capture;
}

bool captureTabSession(QWidget* tab, const QString& name, SessionTabEntry* out)
{
    if (!tab || !out)
        return false;
    out->name = name;
    out->type = tab->property(kTypeProperty).toString();

    SessionCapture capture;
    const char* classType = nullptr;
    for (const ToolCapture& tool : kToolCaptures) {
        if (tool.capture(tab, &capture)) {
            classType = tool.type;
            break;
        }
    }
    if (out->type.isEmpty()) {
        if (!classType)
            return false;
        out->type = QLatin1String(classType);
    }
    if (!classType)
        capture = captureFromProperties(tab);

    // The live fields win; a tool showing no path at all falls back to its latest recorded run.
    const bool showsNoPath = capture.leftPath.isEmpty() && capture.rightPath.isEmpty() && capture.basePath.isEmpty();
    const SessionCapture paths = showsNoPath ? captureFromProperties(tab) : capture;
    out->leftPath = paths.leftPath;
    out->rightPath = paths.rightPath;
    out->basePath = paths.basePath;
    if (!capture.options.isEmpty())
        out->options = capture.options;
    return true;
}
