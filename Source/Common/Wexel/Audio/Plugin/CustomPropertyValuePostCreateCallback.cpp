/*
 * Hands each non-null new value to ConnectDynamicValue with the record last given to SetInfo, null
 * if there was none.
 */
#include "Wexel/Audio/Plugin/CustomPropertyValuePostCreateCallback.h"

#include "Wexel/Audio/Plugin/ConnectDynamicValue.h"

namespace Wexel::Audio::Plugin {

void CCustomPropertyValuePostCreateCallback::OnObjectCreated(DataModel::Objects::IDynamicPropertyValue *value) {
    if (value)
        ConnectDynamicValue(*value, m_info, m_preferences, &m_audio);
}

} // namespace Wexel::Audio::Plugin
