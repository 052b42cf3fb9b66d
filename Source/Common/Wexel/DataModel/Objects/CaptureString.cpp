/*
 * Puts texts into the value cell; a text equal to the held one stops in StoreValue and never
 * reaches ApplyText.
 */
#include "Wexel/DataModel/Objects/CaptureString.h"

namespace Wexel::DataModel::Objects {

CCaptureString::CCaptureString(const char *text) {
    GetCell().SetValue(text ? text : "");
}

CCaptureString::CCaptureString(const CCaptureString &other) : TCaptureObject(other) {}

void CCaptureString::StoreValue(const char *text) {
    if (StringEquals()(GetValue(), text))
        return;
    ApplyText(text);
}

void CCaptureString::ApplyText(const char *text) {
    GetCell().SetValue(text);
}

} // namespace Wexel::DataModel::Objects
