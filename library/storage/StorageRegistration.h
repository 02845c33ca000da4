#pragma once

namespace KOLVO {

// Adopts the StorageFactory into the root factory and the native and archive
// factories into it, which mounts the "file" protocol directory. Called once
// by each program's entry; a second call finds them registered and succeeds.
bool RegisterStorageFactories();

} // namespace KOLVO
