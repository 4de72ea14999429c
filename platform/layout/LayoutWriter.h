#pragma once
// Writes a component and its parts in the text form that ReadLayout reads back.
//
// Each object writes the properties its class says are to be stored, in published order
// (a sub-object's under dotted names), then the binary data it declares through
// DefineProperties, then the blocks of the parts that GetChildren(proc, root) gives it.
// Indentation is two spaces a level; binary data is wrapped at 64 hex digits a line and
// long strings are continued over lines with "+".
#include <string>

class TComponent;

std::string WriteLayout(TComponent* root);
