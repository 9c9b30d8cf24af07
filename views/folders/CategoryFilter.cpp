/*
 * Copies the host's folder filter node and files flag into a CategoryFilter, showing the key when
 * the node has no name.
 */
#include "views/folders/CategoryFilter.h"

#include "model/DItem.h"
#include "views/ViewHost.h"

CategoryFilter CurrentCategoryFilter(const IViewHost& host) {
    CategoryFilter filter;
    if (const DItem* node = host.FolderFilter()) {
        filter.key = node->key;
        filter.text = node->name.empty() ? node->key : node->name;
    }
    filter.files = host.FilesFilter();
    return filter;
}
