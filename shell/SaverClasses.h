#pragma once
// The classes the saver's and the about window's stored layouts name: the platform's
// controls, the GIF control, the archive reader and the extended timer.
namespace Saver {

// Called once at start by every program that shows the saver's windows.
void RegisterClasses();

}  // namespace Saver
