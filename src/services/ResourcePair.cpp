/*
 * Sets a pair's text and announces the change twice, by Qt signal and by property-change
 * notification.
 */
#include "services/ResourcePair.h"

namespace services {

void ResourcePair::setValue(const QString& value) {
    // QString compares null and empty as equal, so nullness is checked separately; going from none
    // to "" still notifies.
    if (m_value == value && m_value.isNull() == value.isNull())
        return;
    const QString old = m_value;
    m_value = value;
    emit ValueChanged();
    notifyPropertyChange(this, "Value", old.isNull() ? QVariant() : QVariant(old),
                         value.isNull() ? QVariant() : QVariant(value));
}

} // namespace services
