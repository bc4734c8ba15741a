#pragma once

#include "host/HostWindow.h"

namespace wordpluck {

class PluginMain;

// Asks the host for a find in files of the word over the document's folder.
void FindInFiles(PluginMain& app, const host::HostWindow& host, const wchar_t* word,
                 host::SelectionPoints& points);

}  // namespace wordpluck
