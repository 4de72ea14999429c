#pragma once
// Every library whose classes a stored layout may create by name has one RegisterClasses()
// in its own namespace; a program calls those of the libraries it reads layouts for once,
// at start, before the first layout is read.
namespace Controls {

// The platform's forms, labels, images, list boxes and timer.
void RegisterClasses();

}  // namespace Controls
