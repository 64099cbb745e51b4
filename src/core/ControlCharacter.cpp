/*
 * Stops at the first match; empty text gives false, and 0x80 to 0x9f pass.
 */
#include "core/ControlCharacter.h"

#include <algorithm>

bool hasControlCharacter(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}
