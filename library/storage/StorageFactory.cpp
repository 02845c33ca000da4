/*
 * Hands the lock donor to Object; passing requests on is inherited.
 */
#include "storage/StorageFactory.h"

namespace KOLVO {

StorageFactory::StorageFactory(Object* lockDonor)
    : Object(lockDonor)
{
}

} // namespace KOLVO
