#pragma once

// True once the program's image plugins are registered with Qt, which
// happens before main in every executable that links imageformats.
bool imagePluginsRegistered();
