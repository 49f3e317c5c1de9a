#pragma once

// Data roles of a thumbnail grid row (all on the row's only column).
// 258 to 261 are the sort keys of the library's sort menu.
enum IQThumbsRole {
    ItemIdRole = 257,           // QString: the item's id(), key of the grid's item map
    ItemNameRole = 258,         // QString: name(), the initial sort role
    ItemTypeRole = 259,         // QString: format(), empty for albums
    ItemCreationDateRole = 260, // QDateTime
    ItemImportedDateRole = 261, // QDateTime
    ThumbnailLoadedRole = 262,  // bool: the decoration holds the item's own thumbnail
};
