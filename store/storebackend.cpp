#include "storebackend.h"

#include "serverbackend.h"
#include "sqlitebackend.h"

std::unique_ptr<StoreBackend> makeStoreBackend(const DatabaseUrl &url)
{
    if (url.backend == DatabaseUrl::Backend::Server)
        return std::make_unique<ServerBackend>(url);
    return std::make_unique<SqliteBackend>(url);
}
