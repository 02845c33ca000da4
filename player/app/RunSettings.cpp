/*
 * Holds the process's single RunSettings, built on first use.
 */
#include "app/RunSettings.h"

namespace KOLVO {

RunSettings& RunSettings::Current()
{
    static RunSettings settings;
    return settings;
}

} // namespace KOLVO
