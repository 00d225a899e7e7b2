#pragma once

// Run from a service or as root there is often no XDG_RUNTIME_DIR: the toolkit then picks a folder
// itself and says so on stderr at every start, where only what the user can act on belongs. This
// makes that same private folder (mode 0700) and names it, before the application object exists.
void provideRuntimeFolder();
