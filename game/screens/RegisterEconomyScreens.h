#pragma once
// Registers the win dialog's indicator, the slot dialog, the key box, the daily bonus,
// the skins store and the free-skin offer for templates.
namespace vorbel {
void RegisterEconomyScreens();
}
