#pragma once
// Builds a component's parts from its stored layout (the text form in LayoutParser.h).
//
// The outer block describes root itself: its class must be root's class or one of its
// ancestors, and its name becomes root's name. Each nested block creates a part of the
// named class, owned by root; the part gets its name, is placed in the enclosing block's
// component when it has a parent, and is handed to root's published field of that name.
// Properties are applied in stored order; an event names a handler method of root.
// A property that the class does not publish may be binary data the object declares
// through DefineProperties.
//
// Root and every part are in the loading state while the layout is applied; once all of
// it is applied, Loaded runs on root and then on each part in the order they were read.
//
// On any error the parts created so far are released, root's fields for them are cleared
// and the error propagates; properties already set on root keep their values. Errors in
// the layout raise ELayoutError naming the line.
#include <string>
#include <string_view>

class TComponent;

void ReadLayout(TComponent* root, std::string_view text);
// Reads the layout embedded in the program under resourceName (platform/Resources.h).
void ReadLayoutResource(TComponent* root, const std::string& resourceName);
